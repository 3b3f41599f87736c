// The store against kills: a writer process commits increasing values and reports each one
// once its Set has returned; it is SIGKILLed at a random moment (after a random number of
// commits, sometimes while it is still opening the file), and the next writer goes on from
// what the file holds. After each kill the file must pass SQLite's integrity check and hold
// at least the last value reported as committed. CI runs 50 kills; by hand:
//   BEATROAD_SOAK_KILLS=1000 build/tests/soak_tests
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr const char* kKey = "DiamondKey";

int KillsToRun() {
    const char* text = std::getenv("BEATROAD_SOAK_KILLS");
    return text ? std::max(1, std::atoi(text)) : 50;
}

// Runs in the child: goes on from the file's value, reporting each committed one.
[[noreturn]] void Write(const std::filesystem::path& file, int reports) {
    Log::SetEcho(false);
    SqliteStore store(file);
    for (int32_t value = store.GetInt(kKey) + 1;; ++value) {
        store.SetInt(kKey, value);
        if (store.GetInt(kKey) != value || write(reports, &value, sizeof value) != sizeof value) _exit(2);
    }
}

struct Round {
    int32_t lastReported = 0;
    bool killed = false;
};

// One writer, killed once `commits` values have been reported (0: as soon as it runs).
Round WriteAndKill(const std::filesystem::path& file, int commits) {
    int reports[2];
    EXPECT_EQ(pipe(reports), 0);
    pid_t child = fork();
    if (child == 0) {
        close(reports[0]);
        Write(file, reports[1]);
    }
    close(reports[1]);
    Round round;
    int32_t value = 0;
    while (commits-- > 0 && read(reports[0], &value, sizeof value) == sizeof value) round.lastReported = value;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    round.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // Values reported between the last read and the kill were committed too.
    while (read(reports[0], &value, sizeof value) == sizeof value) round.lastReported = value;
    close(reports[0]);
    return round;
}

TEST(StoreKillSoakTest, EveryReportedCommitSurvivesEveryKill) {
    ::test::TempDir folder;
    const std::filesystem::path file = SqliteStore::PathIn(folder.Path());
    const int kills = KillsToRun();
    const uint32_t seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> commits(0, 400);

    int32_t committed = 0; // the highest value known to be in the file
    int lost = 0, damaged = 0;
    for (int i = 0; i < kills; ++i) {
        Round round = WriteAndKill(file, commits(random));
        ASSERT_TRUE(round.killed) << "writer " << i << " ended before its kill (seed " << seed << ")";
        committed = std::max(committed, round.lastReported);

        LogCapture log;
        SqliteStore store(file);
        std::string integrity = store.IntegrityCheck();
        if (integrity != "ok" || !log.Lines().empty()) ++damaged;
        EXPECT_EQ(integrity, "ok") << "after kill " << i << " (seed " << seed << ")";
        EXPECT_TRUE(log.Lines().empty()) << "after kill " << i << ": " << log.Lines().front().text;
        const int32_t value = store.GetInt(kKey);
        if (value < committed) ++lost;
        EXPECT_GE(value, committed) << "after kill " << i << " (seed " << seed << ")";
        // The kill may land between a commit and its report: one value more than reported.
        EXPECT_LE(value, committed + 1) << "after kill " << i;
        committed = value;
    }
    std::printf("store kill soak: %d kills, %d committed values, %d lost, %d damaged files (seed %u)\n", kills,
                committed, lost, damaged, seed);
}

} // namespace
} // namespace engine
