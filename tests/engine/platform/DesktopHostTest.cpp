// The desktop window as a player handles it, on the offscreen video driver (no display, a
// 1024 × 768 desktop): free resizing, the portrait game between bars on a wide window,
// fullscreen by F11 and Alt+Return, the size and fullscreen remembered in the store, and
// gamepads plugged in and out while the game runs (SDL's virtual game controller). Frames are
// run one by one on times the test gives.
#include "engine/platform/DesktopHost.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace engine::test {
namespace {

// Open() builds a host but leaves OpenWindow() to the test. The Push helpers put events into SDL's
// queue, and a following Frame() lets the host act on them.
struct DesktopHostTest : ::testing::Test {
    void SetUp() override {
        // The last argument of 0 keeps a driver already set in the environment. The variable has
        // to be in place before SDL starts its video, hence here and not after a host is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // No window manager gives the offscreen window the focus, and SDL drops a pad's input
        // while no window has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }

    // A host with a store and a canvas holding one orange button over the whole game area.
    std::unique_ptr<DesktopHost> Open(DesktopHost::Options options = {}) {
        auto host = std::make_unique<DesktopHost>(std::move(options));
        EXPECT_TRUE(host->IsOpen()) << host->Error();
        // The store goes in before OpenWindow(), which is where the remembered size and fullscreen
        // state are looked up.
        host->GetEngine().SetStore(std::make_unique<MemoryStore>());
        Scene& scene = host->GetEngine().GetScene();
        Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
        GameObject& face = scene.CreateObject("Face", &canvas.GetTransform());
        face.AddComponent<RectTransform>().Stretch();
        face.AddComponent<Image>().SetColor({1, 0.5f, 0});
        // The handler counts in the fixture, which outlives the host because each test holds its
        // host in a local variable.
        face.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        return host;
    }
    void Frame(DesktopHost& host) {
        // The clock moves by a sixtieth of a second whatever the real time, so runs do not depend
        // on the machine's speed.
        now += kNanosPerSecond / 60;
        // An ASSERT leaves only this helper; the calling test goes on after a failed frame.
        ASSERT_TRUE(host.RunFrame(now));
    }
    // Only the keycode and modifiers are filled in; the scancode and window ID stay zero, so these
    // tests rest on the host going by the keycode. No release is sent.
    static void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    // The position is in window pixels, bars included; turning it into game coordinates is left to
    // the host.
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    // A missing key reads as -1, so it cannot pass for a stored 0 such as fullscreen off.
    static int StoredInt(DesktopHost& host, std::string_view key) { return host.GetEngine().Store()->GetInt(key, -1); }

    // Not reset between hosts, so in a test that opens several, time still only moves forward.
    Nanos now = 0;
    int clicks = 0;
};

TEST_F(DesktopHostTest, TheWindowSurvivesEverySizeFromOnePixelTo16000) {
    std::unique_ptr<DesktopHost> host = Open();
    host->OpenWindow();
    auto* window = static_cast<SDL_Window*>(host->NativeWindow());
    ASSERT_NE(window, nullptr);
    // The extremes come first, and the list ends on the default 540 × 960 so that the check after
    // the loop can see the window come back unharmed.
    const int sizes[][2] = {{1, 1}, {16000, 16000}, {1, 16000}, {16000, 1}, {2, 3}, {3000, 200}, {540, 960}};
    for (const auto& size : sizes) {
        SDL_SetWindowSize(window, size[0], size[1]);
        Frame(*host);
        // A second frame gives a resize taken in during the first time to reach everything checked
        // below.
        Frame(*host);
        const Vector2 windowSize = host->WindowSize();
        const GameArea& area = host->Area();
        const Vector2 screen = host->GetEngine().GetInput().ScreenSize();
        EXPECT_EQ(windowSize, (Vector2{float(size[0]), float(size[1])}));
        // Rounding must not lose the area: at 16000 × 1 the portrait limit is 0.75 of a pixel, yet
        // one whole pixel has to remain.
        EXPECT_GE(area.width, 1) << size[0] << "x" << size[1];
        EXPECT_GE(area.height, 1);
        EXPECT_LE(area.x + area.width, size[0]);
        // The limit is three quarters of the height, with one pixel allowed for rounding: a 3000 ×
        // 200 window may give the game at most 151.
        EXPECT_LE(area.width, std::lround(area.height * 0.75) + 1) << "never wider than the portrait shape allows";
        EXPECT_EQ(screen, (Vector2{float(area.width), float(area.height)})) << "the game sees its area, not the bars";
        // Checked on the smallest areas too, since a zero, infinite or NaN scale would spoil the
        // whole canvas layout.
        const float scale = Canvas::ScaleFactorFor(screen);
        EXPECT_TRUE(std::isfinite(scale) && scale > 0) << size[0] << "x" << size[1];
    }
    // 540 / 960 is 0.5625, narrower than the limit of 0.75, so the game fills the window.
    EXPECT_EQ(host->Area(), (GameArea{0, 0, 540, 960})) << "back at its first size, no bars";
}

TEST_F(DesktopHostTest, AWideWindowShowsThePortraitGameBetweenBars) {
    std::unique_ptr<DesktopHost> host = Open({.width = 1280, .height = 720, .sizeGiven = true});
    host->OpenWindow();
    Frame(*host);
    // The height of 720 allows a width of 720 × 0.75 = 540; the remaining 740 pixels are split
    // into two bars of 370.
    EXPECT_EQ(host->Area(), (GameArea{370, 0, 540, 720}));
    // The window's middle is the game's middle; the bars catch nothing.
    PushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    Frame(*host);
    // Press and release go into separate frames, as with a real click.
    PushMouse(SDL_MOUSEBUTTONUP, 640, 360);
    Frame(*host);
    EXPECT_EQ(clicks, 1);
    // The left bar is taken off: 640 - 370 = 270. There is no bar above, so y stays 360.
    EXPECT_EQ(host->GetEngine().GetInput().PointerPosition(), (Vector2{270, 360}));
    // x = 100 lies in the left bar, which ends at 370.
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 360);
    Frame(*host);
    PushMouse(SDL_MOUSEBUTTONUP, 100, 360);
    Frame(*host);
    EXPECT_EQ(clicks, 1) << "a tap on a bar is outside the game";

