// Runs beatroad-tool side-by-side on small PNG files and reads what it wrote back, the way the
// README's comparison pictures are made from screenshots.
#include "engine/render/FrameImage.h"
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Makes single-coloured PNG files, joins them with the side-by-side subcommand and checks the size
// and a few chosen pixels of the result. The pictures differ in colour, so one pixel is enough to
// tell which of them landed at a given place. Each test has its own temporary folder for inputs
// and output.
engine::FrameImage Filled(int width, int height, engine::Rgba8 color) {
    engine::FrameImage frame{width, height, {}};
    // Four bytes for each pixel, so rgba ends up width * height * 4 long.
    for (int i = 0; i < width * height; ++i) frame.rgba.insert(frame.rgba.end(), {color.r, color.g, color.b, color.a});
    return frame;
}

struct SideBySideCommandTest : ::testing::Test {
    ::test::TempDir folder;

    std::string Png(const std::string& name, int width, int height, engine::Rgba8 color) {
        const fs::path path = folder.Path() / name;
        // EXPECT and not ASSERT, because the fatal form can only be used in functions that return
        // void.
        EXPECT_TRUE(Filled(width, height, color).SavePng(path));
        return path.string();
    }
    ::test::ShellRun Run(const std::string& arguments) {
        // The arguments go to the shell as they are, so callers must quote the paths themselves.
        return ::test::RunShell(std::string("'") + BEATROAD_TOOL_PATH + "' side-by-side " + arguments);
    }
};

TEST_F(SideBySideCommandTest, PutsThePicturesLeftToRightInTheOrderGiven) {
    const std::string red = Png("red.png", 4, 6, {255, 0, 0, 255});
    const std::string green = Png("green.png", 4, 6, {0, 255, 0, 255});
    const std::string blue = Png("blue.png", 3, 5, {0, 0, 255, 255});
    const fs::path out = folder.Path() / "joined.png";
    const ::test::ShellRun run = Run("'" + out.string() + "' '" + red + "' '" + green + "' '" + blue + "' --gap 2");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::optional<engine::FrameImage> joined = engine::FrameImage::LoadPng(out);
    ASSERT_TRUE(joined);
    // 15 columns: red in 0 to 3, a gap in 4 and 5, green in 6 to 9, a gap in 10 and 11, blue in 12
    // to 14. The height is that of the tallest picture.
    EXPECT_EQ(joined->width, 4 + 2 + 4 + 2 + 3);
    EXPECT_EQ(joined->height, 6);
    EXPECT_EQ(joined->At(0, 0).r, 255);
    EXPECT_EQ(joined->At(6, 5).g, 255);
    // Row 4 is the last of the blue picture's five rows, which shows that it is aligned to the
    // top.
    EXPECT_EQ(joined->At(12, 4).b, 255);
    EXPECT_NE(joined->At(12, 5).b, 255) << "below the shorter picture is the gap's colour";
}

TEST_F(SideBySideCommandTest, AnUnreadablePictureFailsTheRunAndWritesNothing) {
    const std::string red = Png("red.png", 4, 6, {255, 0, 0, 255});
    const fs::path out = folder.Path() / "joined.png";
    const ::test::ShellRun run =
        Run("'" + out.string() + "' '" + red + "' '" + (folder.Path() / "nope.png").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("render: cannot read"), std::string::npos) << run.out;
    // The first picture is readable, so this also rules out an output holding just the part that
    // could be loaded.
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
