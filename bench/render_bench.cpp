// An offscreen 1080×1920 frame of a busy level: the scrolling road, 300 arrows in four lanes
// (each one quad of its composed look: glow, body and outline), and a UI canvas with a filled
// bar, a sliced button and labels with an inline sprite. Each iteration moves the arrows and
// scrolls the road, draws the frame and waits for the renderer to finish it (one pixel read
// back). Reports time per frame and heap allocations per steady frame. Targets on Mesa
// llvmpipe (SDL_VIDEODRIVER=offscreen): at most 4 ms per frame (1.5 ms of it on the main
// thread), 0 allocations.
#include "support/AllocationCounter.h"

#include "engine/platform/HeadlessHost.h"
#include "engine/platform/OffscreenRenderer.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kArrows = 300;
constexpr float kFar = 60;         // arrows fly from here to the hero's line at z = 0
constexpr float kLookSize = 1.6f;  // world units across an arrow's look (its glow)
constexpr float kLookPixels = 256; // sprite pixels across it

struct Level {
    explicit Level(HeadlessHost& host) : scene(host.GetScene()) {
        GameObject& cameraObject = scene.CreateObject("Camera");
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.GetTransform().SetPosition({0, 4, -7});
        cameraObject.GetTransform().SetEulerAngles({22, 0, 0});
        cameraObject.AddComponent<Camera>().SetBackgroundColor({0.07f, 0.05f, 0.14f});

        GameObject& roadObject = scene.CreateObject("Road");
        roadObject.GetTransform().SetPosition({0, 0, 30});
        roadObject.GetTransform().SetEulerAngles({90, 0, 0});
        roadObject.GetTransform().SetLocalScale({4.4f, 80, 1});
        auto roadMaterial = std::make_shared<Material>("Road", Color::White(), "Art/road.svg");
        roadMaterial->SetMainTextureScale({1, 10});
        road = &roadObject.AddComponent<BodyRenderer>(BodyShape::Quad, roadMaterial);

        // Every third arrow is the opponent's: its dark body in a red saw-toothed outline on
        // a spiked red glow. A look is composed once per lane and kind, as the game does.
        const Color laneColors[4] = {{0.9f, 0.2f, 0.8f}, {0.2f, 0.8f, 1}, {0.3f, 1, 0.3f}, {1, 0.3f, 0.2f}};
        SpriteRef looks[2][4];
        for (int lane = 0; lane < 4; ++lane) {
            looks[0][lane] = Look(lane, laneColors[lane], false);
            looks[1][lane] = Look(lane, {0.3f, 0.08f, 0.12f}, true);
        }
        for (int i = 0; i < kArrows; ++i) {
            const int lane = i % 4;
            GameObject& arrow = scene.CreateObject("Arrow");
            arrow.GetTransform().SetPosition({static_cast<float>(lane) * 1.1f - 1.65f, 0.6f, 0});
            arrow.AddComponent<SpriteRenderer>(looks[i % 3 == 2][lane]).SetPixelsPerUnit(kLookPixels / kLookSize);
            arrows.push_back(&arrow.GetTransform());
        }

        canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
        Image& barBack = MakeRect("BarBack", {90, 1700, 900, 60}).AddComponent<Image>();
        barBack.SetSprite(MakeSprite("Art/bar-back.svg", {900, 60}));
        Image& bar = MakeRect("Bar", {90, 1700, 900, 60}).AddComponent<Image>();
        bar.SetSprite(MakeSprite("Art/bar-fill.svg", {900, 60}));
        bar.SetType(ImageType::Filled);
        bar.SetFillAmount(0.6f);
        Image& button = MakeRect("Pause", {880, 1780, 160, 110}).AddComponent<Image>();
        button.SetSprite(MakeSprite("Art/button.svg", {256, 128}, {40, 40, 40, 40}));
        button.SetType(ImageType::Sliced);
        Text& score = MakeRect("Score", {90, 1780, 700, 110}).AddComponent<Text>();
        score.SetText("12 840");
        score.SetFontSize(90);
        score.SetAlignment(TextAlignment::MiddleLeft);
        Text& diamonds = MakeRect("Diamonds", {90, 1580, 500, 90}).AddComponent<Text>();
        diamonds.SetText("+30<sprite=0>");
        diamonds.SetFontSize(70);
        diamonds.SetSpriteSet({MakeSprite("Art/diamond.svg", {128, 128})});
    }

