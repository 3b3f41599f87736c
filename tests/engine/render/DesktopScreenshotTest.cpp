// The desktop host's screenshot runs: N frames on the offscreen video driver (no display),
// then the last frame saved as a PNG of the window's size; a path that cannot be written
// fails the run.
#include "engine/core/Log.h"
#include "engine/platform/DesktopHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Width and height from a PNG file's header (signature, then the IHDR chunk), or zeros.
std::array<uint32_t, 2> PngSize(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header)) return {0, 0};
    auto be32 = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 |
               uint32_t(header[at + 3]);
    };
    return {be32(16), be32(20)};
}

struct DesktopScreenshot : ::testing::Test {
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // An orange full-screen image on the host's canvas.
    static void BuildScene(DesktopHost& host) {
        Canvas& canvas = host.GetEngine().GetScene().CreateObject("Canvas").AddComponent<Canvas>();
        GameObject& backdrop = host.GetEngine().GetScene().CreateObject("Backdrop", &canvas.GetTransform());
        backdrop.AddComponent<RectTransform>().Stretch();
        backdrop.AddComponent<Image>().SetColor({1, 0.5f, 0});
    }

    fs::path folder = fs::temp_directory_path() / ("beatroad-shot-" + std::to_string(getpid()));
};

TEST_F(DesktopScreenshot, SavesTheLastFrameAsAPngOfTheWindowSize) {
    const fs::path shot = folder / "shots" / "last.png";
    DesktopHost host({.width = 270, .height = 480, .screenshotPath = shot.string(), .maxFrames = 2});
    ASSERT_TRUE(host.IsOpen()) << host.Error();
    BuildScene(host);
    LogCapture log;
    EXPECT_EQ(host.Run(), 0);
    EXPECT_EQ(PngSize(shot), (std::array<uint32_t, 2>{270, 480}));
    EXPECT_TRUE(log.Contains("platform: saved frame"));
}

TEST_F(DesktopScreenshot, APathThatCannotBeWrittenFailsTheRun) {
    DesktopHost host({.width = 270, .height = 480, .screenshotPath = "/proc/no-such-place/last.png", .maxFrames = 1});
    ASSERT_TRUE(host.IsOpen()) << host.Error();
    LogCapture log;
    EXPECT_EQ(host.Run(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "render: cannot save /proc/no-such-place/last.png"));
}

} // namespace
} // namespace engine::test
