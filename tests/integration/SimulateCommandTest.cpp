// beatroad-tool simulate plays real levels headless on the real store: progress carries over
// between runs, the first run plays the tutorial, and the bots win or lose as they should.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// Each test starts the built beatroad-tool as a separate process on a temporary data folder and
// judges it by its exit code and its printed output. Simulate runs the command line and collects
// the output, and Result picks the JSON object out of it. The data folder is the only state that
// runs share, so the order of calls matters: a first run on a fresh folder plays the tutorial
// chart, and tests about a song's own chart spend that run first.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// The arguments go through the shell that popen starts, so a caller must quote values with spaces
// itself. Error output is merged into out by 2>&1, which lets one string serve both the JSON and
// the error checks. If popen fails, the exit code stays -1, which no test accepts.
ToolRun Simulate(const test::TempDir& data, const std::string& arguments) {
    const std::string command =
        std::string(BEATROAD_TOOL_PATH) + " simulate --data '" + data.Path().string() + "' " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads until fread returns 0, so the pipe is drained before pclose waits. Closing earlier
    // could cut the tool off in the middle of its output.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    int status = pclose(pipe);
    // WEXITSTATUS means something only after a normal exit; any other ending is reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

nlohmann::json Result(const ToolRun& run) {
    // The JSON object is the last line; the engine's errors (if any) come before it.
    size_t start = run.out.rfind("\n{");
    // With "warning\n{...}" the match is at 7 and parsing starts at 8, on the brace. Without a
    // match the object is taken to be the whole output. The final false turns off parse
    // exceptions, so bad text gives a discarded value instead.
    return nlohmann::json::parse(start == std::string::npos ? run.out : run.out.substr(start + 1), nullptr, false);
}

TEST(SimulateCommandTest, ConsecutiveRunsSeeEarlierProgress) {
    test::TempDir data;
    ToolRun first = Simulate(data, "--song 'Sunny Sidewalk' --difficulty easy --bot catch");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    nlohmann::json a = Result(first);
    EXPECT_EQ(a["result"], "win") << first.out;
    EXPECT_EQ(a["tutorial"], true) << "the first level ever plays the tutorial chart";
    EXPECT_EQ(a["reward"], 20);
    EXPECT_EQ(a["diamonds"], 20);
    EXPECT_GT(a["score"].get<int>(), 0);

    // The same data folder as the first run, so the tutorial is already spent and the 20 diamonds
    // are in the store.
    nlohmann::json b = Result(Simulate(data, "--song 'Sunny Sidewalk' --difficulty normal --bot catch"));
    EXPECT_EQ(b["tutorial"], false);
    EXPECT_NE(b["notes"], a["notes"]) << "the song's own chart this time";
    EXPECT_EQ(b["result"], "win");
    EXPECT_EQ(b["reward"], 30);
    // The 20 of the first run plus the 30 of this one.
    EXPECT_EQ(b["diamonds"], 50);
    // Both runs are of the same song, so the best score spans them although the difficulty
    // differs, and the tutorial's score counts too.
    EXPECT_EQ(b["bestScore"].get<int>(), std::max(a["score"].get<int>(), b["score"].get<int>()));
    EXPECT_NEAR(b["musicSeconds"].get<double>(), 77.8, 0.2);
}

TEST(SimulateCommandTest, TheHumanBotWinsAFairSongFromWhatItSees) {
    test::TempDir data;
    ASSERT_EQ(Simulate(data, "--song 'Sunny Sidewalk' --bot human").exitCode, 0); // the tutorial run
    ToolRun run = Simulate(data, "--song 'Sunny Sidewalk' --difficulty normal --bot human");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    nlohmann::json r = Result(run);
    EXPECT_EQ(r["result"], "win") << run.out;
    // Integer division: with 101 notes for the player the bot has to score at least 51.
    EXPECT_GT(r["score"].get<int>(), r["playerNotes"].get<int>() / 2) << "it strikes what it sees coming";
}

TEST(SimulateCommandTest, AnIdlePlayerLosesAndIsPaidNothing) {
    test::TempDir data;
    Simulate(data, "--song 'Sunny Sidewalk' --bot idle"); // the tutorial run
    // A lost level is still a completed simulation, so the exit code is 0 and the loss shows only
    // in the JSON.
    ToolRun run = Simulate(data, "--song 'Paper Rockets' --difficulty hard --bot idle --log");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    nlohmann::json r = Result(run);
    EXPECT_EQ(r["result"], "lose");
    EXPECT_EQ(r["reward"], 0);
    EXPECT_EQ(r["bestScore"], 0);
    bool loser = false;
    // The entry must equal the text exactly. If the result had no log, the loop would run zero
    // times and the check below would fail.
    for (const auto& line : r["log"]) loser = loser || line == "stage: Loser";
    EXPECT_TRUE(loser) << "the engine log came along with --log";
}

TEST(SimulateCommandTest, ALevelThatCannotStartIsAnError) {
    test::TempDir data;
    struct Case {
        std::string arguments;
        std::string reason;
    };
    // The first reason stops at the opening quote, which leaves open which song is suggested. The
    // second one pins "Laser Lagoon" as the first suggestion for the misspelt name and requires
    // more to follow it.
    const Case cases[] = {
        {"--song 'No Such Song'", "error: no song named \"No Such Song\"; the closest are \""},
        {"--song 'laser lagun'", "error: no song named \"laser lagun\"; the closest are \"Laser Lagoon\", "},
        {"--song 'Sunny Sidewalk' --difficulty extreme", "unknown difficulty"},
        {"--song 'Sunny Sidewalk' --bot lucky", "unknown bot"}};
    for (const Case& c : cases) {
        ToolRun run = Simulate(data, c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        // The last two reasons lack the prefix, so it is checked separately for all cases.
        EXPECT_NE(run.out.find("error: "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
        // The cases share one folder, so a store left behind by one would fail the later ones as
        // well.
        EXPECT_FALSE(std::filesystem::exists(data.Path() / "store.db")) << "a failed run creates no store";
    }
}

TEST(SimulateCommandTest, SongNamesMatchInAnyCase) {
    test::TempDir data;
    // The single quotes carry the outer spaces through the shell, so this covers trimming as well
    // as letter case.
    ToolRun run = Simulate(data, "--song '  sunny SIDEWALK ' --bot catch");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Result(run)["result"], "win");
}

// A script whose start tap comes while the level still loads: the error says so, at once.
TEST(SimulateCommandTest, AStartTapWhileTheLevelLoadsIsNamedAsSuch) {
    test::TempDir data;
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the tool starts. A down and an up at the same point make one tap, and the error below
    // names the time of the down.
    std::ofstream(data / "early.jsonl") << R"({"at": 0.3, "down": [540, 1400]})"
                                           "\n"
                                           R"({"at": 0.35, "up": [540, 1400]})"
                                           "\n";
    ToolRun run = Simulate(data, "--song 'Sunny Sidewalk' --script '" + (data / "early.jsonl").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("error: the level of \"Sunny Sidewalk\" did not start: the tap at 0.30 s came while the "
                           "level was loading"),
              std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "store.db")) << "a failed run creates no store";

    // A key press is not a tap, so the level loads and then waits in vain for its start.
    std::ofstream(data / "none.jsonl") << R"({"at": 0.3, "key": "c"})"
                                          "\n";
    run = Simulate(data, "--song 'Sunny Sidewalk' --script '" + (data / "none.jsonl").string() + "'");
    EXPECT_NE(run.out.find("did not start: no tap came once it waited for one"), std::string::npos) << run.out;
}

// Every ad mode with the choices of the result popups: rewards only for watched ads, each once.
TEST(SimulateCommandTest, RevivesAndTheFiveFoldRewardArePaidOnlyForWatchedAds) {
    struct Case {
        const char* arguments;
        const char* result;
        bool revived;    // at least one revive
        int diamondsWon; // on top of the tutorial's 20
        int rewarded;    // rewarded ads on screen (-1: at least one)
    };
    // An ad closed early still counts as shown but pays nothing: the x5 row with "close" has one
    // rewarded ad and keeps the plain 20, while "watch" makes it 5 * 20 = 100. With "fail" and
    // "none" no rewarded ad appears at all.
    const Case cases[] = {
        {"--bot idle --ads watch --on-lose revive", "win", true, 20, -1},
        {"--bot idle --ads close --on-lose revive", "lose", false, 0, 1},
        {"--bot idle --ads fail --on-lose revive", "lose", false, 0, 0},
        {"--bot idle --ads none --on-lose revive", "lose", false, 0, 0},
        {"--bot catch --ads watch --on-win x5", "win", false, 100, 1},
        {"--bot catch --ads close --on-win x5", "win", false, 20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A new folder for each case, so each starts from exactly the tutorial's 20 diamonds.
        test::TempDir data;
        ASSERT_EQ(Simulate(data, "--song 'Sunny Sidewalk' --bot catch").exitCode, 0); // the tutorial
        ToolRun run = Simulate(data, std::string("--song 'Sunny Sidewalk' ") + c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        nlohmann::json r = Result(run);
        EXPECT_EQ(r["result"], c.result);
        const int revives = r["revives"].get<int>();
        EXPECT_EQ(revives > 0, c.revived) << revives;
        EXPECT_EQ(r["diamonds"].get<int>(), 20 + c.diamondsWon);
        const nlohmann::json& ads = r["ads"];
        // How often the idle bot has to be revived is not fixed here, so the number of ads is tied
        // to the reported revives.
        if (c.rewarded < 0)
            EXPECT_EQ(ads["rewarded"].get<int>(), revives) << "one watched ad per revive";
        else
            EXPECT_EQ(ads["rewarded"].get<int>(), c.rewarded);
        // One payment for each revive, plus one for the x5 reward, which the 100 diamonds
        // identify. The closed x5 ad gives 0 + 0 although one ad was shown.
        EXPECT_EQ(ads["rewardsPaid"].get<int>(), revives + (c.diamondsWon == 100 ? 1 : 0));
        EXPECT_EQ(ads["appOpen"].get<int>(), 0);
    }
}

TEST(SimulateCommandTest, UnknownAdChoicesAreRefused) {
    test::TempDir data;
    for (const char* arguments : {"--ads sometimes", "--on-lose retry", "--on-win double"}) {
        ToolRun run = Simulate(data, std::string("--song 'Sunny Sidewalk' ") + arguments);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_NE(run.out.find("unknown"), std::string::npos) << run.out;
    }
}

} // namespace
