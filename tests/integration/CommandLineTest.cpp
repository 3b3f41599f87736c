// The command lines of both executables: what they accept, what they refuse and how they say so.
#include "engine/store/SqliteStore.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the game and the tool as child processes through a shell and judges them by exit code and
// by text found in their output. The game's command begins with environment assignments, so they
// hold for that one process and options can simply be appended. Where a test needs a data folder
// it makes a temporary one, and within such a test the folder is the state that passes from one
// run to the next. A --frames count lets the accepted game runs end by themselves.
const std::string kTool = BEATROAD_TOOL_PATH;
// Offscreen and silent; Mesa's OpenGL driver keeps some of its memory to the end, so no leak
// check of the game itself.
const std::string kGame =
    std::string("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + BEATROAD_GAME_PATH;

// A plain substring search: case, spacing and punctuation must match exactly, while text before or
// after the message does no harm.
bool Says(const test::ShellRun& run, const std::string& text) { return run.out.find(text) != std::string::npos; }

// For the tool, --now stands before the subcommand and --data after it; the game takes both in one
// flat list.
TEST(CommandLineTest, BothExecutablesStartTheirWallClockAtAGivenMoment) {
    test::TempDir data;
    const std::string folder = " --data '" + data.Path().string() + "'";
    test::ShellRun game = test::RunShell(kGame + folder + " --now 2026-12-24T10:00:00 --frames 3");
    EXPECT_EQ(game.exitCode, 0) << game.out;
    // The game has made the store the tool reads.
    test::ShellRun tool = test::RunShell(kTool + " --now 2026-12-24T10:00:00 store" + folder + " dump");
    EXPECT_EQ(tool.exitCode, 0) << tool.out;
}

TEST(CommandLineTest, EachStartOfTheGameBacksUpTheStoreKeepingTheOneBefore) {
    test::TempDir data;
    const std::string folder = " --data '" + data.Path().string() + "'";
    // Two rounds are needed to see the rotation. The first start backs up 500; the second moves
    // that copy to the previous backup and saves 600 as the current one.
    for (const char* diamonds : {"500", "600"}) {
        // The value has to be in the store before the game starts, since the backup is expected to
        // hold what the tool has just written.
        ASSERT_EQ(test::RunShell(kTool + " store" + folder + " set-int DiamondKey " + diamonds).exitCode, 0);
        test::ShellRun game = test::RunShell(kGame + folder + " --frames 2");
        ASSERT_EQ(game.exitCode, 0) << game.out;
    }
    using engine::SqliteStore;
    EXPECT_EQ(SqliteStore(data / "store.backup.db", SqliteStore::Access::ReadOnly).GetInt("DiamondKey"), 600);
    EXPECT_EQ(SqliteStore(data / "store.backup.previous.db", SqliteStore::Access::ReadOnly).GetInt("DiamondKey"), 500);
}

TEST(CommandLineTest, MalformedMomentsAreRefused) {
    test::TempDir data;
    const std::string folder = " --data '" + data.Path().string() + "'";
    // A date without a time, a space where the T belongs, a well-formed date that no calendar has,
    // and a plain word. The quotes around the value below keep the one with a space a single
    // argument.
    for (const std::string now : {"2026-12-24", "2026-12-24 10:00:00", "2026-02-30T10:00:00", "tomorrow"}) {
        test::ShellRun tool = test::RunShell(kTool + " --now '" + now + "' store" + folder + " dump");
        EXPECT_EQ(tool.exitCode, 1) << now;
        EXPECT_TRUE(Says(tool, "error: --now wants a local date-time YYYY-MM-DDTHH:MM:SS")) << tool.out;
        test::ShellRun game = test::RunShell(kGame + folder + " --now '" + now + "' --frames 1");
        EXPECT_EQ(game.exitCode, 1) << now;
        EXPECT_TRUE(Says(game, "error: --now wants a local date-time YYYY-MM-DDTHH:MM:SS")) << game.out;
    }
}

TEST(CommandLineTest, TheGameNamesTheClosestSongsToAnUnknownOne) {
    test::TempDir data;
    test::ShellRun game =
        test::RunShell(kGame + " --data '" + data.Path().string() + "' --song 'laser lagun' --frames 1");
    EXPECT_EQ(game.exitCode, 1);
    // The expected text ends in a comma and a space, so at least one more suggestion must follow
    // the best match.
    EXPECT_TRUE(Says(game, "error: no song named \"laser lagun\"; the closest are \"Laser Lagoon\", ")) << game.out;
}

TEST(CommandLineTest, TheGameRefusesFrameCountsBelowOne) {
    // "2.5" must be refused as a whole, not cut down to 2, and "-5" must be taken as the value of
    // --frames, because the message has to repeat it.
    for (const std::string frames : {"-5", "0", "2.5", "many"}) {
        test::ShellRun game = test::RunShell(kGame + " --frames " + frames);
        EXPECT_NE(game.exitCode, 0) << frames;
        EXPECT_TRUE(Says(game, "--frames: a number of frames is a whole number of at least 1, not " + frames))
            << game.out;
    }
}

TEST(CommandLineTest, TheWindowOpensAtAGivenSizeAndRefusesSizesThatAreNone) {
    test::TempDir data;
    const std::string folder = " --data '" + data.Path().string() + "'";
    const std::string shot = (data / "shot.png").string();
    // The size differs from the 540x960 that ScreenshotTest gets without --window, so the saved
    // frame proves that the option took effect.
    test::ShellRun game = test::RunShell(kGame + folder + " --window 720x1280 --frames 2 --screenshot '" + shot + "'");
    ASSERT_EQ(game.exitCode, 0) << game.out;
    EXPECT_TRUE(Says(game, "saved frame " + shot + " (720x1280)")) << game.out;
    // In turn: a zero side, a missing height, a third number, a width one above the limit of
    // 16000, no numbers at all, and negative sides.
    for (const std::string size : {"0x960", "540x", "540x960x2", "16001x100", "big", "-5x-5"}) {
        test::ShellRun refused = test::RunShell(kGame + folder + " --window " + size + " --frames 1");
        EXPECT_NE(refused.exitCode, 0) << size;
        EXPECT_TRUE(Says(refused, "a window size is WIDTHxHEIGHT in pixels, each 1 to 16000, not " + size))
            << refused.out;
    }
}

TEST(CommandLineTest, TheToolNamesAnUnknownSubcommandAndListsTheKnownOnes) {
    // The second line puts a valid option before the unknown word and another option after it; the
    // error must still name the word and not complain about --data.
    for (const std::string line : {" bogus", " --now 2026-12-24T10:00:00 bogus --data x"}) {
        test::ShellRun run = test::RunShell(kTool + line);
        EXPECT_EQ(run.exitCode, 1) << line;
        EXPECT_TRUE(Says(
            run,
            "error: unknown subcommand \"bogus\" (known: catalogue, chart, pack, side-by-side, simulate, songs, store)"))
            << run.out;
    }
    // With no subcommand at all there is no word to name, so a different message is expected, and
    // any nonzero exit code will do.
    test::ShellRun none = test::RunShell(kTool);
    EXPECT_NE(none.exitCode, 0);
    EXPECT_TRUE(Says(none, "A subcommand is required")) << none.out;
}

TEST(CommandLineTest, WithoutASoundCardOnlyTheGamesOwnWarningIsPrinted) {
    test::TempDir data;
    // The game's own choice of driver: the real device first (none on a test machine, or one).
    test::ShellRun game =
        test::RunShell("env -u SDL_AUDIODRIVER ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen " +
                       std::string(BEATROAD_GAME_PATH) + " --data '" + data.Path().string() + "' --frames 2");
    EXPECT_EQ(game.exitCode, 0) << game.out;
    // alsa-lib starts its own diagnostics with this prefix. The variable is unset in the command
    // above because an inherited driver choice would keep the game from trying the real device.
    EXPECT_FALSE(Says(game, "ALSA lib")) << game.out;
}

} // namespace
