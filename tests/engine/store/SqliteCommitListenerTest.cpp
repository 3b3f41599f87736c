// The commit listener the browser host flushes on: one call per committed write of a real
// store on disk, none for reads, none once cleared.
#include "engine/store/SqliteCommitListener.h"
#include "engine/store/SqliteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class SqliteCommitListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSqliteCommitListener([this] { ++commits; });
    }
    void TearDown() override { SetSqliteCommitListener({}); }

    test::TempDir dir;
    int commits = 0;
};

TEST_F(SqliteCommitListenerTest, EveryWriteOfTheStoreCommitsOnce) {
    SqliteStore store(SqliteStore::PathIn(dir.Path()));
    const int afterOpen = commits; // creating the table commits too
    store.SetInt("DiamondKey", 120);
    EXPECT_EQ(commits, afterOpen + 1);
    store.SetString("Current_Character", "ninja");
    EXPECT_EQ(commits, afterOpen + 2);
}

TEST_F(SqliteCommitListenerTest, ReadsCommitNothing) {
    {
        SqliteStore store(SqliteStore::PathIn(dir.Path()));
        store.SetInt("DiamondKey", 120);
    }
    SqliteStore reopened(SqliteStore::PathIn(dir.Path()));
    const int afterOpen = commits;
    EXPECT_EQ(reopened.GetInt("DiamondKey"), 120);
    EXPECT_FALSE(reopened.HasKey("UnlockCharacterKey_ninja"));
    EXPECT_EQ(commits, afterOpen);
}

TEST_F(SqliteCommitListenerTest, AClearedListenerIsNotCalled) {
    SqliteStore store(SqliteStore::PathIn(dir.Path()));
    SetSqliteCommitListener({});
    const int before = commits;
    store.SetInt("DiamondKey", 5);
    EXPECT_EQ(commits, before);
}

} // namespace
} // namespace engine
