// Frames of a small synthetic scene drawn offscreen and read back: the road, the lanes'
// arrows, a half-transparent sprite and a particle where the camera projection puts them,
// and a canvas with a filled bar, a nine-slice frame, a missing image and a label with an
// inline sprite. Each test runs on the accelerated offscreen renderer (opengl on Mesa; it falls
// back to the software renderer when there is none, and the log says which one ran) and on the
// software renderer.
#include "engine/assets/ResourceRoots.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/OffscreenRenderer.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {
namespace {

namespace fs = std::filesystem;

constexpr Vector2 kScreen{540, 960}; // canvas scale 0.5

// Art written for the test into a resource root of its own.
const char* const kStripes = // upper half light (200), lower half dark (60)
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<rect x="0" y="0" width="64" height="32" fill="#c8c8c8"/><rect x="0" y="32" width="64" height="32" fill="#3c3c3c"/></svg>)";
const char* const kLengthwise = // dark left quarter, light the rest: a line along the road at u = 0.25
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="64" viewBox="0 0 512 64">)"
    R"(<rect x="0" y="0" width="128" height="64" fill="#3c3c3c"/><rect x="128" y="0" width="384" height="64" fill="#c8c8c8"/></svg>)";
const char* const kWhite = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
                           R"(<rect x="0" y="0" width="64" height="64" fill="#ffffff"/></svg>)";
const char* const kGem = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
                         R"(<rect x="0" y="0" width="64" height="64" fill="#ff00ff"/></svg>)";
const char* const kFrame = // a red frame 16 pixels wide round a white middle
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<rect x="0" y="0" width="64" height="64" fill="#ff0000"/><rect x="16" y="16" width="32" height="32" fill="#ffffff"/></svg>)";

constexpr Rgba8 kBackground{0, 0, 80, 255};
constexpr Rgba8 kLight{200, 200, 200, 255};
constexpr Rgba8 kDark{60, 60, 60, 255};

