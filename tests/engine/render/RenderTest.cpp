/*
 * Exercises renderers, their materials, the registry that lists them and the camera's projection
 * by asking for values, with no picture compared. Each test builds its own RenderFixture, whose
 * host supplies a scene and whose RenderWorld collects the renderers attached to that scene's
 * objects. Changes go in through components and game objects, and the results come back through
 * the drawn material or colour, the renderer list or projected points. Destruction and tweens show
 * their effect only after the host has been stepped.
 */
#include "engine/platform/HeadlessHost.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::test {
namespace {

// A headless run with the world renderer's registry installed.
struct RenderFixture {
    // Members are built in this order and destroyed in reverse, so the host is there first and
    // goes last.
    HeadlessHost host;
    RenderWorld renders;
    // Must stay below the registry it refers to, so that the scope ends before the registry is
    // destroyed.
    ServiceScope<RenderWorld> rendersScope{renders};

    GameObject& Make(std::string name) { return host.GetScene().CreateObject(std::move(name)); }

    bool Listed(const Renderer& renderer) const {
        // One result is kept for both ends of the search, because two separate calls could return
        // two different containers. Renderers are matched by address, not by content.
        auto list = renders.Renderers();
        return std::find(list.begin(), list.end(), &renderer) != list.end();
    }
};

TEST(Material, OwnMaterialOfOneRendererLeavesTheSharedOneAndTheOthersAlone) {
    RenderFixture f;
    auto shared = std::make_shared<Material>("ArrowBody", Color::White(), "Textures/arrow.svg");
    auto& first = f.Make("Arrow1").AddComponent<BodyRenderer>(BodyShape::Arrow, shared);
    auto& second = f.Make("Arrow2").AddComponent<BodyRenderer>(BodyShape::Arrow, shared);

    // The first GetMaterial() gives this renderer a copy of the shared material, so the colour and
    // offset set here land in the copy. DrawnMaterial() prefers that copy and falls back to the
    // shared material.
    first.GetMaterial().SetColor(Color::Red());
    first.GetMaterial().SetMainTextureOffset({0, 0.25f});

    EXPECT_EQ(first.DrawnMaterial().GetColor(), Color::Red());
    EXPECT_EQ(first.DrawnMaterial().MainTextureOffset(), Vector2(0, 0.25f));
    EXPECT_EQ(first.DrawnMaterial().MainTexture(), "Textures/arrow.svg"); // copied from the shared one
    EXPECT_EQ(second.DrawnMaterial().GetColor(), Color::White());
    EXPECT_EQ(second.DrawnMaterial().MainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(shared->GetColor(), Color::White());
    // The own copy is made once and kept.
    EXPECT_EQ(&first.GetMaterial(), &first.GetMaterial());
    EXPECT_EQ(&first.DrawnMaterial(), &first.GetMaterial());
}

TEST(Material, ChangingTheSharedMaterialReachesRenderersWithoutAnOwnCopy) {
    RenderFixture f;
    auto shared = std::make_shared<Material>("Road");
    auto& plain = f.Make("A").AddComponent<BodyRenderer>(BodyShape::Quad, shared);
    auto& own = f.Make("B").AddComponent<BodyRenderer>(BodyShape::Quad, shared);
    // The result is unused on purpose: the call alone makes the copy, while the shared material is
    // still white. That is why this renderer still draws white after the shared one turns black.
    own.GetMaterial();

    shared->SetColor(Color::Black());

    EXPECT_EQ(plain.DrawnMaterial().GetColor(), Color::Black());
    EXPECT_EQ(own.DrawnMaterial().GetColor(), Color::White());
    // A new shared material drops the own copy.
    own.SetSharedMaterial(shared);
    EXPECT_FALSE(own.HasOwnMaterial());
    EXPECT_EQ(own.DrawnMaterial().GetColor(), Color::Black());
}

// DrawnMaterial() has to work before any material was given or GetMaterial() was called, and it
// reads as white then.
TEST(Material, RendererWithoutMaterialGetsADefaultOwnCopy) {
    RenderFixture f;
    auto& body = f.Make("Box").AddComponent<BodyRenderer>();
    EXPECT_EQ(body.DrawnMaterial().GetColor(), Color::White());
    body.GetMaterial().SetColor(Color::Red());
    EXPECT_EQ(body.DrawnMaterial().GetColor(), Color::Red());
}

TEST(SpriteRenderer, DrawnColourIsTheSpriteColourTintedByItsMaterial) {
    RenderFixture f;
    auto& glow = f.Make("Glow").AddComponent<SpriteRenderer>(MakeSprite("Sprites/glow.svg", {64, 64}));
    glow.SetColor(Color(1, 1, 1, 0.5f));
    glow.GetMaterial().SetColor(Color(0, 1, 0.5f, 1)); // tinted like the arrow's other parts
    // Channels are multiplied one by one: (1, 1, 1, 0.5) times (0, 1, 0.5, 1) gives (0, 1, 0.5,
    // 0.5).
    EXPECT_EQ(glow.DrawnColor(), Color(0, 1, 0.5f, 0.5f));
}

TEST(RenderWorld, ListsRenderersOnlyWhileEnabledOnActiveObjects) {
    RenderFixture f;
    GameObject& arrow = f.Make("Arrow");
    auto& body = arrow.AddComponent<BodyRenderer>(BodyShape::Arrow);
    auto& glow = arrow.AddComponent<SpriteRenderer>();
    EXPECT_TRUE(f.Listed(body));
    EXPECT_TRUE(f.Listed(glow));

    arrow.SetActive(false); // back in the pool
    EXPECT_FALSE(f.Listed(body));
    EXPECT_FALSE(f.Listed(glow));

    arrow.SetActive(true);
    // Reactivating the object lists both renderers again, and disabling one component then takes
    // out that one alone.
    glow.SetEnabled(false);
    EXPECT_TRUE(f.Listed(body));
    EXPECT_FALSE(f.Listed(glow));

    // The references to both renderers must not be used after this, so the check is that the whole
    // list is empty.
    f.host.GetScene().Destroy(arrow);
    f.host.Step();
    EXPECT_TRUE(f.renders.Renderers().empty());
}

struct ProjectionCase {
    const char* what;
    Vector3 cameraPosition;
    Vector3 cameraEuler; // degrees
    Vector3 world;
    Vector3 expectedScreen; // pixels (y down) and depth
};

// A 60-degree camera on a 1080 x 1920 screen: at depth d the screen is 2 d tan(30) tall.
const float kHalfHeightAt10 = 10 * std::tan(30.0f * 3.14159265f / 180); // 5.7735
// The half height scaled by the aspect ratio: 5.7735 × 0.5625 = 3.2476 units.
const float kHalfWidthAt10 = kHalfHeightAt10 * 1080.0f / 1920.0f;

// Worked case: at depth 20 the half width is 6.4952, so x = -3.2476 lies halfway to the left edge,
// at pixel 540 - 270 = 270. In the last two rows a 90-degree yaw turns the view from +z to +x,
// which puts +z on the left edge.
const ProjectionCase kProjections[] = {
    {"straight ahead", {0, 2, -10}, {}, {0, 2, 0}, {540, 960, 10}},
    {"top edge", {0, 2, -10}, {}, {0, 2 + kHalfHeightAt10, 0}, {540, 0, 10}},
    {"bottom edge", {0, 2, -10}, {}, {0, 2 - kHalfHeightAt10, 0}, {540, 1920, 10}},
    {"right edge", {0, 2, -10}, {}, {kHalfWidthAt10, 2, 0}, {1080, 960, 10}},
    {"halfway left at twice the depth", {0, 2, -10}, {}, {-kHalfWidthAt10, 2, 10}, {270, 960, 20}},
    {"camera turned to look along +x", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {540, 960, 10}},
    {"camera turned: +z is on its left", {0, 0, 0}, {0, 90, 0}, {10, 0, kHalfWidthAt10}, {0, 960, 10}},
};

TEST(Camera, ProjectsWorldPointsToScreenPixels) {
    RenderFixture f;
    Camera& camera = f.Make("Main Camera").AddComponent<Camera>();
    for (const ProjectionCase& c : kProjections) {
        // One camera serves the whole table, so position and angles are both set for each row;
        // otherwise a turn would carry over into the next one.
        camera.GetTransform().SetPosition(c.cameraPosition);
        camera.GetTransform().SetEulerAngles(c.cameraEuler);
        Vector3 screen = camera.WorldToScreenPoint(c.world, {1080, 1920});
        EXPECT_NEAR(screen.x, c.expectedScreen.x, 0.05f) << c.what;
        EXPECT_NEAR(screen.y, c.expectedScreen.y, 0.05f) << c.what;
        EXPECT_NEAR(screen.z, c.expectedScreen.z, 1e-4f) << c.what;
        // The depth in screen.z is what makes the way back possible, as a pixel alone only fixes a
        // ray.
        Vector3 back = camera.ScreenToWorldPoint(screen, {1080, 1920});
        EXPECT_NEAR((back - c.world).Magnitude(), 0, 1e-3f) << c.what;
    }
}

TEST(Camera, PointBehindTheCameraHasNegativeDepthAndIsNotVisible) {
    RenderFixture f;
    Camera& camera = f.Make("Main Camera").AddComponent<Camera>();
    CameraProjection projection = camera.Projection({1080, 1920});
    Vector3 behind = projection.WorldToScreen({0, 0, -5});
    EXPECT_LT(behind.z, 0);
    EXPECT_FALSE(projection.IsVisibleDepth(behind.z));
    EXPECT_TRUE(projection.IsVisibleDepth(projection.WorldToScreen({0, 0, 5}).z));
    // One world unit at depth 10 covers 1920 / (2 × 5.7735) pixels.
    EXPECT_NEAR(projection.PixelsPerUnitAt(10), 1920 / (2 * kHalfHeightAt10), 0.01f);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    RenderFixture f;
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject& ui = f.Make("UI Camera");
    ui.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr); // not tagged

    GameObject& first = f.Make("Main Camera");
    first.SetTag("MainCamera");
    Camera& main = first.AddComponent<Camera>();
    GameObject& second = f.Make("Spare Camera");
    second.SetTag("MainCamera");
    Camera& spare = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &main);

