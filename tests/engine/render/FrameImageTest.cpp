// Frames read from and written to PNG files, and put side by side, as the tools that make the
// README's comparison pictures do.
#include "engine/render/FrameImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace engine {
namespace {

// A frame of one colour.
FrameImage Filled(int width, int height, Rgba8 color) {
    FrameImage frame{width, height, {}};
    for (int i = 0; i < width * height; ++i) frame.rgba.insert(frame.rgba.end(), {color.r, color.g, color.b, color.a});
    return frame;
}

bool Same(Rgba8 a, Rgba8 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGap{16, 12, 28, 255};

TEST(FrameImageTest, SideBySideKeepsEachFrameWhereItBelongsAndFillsTheRestWithTheBackground) {
    const FrameImage joined = FrameImage::SideBySide({Filled(3, 4, kRed), Filled(2, 2, kBlue)}, 1, kGap);
    ASSERT_EQ(joined.width, 6);
    ASSERT_EQ(joined.height, 4);
    ASSERT_EQ(joined.rgba.size(), 6u * 4u * 4u);
    struct Case {
        int x, y;
        Rgba8 expected;
    };
    const Case cases[] = {
        {0, 0, kRed},  {2, 3, kRed},  // the first frame, corner to corner
        {3, 0, kGap},  {3, 3, kGap},  // the gap
        {4, 0, kBlue}, {5, 1, kBlue}, // the second, its top level with the first's
        {4, 2, kGap},  {5, 3, kGap},  // below the shorter frame
    };
    for (const Case& c : cases) EXPECT_TRUE(Same(joined.At(c.x, c.y), c.expected)) << c.x << ", " << c.y;
    EXPECT_TRUE(FrameImage::SideBySide({}, 4, kGap).IsEmpty());
}

TEST(FrameImageTest, APngSavedReadsBackPixelForPixel) {
    ::test::TempDir folder;
    FrameImage frame = Filled(5, 3, kRed);
    frame.rgba[4 * 7 + 1] = 200; // one pixel apart, half transparent
    frame.rgba[4 * 7 + 3] = 128;
    const auto path = folder.Path() / "frame.png";
    ASSERT_TRUE(frame.SavePng(path));
    const std::optional<FrameImage> read = FrameImage::LoadPng(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 5);
    EXPECT_EQ(read->height, 3);
    EXPECT_EQ(read->rgba, frame.rgba);
}

TEST(FrameImageTest, AMissingOrBrokenPngReadsAsNothing) {
    ::test::TempDir folder;
    std::ofstream(folder.Path() / "broken.png") << "\x89PNG\r\n not really";
    EXPECT_FALSE(FrameImage::LoadPng(folder.Path() / "missing.png"));
    EXPECT_FALSE(FrameImage::LoadPng(folder.Path() / "broken.png"));
}

} // namespace
} // namespace engine