    // An arrow about 0.9 units long pointing its lane's way on an upright glow of 1.6.
    static SpriteRef Look(int lane, Color color, bool opponent) {
        constexpr float arrowShare = 0.944f * 256 / 214 / kLookSize; // the outlined arrow spans 214 of 256 pixels
        const Color glowTint = opponent ? Color::White().WithAlpha(0.75f) : color.WithAlpha(0.75f);
        return MakeComposedSprite("Bench/arrow-" + std::to_string(lane) + (opponent ? "-opponent" : "-player"),
                                  kLookPixels,
                                  {{opponent ? "Art/glow-opponent.svg" : "Art/glow-lane.svg", glowTint, 1, 0},
                                   {"Art/arrow-body.svg", color, arrowShare, lane},
                                   {opponent ? "Art/arrow-outline-opponent.svg" : "Art/arrow-outline-player.svg",
                                    Color::White(), arrowShare, lane}});
    }

    GameObject& MakeRect(std::string name, Rect rect) {
        GameObject& object = scene.CreateObject(std::move(name), &canvas->GetTransform());
        auto& rectTransform = object.AddComponent<RectTransform>();
        rectTransform.SetAnchors({0, 0}, {0, 0});
        rectTransform.SetPivot({0, 0});
        rectTransform.SetSizeDelta(rect.Size());
        rectTransform.SetAnchoredPosition(rect.Min());
        return object;
    }

    // Frame k of the flight: every arrow at its own point of the approach, all moving on.
    void Pose(int frame) {
        constexpr float spacing = kFar / (kArrows / 4); // between arrows of one lane
        constexpr float step = 0.05f;                   // units per frame
        for (int i = 0; i < kArrows; ++i) {
            const float start = static_cast<float>(i / 4) * spacing + static_cast<float>(i % 4) * spacing / 4;
            float z = std::fmod(start - static_cast<float>(frame) * step, kFar);
            if (z < 0) z += kFar;
            Transform& arrow = *arrows[static_cast<size_t>(i)];
            const Vector3 p = arrow.Position();
            arrow.SetPosition({p.x, p.y, z});
        }
        road->GetMaterial().SetMainTextureOffset({0, static_cast<float>(frame) * 0.01f});
    }

    Scene& scene;
    BodyRenderer* road = nullptr;
    Canvas* canvas = nullptr;
    std::vector<Transform*> arrows;
};

void BM_RenderLevelFrame(benchmark::State& state) {
    HeadlessHost host(HeadlessHost::Options{.screenSize = {1080, 1920}});
    Level level(host);
    host.Step(); // components enable and list themselves
    OffscreenRenderer renderer({.width = 1080, .height = 1920});
    if (!renderer.IsOpen()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    state.SetLabel(renderer.Name());
    // Warm up over a whole flight cycle: every image reaches every size bucket it is drawn at.
    for (int frame = 0; frame < 160; ++frame) {
        level.Pose(frame);
        renderer.Draw();
    }

    long long allocationsBefore = bench::Allocations();
    int frame = 0;
    for (auto _ : state) {
        level.Pose(frame++);
        renderer.Draw();
    }
    long long allocations = bench::Allocations() - allocationsBefore;
    const auto& stats = renderer.Backend().LastFrame();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / frame);
    state.counters["draw calls"] = stats.drawCalls;
    state.counters["world items"] = stats.worldItems;
    if (allocations != 0) state.SkipWithError("steady frames allocated");
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

BENCHMARK_MAIN();