    // The capture covers the whole window, bars included, so its pixels are addressed in window
    // coordinates.
    const FrameImage frame = host->Backend()->CaptureFrame();
    ASSERT_EQ(frame.width, 1280);
    // The button's orange has red and green but no blue, so only those two channels can tell the
    // game from a black bar.
    EXPECT_EQ(frame.At(100, 360).r, 0) << "bar";
    // The game ends at 370 + 540 = 910, so x = 1200 is in the right bar.
    EXPECT_EQ(frame.At(1200, 700).g, 0) << "bar";
    EXPECT_GT(frame.At(640, 360).r, 200) << "the game";
    // Two pixels inside the left edge at 370, to catch a game drawn narrower than its area.
    EXPECT_GT(frame.At(372, 10).r, 200) << "the game reaches the bar's edge";
}

TEST_F(DesktopHostTest, F11AndAltReturnToggleFullscreenAndTheStoreRemembersIt) {
    std::unique_ptr<DesktopHost> host = Open();
    host->OpenWindow();
    Frame(*host);
    EXPECT_FALSE(host->IsFullscreen());
    // Made before the key is pushed, so that the fullscreen message falls within the capture.
    LogCapture log;
    PushKey(SDLK_F11);
    Frame(*host);
    Frame(*host);
    EXPECT_TRUE(host->IsFullscreen());
    EXPECT_TRUE(log.Contains("platform: fullscreen on"));
    EXPECT_EQ(StoredInt(*host, WindowPlacement::FullscreenKey), 1);
    EXPECT_EQ(host->WindowSize(), (Vector2{1024, 768})) << "the desktop's resolution";
    EXPECT_EQ(host->Area().height, 768);
    // 768 × 0.75 = 576, which leaves a bar of 224 on either side of the 1024.
    EXPECT_EQ(host->Area().width, 576) << "the landscape desktop gets bars";
    EXPECT_FALSE(host->GetEngine().Store()->HasKey(WindowPlacement::WidthKey))
        << "a fullscreen size is not the window's";

    PushKey(SDLK_RETURN, KMOD_LALT);
    // The key is checked after this one frame, because a key counts as going down only in the
    // frame that takes it in; after the next frame the check would prove nothing.
    Frame(*host);
    EXPECT_FALSE(host->GetEngine().GetInput().KeyWentDown(Key::Return)) << "the window took Alt+Return";
    Frame(*host);
    EXPECT_FALSE(host->IsFullscreen());
    EXPECT_EQ(StoredInt(*host, WindowPlacement::FullscreenKey), 0);
    // Leaving fullscreen brings back the window's earlier size, not the desktop's.
    EXPECT_EQ(host->WindowSize(), (Vector2{540, 960}));
    PushKey(SDLK_RETURN);
    Frame(*host);
    EXPECT_TRUE(host->GetEngine().GetInput().KeyWentDown(Key::Return)) << "a plain Return is the game's";
}

// Each block is one start of the game. Its host is destroyed at the closing brace, before the next
// one opens, and each has its own store, so what an earlier run would have left is written in by
// hand.
TEST_F(DesktopHostTest, TheNextStartOpensAtTheRememberedSizeUnlessASizeIsGiven) {
    {
        std::unique_ptr<DesktopHost> host = Open();
        host->OpenWindow();
        Frame(*host);
        EXPECT_FALSE(host->GetEngine().Store()->HasKey(WindowPlacement::WidthKey))
            << "nothing stored until the player resizes";
        SDL_SetWindowSize(static_cast<SDL_Window*>(host->NativeWindow()), 600, 700);
        Frame(*host);
        // One frame is enough for a resize to be stored; no orderly shutdown is needed.
        EXPECT_EQ(StoredInt(*host, WindowPlacement::WidthKey), 600);
        EXPECT_EQ(StoredInt(*host, WindowPlacement::HeightKey), 700);
    }
    {
        auto host = std::make_unique<DesktopHost>(DesktopHost::Options{});
        host->GetEngine().SetStore(std::make_unique<MemoryStore>());
        host->GetEngine().Store()->SetInt(WindowPlacement::WidthKey, 600);
        host->GetEngine().Store()->SetInt(WindowPlacement::HeightKey, 700);
        // The stored values must be in place by now: the size is expected to be right straight
        // after this call, before any frame has run.
        host->OpenWindow();
        EXPECT_EQ(host->WindowSize(), (Vector2{600, 700}));
        Frame(*host);
        // 700 × 0.75 = 525, so the 600 wide window keeps bars of 75 pixels in all.
        EXPECT_EQ(host->GetEngine().GetInput().ScreenSize(), (Vector2{525, 700})) << "3:4 at most, bars beside";
    }
    {
        auto host = std::make_unique<DesktopHost>(DesktopHost::Options{.width = 300, .height = 500, .sizeGiven = true});
        host->GetEngine().SetStore(std::make_unique<MemoryStore>());
        host->GetEngine().Store()->SetInt(WindowPlacement::WidthKey, 600);
        host->GetEngine().Store()->SetInt(WindowPlacement::HeightKey, 700);
        // Fullscreen is stored as well, to show that a given size overrules both memories and not
        // just the width and height.
        host->GetEngine().Store()->SetInt(WindowPlacement::FullscreenKey, 1);
        host->OpenWindow();
        Frame(*host);
        EXPECT_EQ(host->WindowSize(), (Vector2{300, 500})) << "--window wins, windowed";
        EXPECT_FALSE(host->IsFullscreen());
        EXPECT_EQ(StoredInt(*host, WindowPlacement::WidthKey), 600) << "a given size is not remembered";
    }
    {
        // A size from a larger screen is cut to this desktop; a broken one is passed over.
        auto host = std::make_unique<DesktopHost>(DesktopHost::Options{});
        host->GetEngine().SetStore(std::make_unique<MemoryStore>());
        host->GetEngine().Store()->SetInt(WindowPlacement::WidthKey, 5000);
        host->GetEngine().Store()->SetInt(WindowPlacement::HeightKey, 4000);
        host->OpenWindow();
        // Each side is cut on its own, so the stored 5:4 shape is not kept.
        EXPECT_EQ(host->WindowSize(), (Vector2{1024, 768}));
    }
    {
        auto host = std::make_unique<DesktopHost>(DesktopHost::Options{});
        host->GetEngine().SetStore(std::make_unique<MemoryStore>());
        // One bad side discards the pair: the good height of 700 is dropped too and the default
        // 540 × 960 is used.
        host->GetEngine().Store()->SetInt(WindowPlacement::WidthKey, -3);
        host->GetEngine().Store()->SetInt(WindowPlacement::HeightKey, 700);
        // The complaint is logged while the window opens, so the capture has to start before that.
        LogCapture log;
        host->OpenWindow();
        EXPECT_EQ(host->WindowSize(), (Vector2{540, 960}));
        EXPECT_TRUE(log.Contains("platform: the stored window size -3x700 is no size"));
    }
}

TEST_F(DesktopHostTest, AGamepadPluggedInWhileTheGamePlaysIsReadAndLetGoWhenPulledOut) {
    std::unique_ptr<DesktopHost> host = Open();
    host->OpenWindow();
    Frame(*host);
    LogCapture log;
    SDL_VirtualJoystickDesc pad{};
    // SDL refuses a description whose version does not match; the fields not set here stay zero.
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With as many axes and buttons as SDL's controller has, the SDL_CONTROLLER constants can
    // serve directly as indices below.
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "Test pad";
    // Returns a device index, or a negative number on failure. It is not the instance ID, which is
    // looked up from it further down.
    const int device = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(device, 0) << SDL_GetError();
    Frame(*host);
    EXPECT_TRUE(log.Contains("platform: gamepad connected: Test pad"));
    // SDL finds only opened joysticks this way, so the lookup must follow the frame in which the
    // host meets the pad, and a non-null result shows that the host opened it.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
    Frame(*host); // the pad's first state comes in

    const Input& input = host->GetEngine().GetInput();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    // The lowest axis value is the stick fully to the left, which must come out as exactly -1.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frame(*host);
    EXPECT_TRUE(input.PadWentDown(PadButton::A));
    EXPECT_EQ(input.Stick(), (Vector2{-1, 0}));
    EXPECT_EQ(input.StickPushed(), StickPush::Left);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    // The direction pad arrives as ordinary buttons, apart from the stick, which is still held
    // left.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    Frame(*host);
    EXPECT_FALSE(input.PadWentDown(PadButton::A)) << "a press, not a hold";
    EXPECT_TRUE(input.PadWentDown(PadButton::Start));
    EXPECT_TRUE(input.PadWentDown(PadButton::Down));

    SDL_JoystickDetachVirtual(device);
    Frame(*host);
    EXPECT_TRUE(log.Contains("platform: gamepad disconnected: Test pad"));
    // The test never centred the stick, so its rest position can only come from the host letting
    // go of the pad.
    EXPECT_TRUE(input.StickAtRest()) << "a pad pulled out steers no more";
}

} // namespace
} // namespace engine::test
