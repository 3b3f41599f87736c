// Runs the desktop game offscreen into a level and checks its last frame: the HUD at the top,
// the four lane targets in their colours across the road, the grey road below the hero.
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Pixel {
    int r, g, b;
    int Brightness() const { return (r + g + b) / 3; }
    int Saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

class Frame {
public:
    explicit Frame(const std::string& path)
        : surface_(IMG_Load(path.c_str()), SDL_FreeSurface),
          rgb_(surface_ ? SDL_ConvertSurfaceFormat(surface_.get(), SDL_PIXELFORMAT_RGB24, 0) : nullptr,
               SDL_FreeSurface) {}
    bool Ok() const { return rgb_ != nullptr; }
    int Width() const { return rgb_->w; }
    int Height() const { return rgb_->h; }
    Pixel At(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(rgb_->pixels) + y * rgb_->pitch;
        return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    }
    // Share of bright pixels in a band of rows (0..1 of the height).
    double BrightShare(double from, double to) const {
        int bright = 0, all = 0;
        for (int y = static_cast<int>(from * Height()); y < static_cast<int>(to * Height()); ++y)
            for (int x = 0; x < Width(); ++x, ++all) bright += At(x, y).Brightness() > 200 ? 1 : 0;
        return all ? static_cast<double>(bright) / all : 0;
    }

private:
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgb_;
};

int Shell(const std::string& command) { return std::system(command.c_str()); }

// The frame is taken during the count-down, well before the first arrow can reach the hero,
// even when the machine is slow and real-time frames run long.
TEST(ScreenshotTest, ALevelShowsItsHudLanesAndRoad) {
    test::TempDir data;
    const std::string folder = data.Path().string();
    const std::string shot = (data.Path() / "level.png").string();
    ASSERT_EQ(Shell(std::string(BEATROAD_TOOL_PATH) + " store --data '" + folder + "' set-int TutorialKey 1"), 0);
    // Mesa's OpenGL driver keeps some of its memory to the end: no leak check of the game here.
    ASSERT_EQ(Shell("ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                    std::string(BEATROAD_GAME_PATH) + " --data '" + folder +
                    "' --song 'Sunny Sidewalk' --difficulty easy --frames 150 --tap-at 100 --screenshot '" + shot +
                    "' 2>/dev/null"),
              0);
    Frame frame(shot);
    ASSERT_TRUE(frame.Ok()) << IMG_GetError();
    EXPECT_EQ(frame.Width(), 540);
    EXPECT_EQ(frame.Height(), 960);

    // The song name and the time are drawn in light text across the top.
    EXPECT_GT(frame.BrightShare(0.02, 0.06), 0.02);
    // The lane targets stand across the road at the hero's line, each in its own colour.
    const int laneRow = static_cast<int>(0.715 * frame.Height());
    int colouredLanes = 0;
    for (double x : {0.18, 0.39, 0.61, 0.82}) {
        int best = 0;
        for (int dy = -16; dy <= 16; dy += 2)
            for (int dx = -16; dx <= 16; dx += 2)
                best = std::max(best, frame.At(static_cast<int>(x * frame.Width()) + dx, laneRow + dy).Saturation());
        colouredLanes += best > 80 ? 1 : 0;
    }
    EXPECT_EQ(colouredLanes, 4);
    // Below the hero: the grey road, not the backdrop.
    Pixel road = frame.At(frame.Width() / 3, static_cast<int>(0.85 * frame.Height()));
    EXPECT_LT(road.Saturation(), 30);
    EXPECT_GT(road.Brightness(), 40);
    EXPECT_LT(road.Brightness(), 160);
}

} // namespace