    first.SetActive(false);
    EXPECT_EQ(Camera::Main(), &spare);
    first.SetActive(true);
    // Reactivation puts the camera at the end of the listing, so the first one does not regain its
    // place while the spare stays enabled.
    EXPECT_EQ(Camera::Main(), &spare); // enabled later, listed after
}

TEST(SpriteRenderer, FadeTweenDrivesAlphaWithinZeroToOne) {
    RenderFixture f;
    auto sprite = MakeSprite("Sprites/perfect.svg", {256, 128});
    auto& praise = f.Make("Praise").AddComponent<SpriteRenderer>(sprite);
    praise.SetColor(Color::White());
    // 256 pixels become 2.56 units, which is 100 pixels to a unit.
    EXPECT_NEAR(praise.LocalSize().x, 2.56f, 1e-6f);
    EXPECT_NEAR(praise.LocalSize().y, 1.28f, 1e-6f);

    Tweens().Fade(praise, 0, 0.5f).SetEase(Ease::Linear);
    f.host.Step(15); // 0.25 s
    // A linear fade from 1 to 0 over 30 frames moves alpha by about 0.033 a frame, so the
    // tolerance of 0.02 would catch a tween that is one frame off.
    EXPECT_NEAR(praise.GetColor().a, 0.5f, 0.02f);
    EXPECT_EQ(praise.GetColor().r, 1.0f); // only alpha moves
    // 45 frames in all, well past the 30 the fade lasts, so alpha must have settled on exactly 0.
    f.host.Step(30);
    EXPECT_EQ(praise.GetColor().a, 0.0f);

    praise.SetFadeValue(1.4f); // an out-back overshoot
    EXPECT_EQ(praise.FadeValue(), 1.0f);
    praise.SetFadeValue(-0.2f);
    EXPECT_EQ(praise.FadeValue(), 0.0f);
}

} // namespace
} // namespace engine::test
