// Fresh starts of the desktop game as separate processes: what one run draws at random is not
// what another draws.
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const std::string kTool = BEATROAD_TOOL_PATH;
const std::string kGame =
    std::string("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + BEATROAD_GAME_PATH;

// A returning player's data folder, with short ads so that the main menu is up after about
// 3.5 s, and a script that opens the song menu (which draws the day's "New Hot" list).
std::string PrepareReturningPlayer(const test::TempDir& data) {
    const std::string folder = " --data '" + data.Path().string() + "'";
    std::ofstream(data / "settings.json") << R"({"adsLoadSeconds": 0.2, "adsAppOpenSeconds": 0.5})";
    std::ofstream(data / "play.jsonl") << R"({"at": 5, "tap": "Play"})"
                                       << "\n";
    EXPECT_EQ(test::RunShell(kTool + " store" + folder + " set-int TutorialKey 1").exitCode, 0);
    EXPECT_EQ(test::RunShell(kTool + " store" + folder + " set-string rainbowTime \"$(date +%s)\"").exitCode, 0);
    return kGame + folder + " --frames 360 --script '" + (data / "play.jsonl").string() + "'";
}

// Two installations on the same day: without a seed of its own each run drew the same 20
// songs in the same order (and the same wheel spins).
TEST(FreshStartTest, TwoInstallationsDrawDifferentNewHotLists) {
    test::TempDir first, second;
    const std::string runFirst = PrepareReturningPlayer(first);
    const std::string runSecond = PrepareReturningPlayer(second);
    // Side by side, so the test takes the time of one run; each run's exit code counts.
    const std::string outFirst = (first / "out.txt").string(), outSecond = (second / "out.txt").string();
    test::ShellRun runs =
        test::RunShell("(" + runFirst + " > '" + outFirst + "' 2>&1 & a=$!; " + runSecond + " > '" + outSecond +
                       "' 2>&1 & b=$!; wait $a && wait $b) || cat '" + outFirst + "' '" + outSecond + "'; exit 0");
    ASSERT_TRUE(runs.out.empty()) << runs.out;
    test::ShellRun listFirst =
        test::RunShell(kTool + " store --data '" + first.Path().string() + "' get-string NewHotData");
    test::ShellRun listSecond =
        test::RunShell(kTool + " store --data '" + second.Path().string() + "' get-string NewHotData");
    ASSERT_EQ(listFirst.exitCode, 0) << listFirst.out;
    ASSERT_EQ(listSecond.exitCode, 0) << listSecond.out;
    ASSERT_NE(listFirst.out.find("songName"), std::string::npos) << "the song menu drew its list: " << listFirst.out;
    ASSERT_NE(listSecond.out.find("songName"), std::string::npos) << listSecond.out;
    EXPECT_NE(listFirst.out, listSecond.out);
}

} // namespace
