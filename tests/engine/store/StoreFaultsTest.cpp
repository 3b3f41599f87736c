// The store's fault hook on a real file: a kill before the N-th file write leaves exactly
// the commits made before it, a full disk from the N-th write fails that commit and every
// later one until it is disarmed, and the count of writes follows SQLite's own writes.
#include "engine/store/StoreFaults.h"
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

class StoreFaultsTest : public ::testing::Test {
protected:
    ~StoreFaultsTest() override { StoreFaults::Disarm(); }
    test::TempDir dir;
    std::filesystem::path file = SqliteStore::PathIn(dir.Path());
};

TEST_F(StoreFaultsTest, EveryCommitWritesTheFileAndIsCounted) {
    SqliteStore store(file);
    store.SetInt("DiamondKey", 1);
    StoreFaults::Arm(StoreFaults::Fault::Kill, 1000);
    store.SetInt("DiamondKey", 2);
    const int oneCommit = StoreFaults::WritesSinceArmed();
    EXPECT_GE(oneCommit, 1);
    store.SetInt("DiamondKey", 3);
    EXPECT_EQ(StoreFaults::WritesSinceArmed(), 2 * oneCommit) << "commits of one row cost the same writes";
    store.GetInt("DiamondKey");
    EXPECT_EQ(StoreFaults::WritesSinceArmed(), 2 * oneCommit) << "reads write nothing";
}

TEST_F(StoreFaultsTest, AKillBeforeAWriteKeepsOnlyTheCommitsBeforeIt) {
    { SqliteStore(file).SetInt("DiamondKey", 500); }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log::SetEcho(false);
        SqliteStore store(file);
        StoreFaults::Arm(StoreFaults::Fault::Kill, 1);
        store.SetInt("DiamondKey", 200);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    LogCapture log;
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("DiamondKey"), 500);
    EXPECT_EQ(store.IntegrityCheck(), "ok");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreFaultsTest, AFullDiskFailsFromItsWriteOnUntilDisarmed) {
    SqliteStore store(file);
    store.SetInt("DiamondKey", 500);
    StoreFaults::Arm(StoreFaults::Fault::DiskFull, 1);
    LogCapture log;
    store.SetInt("DiamondKey", 200);
    store.SetString("Current_Character", "ninja");
    EXPECT_TRUE(StoreFaults::Fired());
    EXPECT_EQ(store.GetInt("DiamondKey"), 500);
    EXPECT_FALSE(store.HasKey("Current_Character"));
    EXPECT_NE(store.SavingProblem().find("full"), std::string_view::npos) << store.SavingProblem();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "store: cannot write \"DiamondKey\""));

    StoreFaults::Disarm();
    store.SetInt("DiamondKey", 200);
    EXPECT_EQ(SqliteStore(file).GetInt("DiamondKey"), 200);
}

} // namespace
} // namespace engine
