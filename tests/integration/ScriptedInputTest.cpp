// Scripted input through the real executables: simulate plays scripts and recordings into
// the headless level, the desktop game plays them offscreen, and a play recorded by the
// desktop game replays to the same result.
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>

namespace {

const std::string kTool = BEATROAD_TOOL_PATH;
const std::string kGame =
    std::string("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + BEATROAD_GAME_PATH;
// A recording made by the desktop game on a new installation (so the tutorial chart), with
// SDL's dummy sound driver: a start tap, strokes across the lanes, a pause and its Resume
// (with its count-in), the hero standing still until it is hit, "No thanks" (the script it
// played is the .script.jsonl beside it). The game logged "level: lost at 31.94 s of music
// with score 4".
const std::string kRecording = std::string(BEATROAD_FIXTURES_DIR) + "/recordings/tutorial-lost-after-a-pause.jsonl";

std::string Write(const test::TempDir& folder, const std::string& name, const std::string& text) {
    const std::string path = (folder / name).string();
    std::ofstream(path) << text;
    return path;
}

std::string Simulate(const test::TempDir& data, const std::string& arguments) {
    return kTool + " simulate --data '" + (data / "data").string() + "' --song 'Sunny Sidewalk' " + arguments;
}

nlohmann::json Result(const test::ShellRun& run) {
    // The JSON object is the last line (it holds objects of its own); log lines may come before.
    const size_t line = run.out.rfind("\n{");
    const size_t start = line != std::string::npos ? line + 1 : run.out.starts_with('{') ? 0 : std::string::npos;
    return nlohmann::json::parse(start == std::string::npos ? "" : run.out.substr(start), nullptr, false);
}

bool Says(const test::ShellRun& run, const std::string& text) { return run.out.find(text) != std::string::npos; }

// The level waits for a tap; the pause button (an icon) and "Resume" are tapped by name.
constexpr const char* kPauseAndResume = R"({"at": 2.5, "down": [540, 1400]}
{"at": 2.55, "up": [540, 1400]}
{"at": 8, "tap": "#PauseButton"}
{"at": 8.5, "tap": "Nothing like it", "optional": true}
{"at": 9.25, "tap": "Resume"}
)";

TEST(ScriptedInputTest, SimulatePlaysAScriptThroughTheRealButtons) {
    test::TempDir folder;
    const std::string script = Write(folder, "pause.jsonl", kPauseAndResume);
    test::ShellRun run = test::RunShell(Simulate(folder, "--script '" + script + "'"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    nlohmann::json r = Result(run);
    EXPECT_TRUE(r["result"] == "win" || r["result"] == "lose") << run.out;
    EXPECT_EQ(r["paused"], 1);
    EXPECT_EQ(r["revives"], 0);
    EXPECT_EQ(r["timeScale"], 1.0) << "Resume restored the time scale";
    EXPECT_GT(r["musicSeconds"].get<double>(), 5.0);

    test::TempDir again;
    test::ShellRun idle = test::RunShell(Simulate(again, "--bot idle --script '" + script + "'"));
    ASSERT_EQ(idle.exitCode, 0) << idle.out;
    EXPECT_EQ(Result(idle)["score"], r["score"]) << "--bot idle adds no input to the script's";
}

// A script that revives after every hit and asks for the five-fold win reward, with every
// ad watched: the count of rewards paid is the revives and the five-fold reward it was paid.
TEST(ScriptedInputTest, ScriptedRewardsAreCountedAsTheyArePaid) {
    test::TempDir folder;
    ASSERT_EQ(test::RunShell(Simulate(folder, "--bot catch")).exitCode, 0); // the tutorial: 20 diamonds
    std::string script = "{\"at\": 2.5, \"down\": [540, 1400]}\n{\"at\": 2.55, \"up\": [540, 1400]}\n";
    for (int tenths = 30; tenths < 2000; tenths += 5)
        script += "{\"at\": " + std::to_string(tenths / 10.0) +
                  R"(, "tap": "#ReviveButton", "optional": true})"
                  "\n" +
                  "{\"at\": " + std::to_string(tenths / 10.0 + 0.25) +
                  R"(, "tap": "#ClaimX5Button", "optional": true})"
                  "\n";
    test::ShellRun run = test::RunShell(
        Simulate(folder, "--difficulty easy --ads watch --script '" + Write(folder, "rewards.jsonl", script) + "'"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    nlohmann::json r = Result(run);
    ASSERT_EQ(r["result"], "win") << run.out;
    EXPECT_EQ(r["diamonds"], 20 + 5 * 20) << "the five-fold reward was paid";
    EXPECT_GT(r["revives"].get<int>(), 0);
    EXPECT_EQ(r["ads"]["rewardsPaid"], r["revives"].get<int>() + 1) << run.out;
}

TEST(ScriptedInputTest, SimulateRefusesWhatAScriptCannotDo) {
    test::TempDir folder;
    struct Case {
        std::string script;
        std::string arguments;
        std::string error;
    };
    const Case cases[] = {
        {R"({"at": 3, "tap": "Resume"})", "", "error: no button \"Resume\" on screen at 3 s"},
        {R"({"at": 2.5, "down": [540, 1400]})", "--bot catch", "error: --script plays instead of the bot"},
        {"{\"at\": 1, \"tap\": \"A\"}\n{\"at\": 2, \"key\": \"F13\"}", "",
         "error: script: line 2: unknown key \"F13\""},
    };
    for (const Case& c : cases) {
        const std::string script = Write(folder, "bad.jsonl", c.script);
        test::ShellRun run = test::RunShell(Simulate(folder, c.arguments + " --script '" + script + "'"));
        EXPECT_EQ(run.exitCode, 1) << c.script;
        EXPECT_TRUE(Says(run, c.error)) << run.out;
    }
    test::ShellRun missing = test::RunShell(Simulate(folder, "--script '" + (folder / "none.jsonl").string() + "'"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(Says(missing, "error: script: cannot read")) << missing.out;
}

TEST(ScriptedInputTest, ARecordedPlayReplaysToItsScore) {
    test::TempDir folder;
    test::ShellRun run = test::RunShell(Simulate(folder, "--script '" + kRecording + "'"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    nlohmann::json r = Result(run);
    EXPECT_EQ(r["result"], "lose");
    EXPECT_EQ(r["score"], 4);
    EXPECT_NEAR(r["musicSeconds"].get<double>(), 31.94, 0.01);
    EXPECT_EQ(r["paused"], 1);
    EXPECT_EQ(r["tutorial"], true);
    EXPECT_EQ(r["notes"], 41) << "the tutorial chart, its mixed bars included";

    // The same steps fed by their times alone, on frames of the host's own pace, play out
    // differently (the hero is hit at another moment): the replay owes its result to the
    // recorded frames and music times.
    std::ifstream in(kRecording);
    std::string events, line;
    while (std::getline(in, line))
        if (line.find("\"frame\"") == std::string::npos) events += line + "\n";
    test::TempDir other;
    test::ShellRun timed = test::RunShell(Simulate(other, "--script '" + Write(other, "events.jsonl", events) + "'"));
    ASSERT_EQ(timed.exitCode, 0) << timed.out;
    nlohmann::json t = Result(timed);
    EXPECT_FALSE(t["score"] == 4 && std::abs(t["musicSeconds"].get<double>() - 31.94) < 0.01) << timed.out;
}

TEST(ScriptedInputTest, TheDesktopGamePlaysAScriptOffscreen) {
    test::TempDir folder;
    const std::string data = " --data '" + (folder / "data").string() + "'";
    const std::string shot = (folder / "paused.png").string();
    const std::string pause = Write(folder, "pause.jsonl", R"({"at": 2.5, "down": [540, 1400]}
{"at": 2.55, "up": [540, 1400]}
{"at": 4, "tap": "#PauseButton"})");
    test::ShellRun paused = test::RunShell(kGame + data + " --song 'Sunny Sidewalk' --frames 280 --screenshot '" +
                                           shot + "' --script '" + pause + "'");
    EXPECT_EQ(paused.exitCode, 0) << paused.out;
    EXPECT_TRUE(std::ifstream(shot).good());

    test::ShellRun missing = test::RunShell(kGame + data + " --frames 120 --script '" +
                                            Write(folder, "missing.jsonl", R"({"at": 0.5, "tap": "Resume"})") + "'");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(Says(missing, "error: no button \"Resume\" on screen at 0.5 s")) << missing.out;
}

} // namespace
