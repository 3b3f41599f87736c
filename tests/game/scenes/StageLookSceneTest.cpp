// The look of a level's stage as the "Gameplay" scene builds it from the real catalogue: the
// mod the song was started from decides the backdrop, the sky, the road's tint and the stage
// lights; songs that bring their own stage keep the default look.
#include "game/catalogue/LevelManager.h"
#include "game/catalogue/SongTable.h"
#include "game/gameplay/Buc.h"
#include "game/gameplay/RandomBackground.h"
#include "game/gameplay/Road.h"
#include "game/gameplay/StageLook.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace game {
namespace {

// What a player sees of the stage's look, read from the built level scene.
struct StageSeen {
    std::vector<std::string> backdrops; // the pictures the backdrop is drawn from
    std::string backdropShown;          // the one it shows
    engine::Color sky;
    engine::Color road;
    std::array<engine::Color, 2> lights; // the booth's sparks, left and right
    std::vector<engine::Color> beams;    // one per beam drawn
    std::string booth;                   // the booth's picture
    std::string opponent;                // the picture of the opponent's head

    bool operator==(const StageSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const engine::Color& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

std::ostream& operator<<(std::ostream& out, const StageSeen& seen) {
    out << "backdrop " << seen.backdropShown << " of " << seen.backdrops.size() << ", sky " << seen.sky << ", road "
        << seen.road << ", lights " << seen.lights[0] << " " << seen.lights[1] << ", beams";
    for (const engine::Color& beam : seen.beams) out << " " << beam;
    return out << ", booth " << seen.booth << ", opponent " << seen.opponent;
}

void CollectBeams(engine::Transform& under, std::vector<engine::Color>& beams) {
    for (engine::Transform* child : under.Children()) {
        engine::GameObject& object = child->GetGameObject();
        if (object.Name() == "Beam")
            if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) beams.push_back(sprite->GetColor());
        CollectBeams(*child, beams);
    }
}

engine::Transform* FindUnder(engine::Transform& root, const std::string& name) {
    if (root.GetGameObject().Name() == name) return &root;
    for (engine::Transform* child : root.Children())
        if (engine::Transform* found = FindUnder(*child, name)) return found;
    return nullptr;
}

// The picture of the part `part` of the level's object `root` (the first picture under it).
std::string PictureOf(engine::Scene& scene, const char* root, const char* part) {
    engine::GameObject* object = scene.FindObject(root);
    engine::Transform* under = object ? FindUnder(object->GetTransform(), part) : nullptr;
    const engine::SpriteRenderer* sprite =
        under ? under->GetGameObject().GetComponentInChildren<engine::SpriteRenderer>() : nullptr;
    return sprite && sprite->GetSprite() ? sprite->GetSprite()->path : "";
}

// Opens the level of a song of the catalogue as the level navigation does, started from the
// mod `nameMod` (empty: none), and reads its stage after the first frames.
StageSeen LevelStage(const std::string& songPath, const std::string& nameMod) {
    engine::HeadlessHost host;
    engine::LogCapture log; // remote songs are not downloaded here: they say so; their stage is built all the same
    DataManager::SetTutorial(true);
    GameScenes::Register(host.GetEngine());
    std::optional<Song> song = Song::Load(songPath);
    EXPECT_TRUE(song) << songPath;
    if (!song) return {};
    LevelManager::Instance().ForcePlay(std::make_shared<Song>(*song), nameMod);
    host.Step(3); // built at the end of the first frame; the backdrop picks its picture when it starts
    engine::Scene& scene = host.GetScene();

    StageSeen seen;
    auto* backdrop = scene.FindObjectOfType<RandomBackground>();
    auto* road = scene.FindObjectOfType<Road>();
    auto* buc = scene.FindObjectOfType<Buc>();
    engine::Camera* camera = engine::Camera::Main();
    EXPECT_TRUE(backdrop && road && buc && camera) << songPath;
    if (!backdrop || !road || !buc || !camera) return {};
    seen.backdrops = backdrop->texture;
    const engine::SpriteRef& picture = backdrop->GetComponent<engine::SpriteRenderer>()->GetSprite();
    seen.backdropShown = picture ? picture->path : "";
    seen.sky = camera->BackgroundColor();
    seen.road = road->GetComponent<engine::BodyRenderer>()->SharedMaterial()->GetColor();
    EXPECT_EQ(buc->allParticle.size(), 2u);
    for (size_t side = 0; side < 2 && side < buc->allParticle.size(); ++side)
        seen.lights[side] = buc->allParticle[side]->StartColor();
    CollectBeams(buc->GetTransform(), seen.beams);
    seen.booth = PictureOf(scene, "Stage prop", "Booth");
    seen.opponent = PictureOf(scene, "Opponent", "Head");
    return seen;
}

// Starter Beats songs are built in; Midnight Arcade is a Neon Nights song without a stage of
// its own; Laser Lagoon, also of Neon Nights, brings its own.
constexpr const char* kSunny = "Song/sunny-sidewalk";
constexpr const char* kPaperRockets = "Song/paper-rockets";
constexpr const char* kMidnightArcade = "Song/midnight-arcade";
constexpr const char* kLaserLagoon = "Song/laser-lagoon";

TEST(StageLookSceneTest, SongsOfOneModShareTheirStageAndSongsOfTwoModsDoNot) {
    const StageSeen sunny = LevelStage(kSunny, "Starter Beats");
    const StageSeen rockets = LevelStage(kPaperRockets, "Starter Beats");
    const StageSeen arcade = LevelStage(kMidnightArcade, "Neon Nights");
    EXPECT_EQ(sunny, rockets);

    ASSERT_EQ(sunny.backdrops.size(), 1u) << sunny;
    EXPECT_EQ(sunny.backdropShown, std::string(RandomBackground::Folder) + sunny.backdrops[0] + ".svg");
    EXPECT_NE(sunny.backdropShown, arcade.backdropShown);
    EXPECT_NE(sunny.sky, arcade.sky);
    EXPECT_NE(sunny.road, arcade.road);
    EXPECT_NE(sunny.lights, arcade.lights);
    ASSERT_EQ(sunny.beams.size(), 2u) << "both stage lights shine";
    ASSERT_EQ(arcade.beams.size(), 2u);
    EXPECT_NE(sunny.beams, arcade.beams);
}

TEST(StageLookSceneTest, TheModTheSongWasStartedFromDecidesNotTheSongAlone) {
    // Any song can stand in "New Hot"; played from there it has that mod's stage.
    EXPECT_NE(LevelStage(kSunny, "New Hot"), LevelStage(kSunny, "Starter Beats"));
}

TEST(StageLookSceneTest, AStartWithoutAModUsesTheFirstModThatListsTheSong) {
    EXPECT_EQ(LevelStage(kSunny, ""), LevelStage(kSunny, "Starter Beats"));
    EXPECT_EQ(LevelStage(kMidnightArcade, ""), LevelStage(kMidnightArcade, "Neon Nights"));
}

TEST(StageLookSceneTest, ASongWithItsOwnStageStandsItInItsModsLook) {
    // Laser Lagoon brings its own props; the sky, road, lights, booth and opponent are its mod's.
    EXPECT_EQ(LevelStage(kLaserLagoon, "Neon Nights"), LevelStage(kMidnightArcade, "Neon Nights"));
    EXPECT_EQ(LevelStage(kLaserLagoon, "New Hot"), LevelStage(kSunny, "New Hot"));
}

TEST(StageLookSceneTest, EveryPackHasItsOwnOpponentAndBooth) {
    std::optional<SongTable> table = SongTable::Load(SongTable::ResourcePath);
    ASSERT_TRUE(table);
    std::vector<StageSeen> packs;
    for (const SongTable::Mod& mod : table->mod) {
        const StageSeen seen = LevelStage(kSunny, mod.nameMod);
        EXPECT_FALSE(seen.booth.empty() || seen.opponent.empty()) << mod.nameMod;
        for (const StageSeen& other : packs) {
            EXPECT_NE(seen.opponent, other.opponent) << mod.nameMod << ": " << seen;
            EXPECT_NE(seen.booth, other.booth) << mod.nameMod << ": " << seen;
        }
        packs.push_back(seen);
    }
    EXPECT_GE(packs.size(), 6u);
}

} // namespace
} // namespace game
