// Every stage a level can stand on — the default look and every pack's, each bare and with each
// custom stage a song downloads — keeps clear of the play screen: no picture of the booth, its
// lights, the opponent or a custom stage's props reaches behind the song's name, the time,
// the difficulty, the pause button, the progress bar and its icons, or the score.
#include "game/catalogue/LevelManager.h"
#include "game/gameplay/StageLook.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"

#include "engine/assets/JsonPrefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kRemote = fs::path(BEATROAD_FIXTURES_DIR) / ".." / ".." / "content" / "remote" / "CustomLevel";
constexpr engine::Vector2 kScreen{1080, 1920};
// The play screen's parts that show the level's state; every one must stay clear of the stage.
const char* const kHud[] = {"Song",     "Difficulty", "Time",       "Score",    "PauseButton",
                            "EnemyBar", "PlayerBar",  "PlayerIcon", "EnemyIcon"};
// The objects a stage is made of, and whose pictures must keep clear (by name, with everything
// under them): the booth and its lights, the opponent, a custom stage's tree.
const char* const kStageRoots[] = {"Stage prop", "Opponent"};

// A convex outline on the screen, pixels, y down: a sprite's projected corners, or a HUD rectangle.
using Outline = std::array<engine::Vector2, 4>;

std::string Describe(const Outline& o) {
    std::string text;
    for (const engine::Vector2& p : o) text += fmt::format("({:.0f}, {:.0f})", p.x, p.y);
    return text;
}

// Two convex outlines overlap unless an edge of one separates them (the separating axis test).
bool Overlap(const Outline& a, const Outline& b) {
    auto separated = [](const Outline& edges, const Outline& other) {
        for (size_t i = 0; i < edges.size(); ++i) {
            const engine::Vector2 from = edges[i], to = edges[(i + 1) % edges.size()];
            const engine::Vector2 normal{to.y - from.y, from.x - to.x};
            float minA = 1e30f, maxA = -1e30f, minB = 1e30f, maxB = -1e30f;
            for (const engine::Vector2& p : edges) {
                const float d = normal.x * p.x + normal.y * p.y;
                minA = std::min(minA, d), maxA = std::max(maxA, d);
            }
            for (const engine::Vector2& p : other) {
                const float d = normal.x * p.x + normal.y * p.y;
                minB = std::min(minB, d), maxB = std::max(maxB, d);
            }
            if (maxA <= minB || maxB <= minA) return true;
        }
        return false;
    };
    return !separated(a, b) && !separated(b, a);
}

// Where a sprite stands on the screen: its four corners projected, in order round the quad.
std::optional<Outline> ScreenOutline(const engine::SpriteRenderer& sprite, const engine::CameraProjection& camera) {
    const engine::Vector2 size = sprite.LocalSize();
    if (size.x <= 0 || !sprite.GetGameObject().ActiveInHierarchy() || sprite.GetColor().a <= 0.01f) return std::nullopt;
    Outline outline;
    const std::array<engine::Vector2, 4> corners = {{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    for (size_t i = 0; i < corners.size(); ++i) {
        const engine::Vector3 screen = camera.WorldToScreen(
            sprite.GetTransform().TransformPoint({corners[i].x * size.x, corners[i].y * size.y, 0}));
        if (!camera.IsVisibleDepth(screen.z)) return std::nullopt;
        outline[i] = {screen.x, screen.y};
    }
    return outline;
}

void CollectSprites(engine::Transform& under, std::vector<engine::SpriteRenderer*>& sprites) {
    if (auto* sprite = under.GetGameObject().GetComponent<engine::SpriteRenderer>()) sprites.push_back(sprite);
    for (engine::Transform* child : under.Children()) CollectSprites(*child, sprites);
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every place the stage reaches into the HUD, as lines for a failure message.
std::vector<std::string> Overlaps(const std::string& nameMod, const std::string& customStage) {
    engine::HeadlessHost host({.screenSize = kScreen});
    engine::LogCapture log; // a custom stage's opponent that is not in a level says so
    DataManager::SetTutorial(true);
    GameScenes::Register(host.GetEngine());
    std::optional<Song> song = Song::Load(nameMod.empty() ? "Song/tutorial" : "Song/sunny-sidewalk");
    if (!song) return {"no song to play"};
    LevelManager::Instance().ForcePlay(std::make_shared<Song>(*song), nameMod);
    host.Step(3);
    engine::Scene& scene = host.GetScene();
    std::vector<engine::SpriteRenderer*> sprites;
    for (const char* name : kStageRoots)
        if (engine::GameObject* root = scene.FindObject(name)) CollectSprites(root->GetTransform(), sprites);
    if (!customStage.empty()) {
        const engine::JsonPrefab::Loaded stage = engine::JsonPrefab::Parse(
            ReadText(kRemote / (customStage + ".json")), customStage, engine::JsonPrefab::UnknownComponents::LeaveOut);
        if (!stage.Ok()) return {customStage + " does not load: " + stage.error};
        CollectSprites(engine::Instantiate(*stage.prefab).GetTransform(), sprites);
        host.Step(2);
    }
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {"no camera"};
    const engine::CameraProjection projection = camera->Projection(kScreen);
    std::vector<std::string> found;
    for (const char* part : kHud) {
        engine::GameObject* hud = scene.FindObject(part);
        if (!hud) {
            found.push_back(std::string("no ") + part + " on the play screen");
            continue;
        }
        const engine::Rect rect = hud->GetComponent<engine::RectTransform>()->CanvasRect();
        const float top = kScreen.y - rect.y - rect.height, bottom = kScreen.y - rect.y;
        const Outline hudBox = {
            {{rect.x, top}, {rect.x + rect.width, top}, {rect.x + rect.width, bottom}, {rect.x, bottom}}};
        for (engine::SpriteRenderer* sprite : sprites) {
            std::optional<Outline> outline = ScreenOutline(*sprite, projection);
            if (outline && Overlap(*outline, hudBox))
                found.push_back(fmt::format("{} {} behind {} {}", sprite->GetGameObject().Name(), Describe(*outline),
                                            part, Describe(hudBox)));
        }
    }
    return found;
}

std::vector<std::string> Looks() {
    std::vector<std::string> looks = {""};
    const std::optional<nlohmann::json> data = engine::Resources::LoadJson(StageLook::ResourcePath);
    if (data && data->contains("mods"))
        for (const auto& [name, look] : (*data)["mods"].items()) looks.push_back(name);
    return looks;
}

TEST(StageLayoutTest, NoStageReachesBehindTheHud) {
    std::vector<std::string> stages = {""};
    for (const auto& entry : fs::directory_iterator(kRemote)) stages.push_back(entry.path().stem().string());
    const std::vector<std::string> looks = Looks();
    ASSERT_GT(looks.size(), 1u);
    for (const std::string& look : looks)
        for (const std::string& stage : stages)
            for (const std::string& overlap : Overlaps(look, stage))
                ADD_FAILURE() << "look \"" << look << "\", stage \"" << stage << "\": " << overlap;
}

} // namespace
} // namespace game