::testing::AssertionResult Near(Rgba8 actual, Rgba8 expected, int tolerance) {
    auto off = [&](uint8_t a, uint8_t e) { return std::abs(int(a) - int(e)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") is not within "
               << tolerance << " of (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

struct ArtFolder {
    ArtFolder() {
        static int count = 0;
        root =
            fs::temp_directory_path() / ("beatroad-render-" + std::to_string(getpid()) + "-" + std::to_string(++count));
        fs::create_directories(root / "Art");
        Write("Art/stripes.svg", kStripes);
        Write("Art/white.svg", kWhite);
        Write("Art/lengthwise.svg", kLengthwise);
        Write("Art/gem.svg", kGem);
        Write("Art/frame.svg", kFrame);
    }
    ~ArtFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void Write(const std::string& name, const char* text) const { std::ofstream(root / name) << text; }

    fs::path root;
};

class SdlRenderBackendTest : public ::testing::TestWithParam<OffscreenRenderer::Kind> {
protected:
    void SetUp() override {
        GameObject& cameraObject = Make("Camera");
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.GetTransform().SetPosition({0, 3, -6});
        cameraObject.GetTransform().SetEulerAngles({20, 0, 0}); // looking down the road
        camera = &cameraObject.AddComponent<Camera>();
        camera->SetBackgroundColor({0, 0, 80 / 255.0f});

        // The road: a quad lying flat from z = -10 (behind the camera) to z = 50, 4 wide, its
        // stripes repeating every 10 units (6 repeats).
        GameObject& roadObject = Make("Road");
        roadObject.GetTransform().SetPosition({0, 0, 20});
        roadObject.GetTransform().SetEulerAngles({90, 0, 0});
        roadObject.GetTransform().SetLocalScale({4, 60, 1});
        auto roadMaterial = std::make_shared<Material>("Road", Color::White(), "Art/stripes.svg");
        roadMaterial->SetMainTextureScale({1, 6});
        road = &roadObject.AddComponent<BodyRenderer>(BodyShape::Quad, roadMaterial);

        const Color laneColors[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
        for (int lane = 0; lane < 4; ++lane) {
            GameObject& arrow = Make("Arrow");
            arrow.GetTransform().SetPosition({LaneX(lane), 0.5f, 10});
            arrow.GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
            arrow.AddComponent<BodyRenderer>(BodyShape::Arrow, std::make_shared<Material>("Arrow", laneColors[lane]));
        }

        GameObject& glow = Make("Glow");
        glow.GetTransform().SetPosition({-3.2f, 1.5f, 12});
        glow.GetTransform().SetLocalScale({2, 2, 2});
        sprite = &glow.AddComponent<SpriteRenderer>(MakeSprite("Art/white.svg", {64, 64}));
        sprite->SetColor({1, 0, 0, 0.5f});

        GameObject& sparks = Make("Sparks");
        sparks.GetTransform().SetPosition({3.2f, 1.5f, 12});
        ParticleSettings settings;
        settings.playOnAwake = false;
        settings.looping = false;
        settings.startSpeed = 0;
        settings.startLifetime = 100;
        settings.startSize = 1;
        settings.startColor = {1, 0, 1, 1};
        settings.endColor = {1, 0, 1, 1};
        settings.rateOverTime = 0;
        settings.shape = ParticleShape::Sphere;
        settings.shapeRadius = 0;
        particles = &sparks.AddComponent<ParticleSystem>(settings);

        canvas = &Make("Canvas").AddComponent<Canvas>();
        Image& panel = MakeRect("Panel", {100, 1500, 880, 200}).AddComponent<Image>();
        panel.SetColor(Color::Black());
        label = &MakeRect("Label", {100, 1500, 880, 200}).AddComponent<Text>();
        label->SetText("Score 42<sprite=0>");
        label->SetFontSize(120);
        label->SetSpriteSet({MakeSprite("Art/gem.svg", {64, 64})});

        MakeRect("BarBack", {100, 200, 880, 80}).AddComponent<Image>().SetColor({0.1f, 0.1f, 0.1f});
        Image& bar = MakeRect("Bar", {100, 200, 880, 80}).AddComponent<Image>();
        bar.SetColor({1, 0.5f, 0});
        bar.SetType(ImageType::Filled);
        bar.SetFillAmount(0.5f);

        Image& missing = MakeRect("Missing", {100, 450, 200, 100}).AddComponent<Image>();
        missing.SetSprite(MakeSprite("Art/none.svg", {64, 64}));
        missing.SetColor({0, 1, 1});

        frame = &MakeRect("Frame", {600, 450, 400, 200}).AddComponent<Image>();
        frame->SetSprite(MakeSprite("Art/frame.svg", {64, 64}, {16, 16, 16, 16}));
        frame->SetType(ImageType::Sliced);

        host.Step(); // components enable and list themselves
        particles->Emit(1);
        host.Step();

        renderer = std::make_unique<OffscreenRenderer>(OffscreenRenderer::Options{
            .width = static_cast<int>(kScreen.x), .height = static_cast<int>(kScreen.y), .kind = GetParam()});
        ASSERT_TRUE(renderer->IsOpen());
    }

    static float LaneX(int lane) { return static_cast<float>(lane) - 1.5f; }

    GameObject& Make(std::string name) { return host.GetScene().CreateObject(std::move(name)); }

    // A UI object at a canvas rectangle (lower-left corner and size, y up).
    GameObject& MakeRect(std::string name, Rect rect) {
        GameObject& object = host.GetScene().CreateObject(std::move(name), &canvas->GetTransform());
        auto& rectTransform = object.AddComponent<RectTransform>();
        rectTransform.SetAnchors({0, 0}, {0, 0});
        rectTransform.SetPivot({0, 0});
        rectTransform.SetSizeDelta(rect.Size());
        rectTransform.SetAnchoredPosition(rect.Min());
        return object;
    }

    std::vector<RectTransform*> HiddenRows(int count);
    static void BringIntoSight(const std::vector<RectTransform*>& rows);

    Rgba8 AtWorld(const FrameImage& image, Vector3 world) const {
        Vector3 screen = camera->WorldToScreenPoint(world, kScreen);
        return image.At(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
    }
    Rgba8 AtCanvas(const FrameImage& image, Vector2 point) const {
        Vector2 screen = canvas->CanvasToScreen(point);
        return image.At(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
    }

    ArtFolder art;
    ResourceRoots roots{{art.root}};
    ServiceScope<ResourceRoots> rootsScope{roots};
    LogCapture log;
    HeadlessHost host{HeadlessHost::Options{.screenSize = kScreen}};
    Camera* camera = nullptr;
    BodyRenderer* road = nullptr;
    SpriteRenderer* sprite = nullptr;
    ParticleSystem* particles = nullptr;
    Canvas* canvas = nullptr;
    Text* label = nullptr;
    Image* frame = nullptr;
    std::unique_ptr<OffscreenRenderer> renderer;
};

TEST_P(SdlRenderBackendTest, RoadLiesWhereTheProjectionPutsItWithItsStripesRepeating) {
    FrameImage image = renderer->Render();
    ASSERT_FALSE(image.IsEmpty());
    // Material v = (z + 10) / 60 × 6 repeats: the lower (dark) half of the texture covers the
    // first half of each 10-unit repeat.
    for (float z : {2.5f, 22.5f, 32.5f}) EXPECT_TRUE(Near(AtWorld(image, {0, 0, z}), kDark, 12)) << "z " << z;
    for (float z : {7.5f, 27.5f, 37.5f}) EXPECT_TRUE(Near(AtWorld(image, {0, 0, z}), kLight, 12)) << "z " << z;
    // Inside and outside its edges (x = ±2).
    EXPECT_TRUE(Near(AtWorld(image, {1.8f, 0, 27.5f}), kLight, 12));
    EXPECT_TRUE(Near(AtWorld(image, {-1.8f, 0, 27.5f}), kLight, 12));
    EXPECT_TRUE(Near(AtWorld(image, {2.3f, 0, 27.5f}), kBackground, 4));
    EXPECT_TRUE(Near(AtWorld(image, {-2.3f, 0, 27.5f}), kBackground, 4));
    // The part behind the camera is cut at the near plane; the part in front still reaches the
    // bottom of the screen.
    Rgba8 bottom = image.At(static_cast<int>(kScreen.x / 2), static_cast<int>(kScreen.y) - 60);
    EXPECT_TRUE(Near(bottom, kDark, 12) || Near(bottom, kLight, 12));
}

TEST_P(SdlRenderBackendTest, ALineAlongTheRoadStaysStraightAllTheWayToTheHorizon) {
    // A texture line at u = 0.25 runs along the road at world x = -1. Drawn without
    // perspective-correct strips it bends at the triangles' diagonals and wanders off its
    // place by whole pixels; it must stay within a pixel of it at every depth.
    road->GetMaterial().SetMainTexture("Art/lengthwise.svg");
    road->GetMaterial().SetMainTextureScale({1, 1});
    FrameImage image = renderer->Render();
    ASSERT_FALSE(image.IsEmpty());
    for (float z = 0.5f; z < 45; z += 0.75f) {
        if (z > 9 && z < 16) continue; // where the arrows at z = 10 stand in front of the line
        SCOPED_TRACE(::testing::Message() << "z " << z);
        const Vector3 onLine = camera->WorldToScreenPoint({-1, 0, z}, kScreen);
        const int x = static_cast<int>(std::lround(onLine.x)), y = static_cast<int>(onLine.y);
        ASSERT_TRUE(y >= 0 && y < static_cast<int>(kScreen.y));
        EXPECT_TRUE(Near(image.At(x - 2, y), kDark, 20)) << "left of the line at x " << x;
        EXPECT_TRUE(Near(image.At(x + 2, y), kLight, 20)) << "right of the line at x " << x;
    }
}

TEST_P(SdlRenderBackendTest, RoadScrollsByItsTextureOffset) {
    road->GetMaterial().SetMainTextureOffset({0, 0.5f}); // half a repeat: the stripes swap
    FrameImage image = renderer->Render();
    for (float z : {2.5f, 22.5f}) EXPECT_TRUE(Near(AtWorld(image, {0, 0, z}), kLight, 12)) << "z " << z;
    for (float z : {7.5f, 27.5f}) EXPECT_TRUE(Near(AtWorld(image, {0, 0, z}), kDark, 12)) << "z " << z;
}

TEST_P(SdlRenderBackendTest, ArrowsShowTheirLaneColoursInFrontOfTheRoad) {
    FrameImage image = renderer->Render();
    const Rgba8 expected[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    for (int lane = 0; lane < 4; ++lane) {
        // A point of the arrow's head on its front face (local (0, 0.15, -0.1), scale 0.8).
        Vector3 head{LaneX(lane), 0.5f + 0.8f * 0.15f, 10 - 0.8f * 0.1f};
        EXPECT_TRUE(Near(AtWorld(image, head), expected[lane], 6)) << "lane " << lane;
    }
    // Between the lanes the road shows.
    EXPECT_TRUE(Near(AtWorld(image, {0, 0, 12.5f}), kDark, 12));
}

TEST_P(SdlRenderBackendTest, HalfTransparentSpriteBlendsOverTheBackground) {
    FrameImage image = renderer->Render();
    // 0.5 × red + 0.5 × the background.
    EXPECT_TRUE(Near(AtWorld(image, {-3.2f, 1.5f, 12}), {128, 0, 40, 255}, 6));
    sprite->SetColor({1, 0, 0, 0});
    image = renderer->Render();
    EXPECT_TRUE(Near(AtWorld(image, {-3.2f, 1.5f, 12}), kBackground, 2));
}

TEST_P(SdlRenderBackendTest, RoadInAHalfTransparentColourStillBlends) {
    // The road's image is opaque; its colour is not, so it may not be drawn without blending.
    road->GetMaterial().SetColor({1, 1, 1, 0.5f});
    FrameImage image = renderer->Render();
    EXPECT_TRUE(Near(AtWorld(image, {0, 0, 27.5f}), {100, 100, 140, 255}, 8)) << "half light, half background";
}

TEST_P(SdlRenderBackendTest, ComposedSpriteLaysItsLayersTintedAndTurnedIntoOneQuad) {
    // A blue square under the stripes at half its size, turned a quarter counter-clockwise (the
    // light upper half goes left) in half-transparent red; a missing layer is left out.
    const float side = 64 * 3 / SpriteRenderer::kDefaultPixelsPerUnit; // world units
    GameObject& object = Make("Composed");
    object.GetTransform().SetPosition({0, 1.2f, 8});
    object.GetTransform().SetLocalScale({3, 3, 3});
    object.AddComponent<SpriteRenderer>(MakeComposedSprite("Test/composed", 64,
                                                           {{"Art/white.svg", {0, 0, 1}, 1, 0},
                                                            {"Art/stripes.svg", {1, 0, 0, 0.5f}, 0.5f, 1},
                                                            {"Art/none.svg", {}, 1, 0}}));
    host.Step();
    FrameImage image = renderer->Render();
    ASSERT_FALSE(image.IsEmpty());
    auto at = [&](float x, float y) { return AtWorld(image, {x * side, 1.2f + y * side, 8}); };
    EXPECT_TRUE(Near(at(-0.4f, 0), {0, 0, 255, 255}, 8)) << "the square, beside the stripes";
    EXPECT_TRUE(Near(at(0, 0.4f), {0, 0, 255, 255}, 8)) << "the square, above the turned stripes";
    EXPECT_TRUE(Near(at(-0.12f, 0), {100, 0, 128, 255}, 10)) << "the light half, turned to the left";
    EXPECT_TRUE(Near(at(0.12f, 0), {30, 0, 128, 255}, 10)) << "the dark half, turned to the right";
    EXPECT_EQ(log.Count("render: no image Art/none.svg for the layers of Test/composed"), 1);
}

TEST_P(SdlRenderBackendTest, LiveParticlesAreDrawnAtTheirPositions) {
    FrameImage image = renderer->Render();
    EXPECT_TRUE(Near(AtWorld(image, {3.2f, 1.5f, 12}), {255, 0, 255, 255}, 16));
    particles->Clear();
    image = renderer->Render();
    EXPECT_TRUE(Near(AtWorld(image, {3.2f, 1.5f, 12}), kBackground, 2));
}

TEST_P(SdlRenderBackendTest, FilledBarDrawsItsShareOverItsBack) {
    FrameImage image = renderer->Render();
    const Rgba8 orange{255, 128, 0, 255}, back{26, 26, 26, 255};
    for (float x : {110.0f, 300.0f, 530.0f}) EXPECT_TRUE(Near(AtCanvas(image, {x, 240}), orange, 4)) << "x " << x;
    for (float x : {550.0f, 800.0f, 970.0f}) EXPECT_TRUE(Near(AtCanvas(image, {x, 240}), back, 4)) << "x " << x;
}

TEST_P(SdlRenderBackendTest, SlicedImageKeepsItsBorderAndMissingImageIsAPlainRectangleLoggedOnce) {
    FrameImage image = renderer->Render();
    renderer->Render();
    // The frame's border stays 16 canvas units wide however large the image is drawn.
    EXPECT_TRUE(Near(AtCanvas(image, {600 + 6, 550}), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(Near(AtCanvas(image, {600 + 28, 550}), {255, 255, 255, 255}, 8));
    EXPECT_TRUE(Near(AtCanvas(image, {800, 450 + 6}), {255, 0, 0, 255}, 8));
    EXPECT_TRUE(Near(AtCanvas(image, {800, 450 + 28}), {255, 255, 255, 255}, 8));
    // Drawn simple, the same sprite stretches its border to a quarter of the width.
    frame->SetType(ImageType::Simple);
    image = renderer->Render();
    EXPECT_TRUE(Near(AtCanvas(image, {600 + 28, 550}), {255, 0, 0, 255}, 8));

    EXPECT_TRUE(Near(AtCanvas(image, {200, 500}), {0, 255, 255, 255}, 2));
    EXPECT_EQ(log.Count("render: no image Art/none.svg"), 1);
}

TEST_P(SdlRenderBackendTest, LabelDrawsLightTextOnItsDarkPanelWithTheInlineSpriteAfterIt) {
    FrameImage image = renderer->Render();
    Vector2 topLeft = canvas->CanvasToScreen({100, 1700}), bottomRight = canvas->CanvasToScreen({980, 1500});
    int light = 0, dark = 0, gem = 0;
    double lightX = 0, gemX = 0;
    for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y) {
        for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x) {
            Rgba8 p = image.At(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                ++light;
                lightX += x;
            } else if (p.r > 200 && p.g < 60 && p.b > 200) {
                ++gem;
                gemX += x;
            } else if (p.r < 40 && p.g < 40 && p.b < 40) {
                ++dark;
            }
        }
    }
    EXPECT_GT(light, 300);
    EXPECT_GT(dark, light);
    // The sprite is one line high (60 pixels) and about as wide.
    EXPECT_GT(gem, 2000);
    ASSERT_GT(light, 0);
    ASSERT_GT(gem, 0);
    EXPECT_GT(gemX / gem, lightX / light);
}

TEST_P(SdlRenderBackendTest, ALabelTooLongForItsRectangleShrinksIntoIt) {
    struct Case {
        TextOverflow overflow;
        bool spills;
    };
    for (const Case& c : {Case{TextOverflow::Shrink, false}, Case{TextOverflow::Overflow, true}}) {
        SCOPED_TRACE(c.spills ? "overflow" : "shrink");
        label->SetText("A caption far too long for its panel");
        label->SetOverflow(c.overflow);
        FrameImage image = renderer->Render();
        // Light text pixels inside the panel's rows, inside and beside its x-range.
        const Vector2 topLeft = canvas->CanvasToScreen({0, 1700}), bottomRight = canvas->CanvasToScreen({1080, 1500});
        const float left = canvas->CanvasToScreen({100, 0}).x, right = canvas->CanvasToScreen({980, 0}).x;
        int inside = 0, outside = 0;
        for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y) {
            for (int x = 0; x < static_cast<int>(kScreen.x); ++x) {
                Rgba8 p = image.At(x, y);
                if (p.r < 200 || p.g < 200 || p.b < 200) continue;
                (x >= left && x < right ? inside : outside) += 1;
            }
        }
        EXPECT_GT(inside, 300);
        EXPECT_EQ(outside > 0, c.spills) << outside << " light pixels beside the panel";
    }
}

TEST_P(SdlRenderBackendTest, ACanvasTextScaleDrawsItsLabelsLargerAsFarAsTheirRectangleAllows) {
    // The label's inline gem is a square one line high: its pixels in the label's rectangle
    // grow with the line squared.
    label->SetText("42<sprite=0>");
    auto gemPixels = [&](float textScale) {
        canvas->textScale = textScale;
        FrameImage image = renderer->Render();
        const Vector2 topLeft = canvas->CanvasToScreen({100, 1700}), bottomRight = canvas->CanvasToScreen({980, 1500});
        int gem = 0;
        for (int y = static_cast<int>(topLeft.y); y < static_cast<int>(bottomRight.y); ++y) {
            for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x) {
                const Rgba8 p = image.At(x, y);
                if (p.r > 200 && p.g < 60 && p.b > 200) ++gem;
            }
        }
        return static_cast<double>(gem);
    };
    const double plain = gemPixels(1);
    ASSERT_GT(plain, 2000);
    EXPECT_NEAR(gemPixels(1.25f) / plain, 1.25 * 1.25, 0.1) << "the 120-unit line is drawn 150 high";
    EXPECT_NEAR(gemPixels(2) / plain, (200.0 / 120) * (200.0 / 120), 0.15) << "held to the 200-unit rectangle";
}

TEST_P(SdlRenderBackendTest, LabelTexturesAreMadeOnlyWhenTheTextChanges) {
    TextRenderer& texts = renderer->Backend().Texts();
    renderer->Render();
    const int made = texts.Renders();
    EXPECT_GE(made, 1);
    label->SetColor({1, 1, 0, 0.5f}); // a tint or fade reuses the texture
    renderer->Render();
    renderer->Render();
    EXPECT_EQ(texts.Renders(), made);
    label->SetText("Score 43<sprite=0>");
    renderer->Render();
    EXPECT_EQ(texts.Renders(), made + 1);
}

// Rows of a list under a mask (canvas 100..980 x 700..1000), each 100 high, all below the
// mask: what a scroll list keeps ready beyond its sight.
std::vector<RectTransform*> SdlRenderBackendTest::HiddenRows(int count) {
    GameObject& list = MakeRect("List", {100, 700, 880, 300});
    list.AddComponent<RectMask>();
    std::vector<RectTransform*> rows;
    for (int i = 0; i < count; ++i) {
        GameObject& row = host.GetScene().CreateObject("Row", &list.GetTransform());
        RectTransform& rect = row.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({880, 100});
        rect.SetAnchoredPosition({0, -200.0f - 100.0f * static_cast<float>(i)});
        rows.push_back(&rect);
    }
    return rows;
}

// Scrolls the rows up by 400: the first three fill the mask (canvas y 900, 800 and 700 up).
void SdlRenderBackendTest::BringIntoSight(const std::vector<RectTransform*>& rows) {
    for (RectTransform* row : rows) row->SetAnchoredPosition({0, row->AnchoredPosition().y + 400});
}

// Labels a mask hides wholly (the cards a list keeps ready beyond its sight) draw nothing but
// are made ahead, a few a frame, so that none is made in the frame it scrolls into sight.
TEST_P(SdlRenderBackendTest, LabelsOutOfSightUnderAMaskAreMadeAheadAFewAFrame) {
    TextRenderer& texts = renderer->Backend().Texts();
    const FrameImage without = renderer->Render();
    const int before = texts.Renders();
    constexpr int kHidden = 10;
    const std::vector<RectTransform*> rows = HiddenRows(kHidden);
    for (int i = 0; i < kHidden; ++i) {
        Text& text = rows[static_cast<size_t>(i)]->GetGameObject().AddComponent<Text>();
        text.SetText("Song number " + std::to_string(i));
        text.SetFontSize(60);
    }
    host.Step();
    const FrameImage first = renderer->Render();
    EXPECT_EQ(texts.Renders() - before, CanvasDrawer::kReadyTextsPerFrame) << "a few a frame";
    for (float y : {650.0f, 550.0f, 350.0f})
        EXPECT_TRUE(Near(AtCanvas(first, {300, y}), AtCanvas(without, {300, y}), 2)) << "hidden rows draw nothing";
    for (int frame = 0; frame < 3; ++frame) renderer->Render();
    EXPECT_EQ(texts.Renders() - before, kHidden);
    BringIntoSight(rows);
    host.Step();
    renderer->Render();
    EXPECT_EQ(texts.Renders() - before, kHidden) << "nothing made in the frame they came into sight";
}

// Pictures likewise (a card's cover): each hidden one is rasterised ahead, at the size it will
// be drawn, a few a frame; in sight it draws with no picture made on its frame.
TEST_P(SdlRenderBackendTest, PicturesOutOfSightUnderAMaskAreMadeAheadAFewAFrame) {
    TextureCache& textures = renderer->Backend().Textures();
    const FrameImage without = renderer->Render();
    const int before = textures.Made();
    constexpr int kHidden = 7;
    const std::vector<RectTransform*> rows = HiddenRows(kHidden);
    for (int i = 0; i < kHidden; ++i) {
        const std::string path = "Art/cover-" + std::to_string(i) + ".svg";
        art.Write(path, kGem);
        rows[static_cast<size_t>(i)]->GetGameObject().AddComponent<Image>().SetSprite(MakeSprite(path, {64, 64}));
    }
    host.Step();
    const FrameImage first = renderer->Render();
    EXPECT_EQ(textures.Made() - before, CanvasDrawer::kReadyImagesPerFrame) << "a few a frame";
    for (float y : {650.0f, 550.0f, 350.0f})
        EXPECT_TRUE(Near(AtCanvas(first, {300, y}), AtCanvas(without, {300, y}), 2)) << "hidden rows draw nothing";
    for (int frame = 0; frame < 3; ++frame) renderer->Render();
    EXPECT_EQ(textures.Made() - before, kHidden) << "all made, and each once";
    BringIntoSight(rows);
    host.Step();
    const FrameImage shown = renderer->Render();
    EXPECT_EQ(textures.Made() - before, kHidden) << "nothing made in the frame they came into sight";
    for (float y : {950.0f, 850.0f, 750.0f}) EXPECT_TRUE(Near(AtCanvas(shown, {300, y}), {255, 0, 255, 255}, 4));
}

TEST_P(SdlRenderBackendTest, WithoutAMainCameraOnlyTheCanvasIsDrawnOnTheDefaultBackground) {
    camera->GetGameObject().SetTag("Untagged");
    FrameImage image = renderer->Render();
    EXPECT_TRUE(Near(AtWorld(image, {0, 0, 7.5f}), ToRgba8(SdlRenderBackend::kDefaultBackground), 1));
    EXPECT_TRUE(Near(AtCanvas(image, {300, 240}), {255, 128, 0, 255}, 4));
    EXPECT_EQ(renderer->Backend().LastFrame().worldItems, 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlRenderBackendTest,
                         ::testing::Values(OffscreenRenderer::Kind::Accelerated, OffscreenRenderer::Kind::Software),
                         [](const ::testing::TestParamInfo<OffscreenRenderer::Kind>& param) {
                             return param.param == OffscreenRenderer::Kind::Accelerated ? "Accelerated" : "Software";
                         });

TEST(TextureCacheBucket, RoundsUpToTheNextSizeStepWithinTheLimits) {
    struct Case {
        float pixels;
        int bucket;
    };
    for (Case c : {Case{0, 16}, Case{10, 16}, Case{16, 16}, Case{16.5f, 24}, Case{100, 128}, Case{129, 192},
                   Case{2048, 2048}, Case{9000, 2048}})
        EXPECT_EQ(TextureCache::Bucket(c.pixels), c.bucket) << c.pixels;
}

} // namespace
} // namespace engine::test
