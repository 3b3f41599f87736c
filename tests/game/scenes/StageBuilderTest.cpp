/*
 * Builds the real stage inside a headless host and checks it from outside, with no window. The
 * tests look at it in three ways: they inspect the objects StageBuilder returns, project world
 * points through the stage camera into viewport coordinates, and play short charts or queue input
 * while stepping the host. Scores and losses are read from the fake level, positions from the
 * hero's transform. Tests that cover several cases build a new stage for each case or window size.
 * In the timing checks a frame is a sixtieth of a second, and frames pass only when a test steps
 * the host.
 */
#include "game/scenes/StageBuilder.h"

#include "../gameplay/StageFixture.h"

#include "game/gameplay/ArrowEx.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/Buc.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/FloatText.h"
#include "game/gameplay/Road.h"
#include "game/gameplay/StageLook.h"
#include "game/progress/CharacterModel.h"
#include "game/progress/ModelInfo.h"

#include "engine/assets/JsonPrefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/pool/Pool.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace game::test {
namespace {

// A level in the headless host on the stage StageBuilder builds, with a stand-in controller.
struct BuiltStage {
    // Declared first, so it is constructed before the members below and destroyed after them.
    engine::HeadlessHost host;
    // Not owned here: the scene holds the component. Tests read its scores and losses counters to
    // learn what the arrows did.
    FakeLevel* level = nullptr;
    Stage stage;

    explicit BuiltStage(engine::Vector2 screen = {1080, 1920})
        : host(engine::HeadlessHost::Options{.screenSize = screen}) {
        DataManager::SetTutorial(true);
        engine::Scene& scene = host.GetScene();
        // Lives until the constructor ends, so the level and everything Build creates fall into
        // the same batch.
        engine::Scene::AwakeBatch batch(scene);
        level = &scene.CreateObject("level").AddComponent<FakeLevel>();
        stage = StageBuilder::Build(scene, StageLook::Plain());
    }

    // Starts a chart. Each note is its arrival time in milliseconds, its lane, and whether the
    // player must hit it; duration is the flight time in seconds. An arrow therefore starts at
    // arrival minus flight: a note at 2000 with a flight of 1 s leaves at 1 s. The song's default
    // 20 s outlasts every run in these tests.
    void Play(const std::vector<ChartNote>& notes, float duration, float seconds = 20) {
        auto error = stage.arrowManager->Init({DifficultType::Hard, duration}, Chart(notes), false);
        // A failed ASSERT in a helper leaves only the helper. The calling test goes on, without
        // music and without a running hero.
        ASSERT_FALSE(error) << *error;
        auto tone = engine::WavWriter::Tone(seconds, 8000);
        SoundManager::Instance().PlayMusic(engine::AudioClip::LoadMemory("song", tone).clip, false);
        stage.arrowManager->Play();
        stage.character->Run();
    }

    Character& Hero() { return *stage.character; }
    // Writes the transform directly, without going through input, and puts the hero on the line z
    // = 0 where arrows arrive.
    void PlaceHero(float x) { Hero().GetTransform().SetPosition({x, 0, 0}); }
};

TEST(StageBuilderTest, BuildsEveryPieceTheLevelNeeds) {
    BuiltStage s;
    const Stage& stage = s.stage;
    // ASSERT rather than EXPECT, because the checks below dereference these pointers.
    ASSERT_TRUE(stage.arrowManager && stage.character && stage.enemy && stage.road && stage.buc && stage.camera &&
                stage.prepareSr && stage.textDrag && stage.floatText);
    EXPECT_EQ(engine::Camera::Main(), stage.camera);
    EXPECT_EQ(FloatText::Instance(), stage.floatText);
    EXPECT_EQ(stage.prepareSprite.size(), 4u);
    EXPECT_FALSE(stage.prepareSr->GetGameObject().ActiveSelf()) << "shown by the count-down";
    EXPECT_TRUE(stage.textDrag->ActiveInHierarchy());
    EXPECT_GE(stage.arrowManager->curve.size(), 2u);
    EXPECT_TRUE(stage.arrowManager->arrow && stage.arrowManager->splitArrow[0] && stage.arrowManager->splitArrow[1]);
    EXPECT_TRUE(stage.buc->customPos);
    EXPECT_EQ(stage.buc->allParticle.size(), 2u);
    ASSERT_TRUE(stage.enemy->animator && stage.enemy->animator->Controller());
    EXPECT_EQ(stage.enemy->animator->Controller()->Name(), "Opponent");

    Character& hero = s.Hero();
    ASSERT_TRUE(hero.model && hero.animator) << "dressed with the current character";
    EXPECT_EQ(hero.animator->Controller()->Name(), "Hero");
    ModelInfo& info = *hero.model->GetComponent<ModelInfo>();
    EXPECT_EQ(info.rightHand->GetTransform().ChildCount(), 1) << "the current weapon in each hand";
    EXPECT_EQ(info.leftHand->GetTransform().ChildCount(), 1);
    EXPECT_NEAR(hero.GetTransform().EulerAngles().y, 180, 1e-3) << "turned around until Begin";
    hero.Begin();
    s.host.StepSeconds(1.1);
    // Compares rotations by the angle between them. A y angle read as Euler degrees could come out
    // near 360 instead of 0 for the same pose.
    EXPECT_NEAR(engine::Quaternion::Angle(hero.GetTransform().Rotation(), engine::Quaternion::Identity()), 0, 1e-2);
}

// Hue in degrees, 0..360, of an opaque colour (grey has hue 0).
float Hue(engine::Color c) {
    // The largest channel picks the third of the colour wheel, and the difference of the other two
    // shifts the hue within it.
    const float max = std::max({c.r, c.g, c.b}), min = std::min({c.r, c.g, c.b});
    // Without this, a grey would divide by zero below.
    if (max - min < 1e-6f) return 0;
    // Counts in sixths of the circle: pure green gives 2, which is 120 degrees, and pure blue 4,
    // which is 240. With red largest the value may be negative: (1, 0, 0.5) gives -0.5.
    float sixths = max == c.r   ? (c.g - c.b) / (max - min)
                   : max == c.g ? 2 + (c.b - c.r) / (max - min)
                                : 4 + (c.r - c.g) / (max - min);
    // fmod keeps the sign of its first argument, so a full turn is added first: -0.5 sixths is -30
    // degrees and becomes 330.
    return std::fmod(sixths * 60 + 360, 360);
}

// Takes the shorter way round the circle: hues 350 and 10 differ by 340 the long way, so the
// result is 20.
float HueDistance(engine::Color a, engine::Color b) {
    const float d = std::fabs(Hue(a) - Hue(b));
    return std::min(d, 360 - d);
}

TEST(StageBuilderTest, NoLaneSharesAHueWithTheOpponentsArrowsOrWithAnotherLane) {
    BuiltStage s;
    // Hue ignores brightness, so a dark and a bright shade of one colour count as the same here. A
    // grey lane would fail against pure red, since both have hue 0.
    const ArrowManager& arrows = *s.stage.arrowManager;
    // The opponent's arrow: its dark body, and the pure red of its outline.
    for (engine::Color opponent : {arrows.enemyHit.color, engine::Color::Red()}) {
        for (size_t lane = 0; lane < 4; ++lane)
            EXPECT_GE(HueDistance(arrows.dataArrow[lane].color, opponent), 45) << "lane " << lane;
    }
    // Starting b at a + 1 compares each pair of lanes once and no lane with itself.
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b)
            EXPECT_GE(HueDistance(arrows.dataArrow[a].color, arrows.dataArrow[b].color), 45) << a << " and " << b;
}

TEST(StageBuilderTest, PlayerArrowsGlowInTheirLaneColourAndOpponentArrowsInTheirOwnSpikedArt) {
    BuiltStage s;
    const ArrowManager& arrows = *s.stage.arrowManager;
    s.PlaceHero(StageBuilder::LaneX[0]);
    // One player arrow per lane, then an opponent arrow in lane 3, all in the air together.
    s.Play({{3000, 0, true}, {3000, 1, true}, {3000, 2, true}, {3000, 3, true}, {3100, 3, false}}, 3.0f);
    // With a flight of 3 s the player arrows start at 0 s and the opponent's at 0.1 s, so at 0.5 s
    // all five are flying and none has arrived.
    s.host.StepSeconds(0.5);
    std::vector<ArrowModel*> flying;
    s.host.GetScene().FindObjectsOfType(flying);
    ASSERT_EQ(flying.size(), 5u);
    for (ArrowModel* arrow : flying) {
        // The direction's numeric value doubles as the lane index into dataArrow.
        const auto lane = static_cast<size_t>(arrow->CurrentDirection());
        const bool player = arrow->MustHit();
        SCOPED_TRACE(::testing::Message() << "lane " << lane << (player ? " player" : " opponent"));
        // A lane carries two looks, one for each side. The rest of the loop checks whichever one
        // this arrow should wear.
        const ArrowLook& look = player ? arrows.dataArrow[lane].look : arrows.dataArrow[lane].opponentLook;
        ASSERT_TRUE(look.glowing && look.plain);
        EXPECT_EQ(arrow->look->GetSprite(), look.glowing);
        EXPECT_NE(look.glowing->path, look.plain->path) << "each composition is cached under its own name";

        // Glow, body, outline; the glow upright, body and outline turned the lane's way.
        const std::vector<engine::SpriteLayer>& layers = look.glowing->layers;
        ASSERT_EQ(layers.size(), 3u);
        const engine::Color glowTint = player ? arrows.dataArrow[lane].color : engine::Color::White();
        EXPECT_EQ(layers[0].path, player ? "Art/glow-lane.svg" : "Art/glow-opponent.svg");
        // Both alphas are set to 1 so that only the colour is compared; the glow's own alpha is
        // checked on the next line.
        EXPECT_EQ(layers[0].tint.WithAlpha(1), glowTint.WithAlpha(1));
        EXPECT_GT(layers[0].tint.a, 0.5f);
        EXPECT_EQ(layers[0].quarterTurns, 0);
        EXPECT_EQ(layers[1].path, "Art/arrow-body.svg");
        EXPECT_EQ(layers[1].tint, player ? arrows.dataArrow[lane].color : arrows.enemyHit.color);
        EXPECT_EQ(layers[2].path, player ? "Art/arrow-outline-player.svg" : "Art/arrow-outline-opponent.svg")
            << "the opponent's saw-toothed outline reads at the far end of the road";
        const int turns = static_cast<int>(std::lround(ArrowEx::GetAngle(arrow->CurrentDirection()) / 90));
        // Turns are compared modulo 4, because -1 and 3 quarter turns give the same picture: their
        // difference of 4 leaves no remainder.
        for (size_t i : {1u, 2u}) EXPECT_EQ((layers[i].quarterTurns - turns) % 4, 0) << "layer " << i;
        EXPECT_LT(layers[1].scale, 1.0f) << "the glow reaches beyond the arrow";

        // Low power: the same arrow without its glow, the arrow the same size in the world.
        const std::vector<engine::SpriteLayer>& plain = look.plain->layers;
        ASSERT_EQ(plain.size(), 2u);
        EXPECT_EQ(plain[0].path, layers[1].path);
        EXPECT_EQ(plain[1].path, layers[2].path);
        // A layer's width in the world is the sprite's size times the layer's scale. The glowing
        // sprite makes room for its glow by scaling the body down, so the products must agree
        // although the sizes and scales differ.
        EXPECT_NEAR(look.plain->size.x * plain[0].scale, look.glowing->size.x * layers[1].scale, 1e-3f);
    }
}

TEST(StageBuilderTest, EachLaneTargetPointsOnScreenInItsLanesDirection) {
    BuiltStage s;
    const engine::Vector2 screen{1080, 1920};
    // Lanes 0 to 3 point left, down, up and right.
    const engine::Vector2 expected[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}}; // viewport, y up
    for (size_t lane = 0; lane < 4; ++lane) {
        SCOPED_TRACE(lane);
        engine::GameObject* target = s.host.GetScene().FindObject(fmt::format("Lane {} target", lane));
        ASSERT_TRUE(target);
        const engine::Transform& t = target->GetTransform();
        // The art's chevron points to its top, the sprite's local +y.
        const engine::Vector3 from = s.stage.camera->WorldToViewportPoint(t.Position(), screen);
        // A second point half a unit along the sprite's local +y. Projecting both ends gives the
        // direction as the player sees it, with the camera's tilt and perspective included.
        const engine::Vector3 to =
            s.stage.camera->WorldToViewportPoint(t.Position() + t.Rotation() * engine::Vector3{0, 0.5f, 0}, screen);
        engine::Vector2 d{to.x - from.x, to.y - from.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Also guards the division below: a target seen edge-on projects to almost no length and
        // has no usable direction.
        ASSERT_GT(length, 0.01f) << "seen edge-on";
        // The dot product of two unit vectors is the cosine of the angle between them, so 0.9
        // allows about 26 degrees of slant from perspective. The angle is measured in viewport
        // units, where both axes run from 0 to 1 whatever the window's shape.
        EXPECT_GT((d.x * expected[lane].x + d.y * expected[lane].y) / length, 0.9f) << d.x << ", " << d.y;
        // The sprite's normal must be vertical; fabs accepts it pointing up or down.
        EXPECT_NEAR(std::fabs((t.Rotation() * engine::Vector3{0, 0, 1}).y), 1, 1e-4) << "lying flat on the road";
    }
}

// A box in viewport coordinates, grown point by point. It starts inside out, so the first
// on-screen point sets all four sides: after adding (0.3, 0.6), left and right are both 0.3,
// bottom and top both 0.6. A point beyond 1 leaves left or bottom at 1, so the box still begins at
// the screen's edge.
struct ViewportRect {
    float left = 1, right = 0, bottom = 1, top = 0;
    void Add(engine::Vector3 p) {
        left = std::min(left, p.x), right = std::max(right, p.x), bottom = std::min(bottom, p.y),
        top = std::max(top, p.y);
    }
    // The comparisons are strict, so boxes that merely share an edge do not overlap.
    bool Overlaps(const ViewportRect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

TEST(StageBuilderTest, PraiseStaysOnScreenAndOutOfTheZoneWhereArrowsApproach) {
    for (engine::Vector2 screen : {engine::Vector2{1080, 1920}, engine::Vector2{720, 1600}}) {
        SCOPED_TRACE(screen.x);
        BuiltStage s(screen);
        const engine::Camera& camera = *s.stage.camera;
        // Every spot of every lane an arrow flies through before it reaches the hero's line.
        std::vector<ViewportRect> approach;
        for (float x : StageBuilder::LaneX) {
            // Samples the flight path every half unit; the step is exact in a float, so the
            // samples do not drift.
            for (float z = 0; z <= StageBuilder::LaneZ; z += 0.5f) {
                // The box round an upright square, ArrowHalfWidth to each side of the arrow's
                // centre, at this depth.
                ViewportRect arrow;
                for (float dx : {-1.0f, 1.0f})
                    for (float dy : {-1.0f, 1.0f})
                        arrow.Add(camera.WorldToViewportPoint(
                            {x + dx * StageBuilder::ArrowHalfWidth,
                             StageBuilder::ArrowHeight + dy * StageBuilder::ArrowHalfWidth, z},
                            screen));
                approach.push_back(arrow);
            }
        }
        FloatText::PopupText(0);
        // Counts sightings, so the test cannot pass merely because no praise was found to check.
        int seen = 0;
        for (int frame = 0; frame < 60; ++frame) { // the praise's whole rise and return
            s.host.Step();
            // A praise is recognised by being an active child of the camera whose sprite is one of
            // FloatText's; other children are skipped.
            for (const engine::Transform* child : camera.GetTransform().Children()) {
                const auto* sprite = child->GetGameObject().GetComponent<engine::SpriteRenderer>();
                const auto& praises = s.stage.floatText->sprites;
                if (!child->GetGameObject().ActiveInHierarchy() || !sprite ||
                    std::find(praises.begin(), praises.end(), sprite->GetSprite()) == praises.end())
                    continue;
                ++seen;
                // Half sizes in local units. TransformPoint below applies the praise's current
                // scale and position, which may change from frame to frame.
                const engine::Vector2 half{sprite->LocalSize().x / 2, sprite->LocalSize().y / 2};
                ViewportRect praise;
                for (float dx : {-1.0f, 1.0f})
                    for (float dy : {-1.0f, 1.0f})
                        praise.Add(
                            camera.WorldToViewportPoint(child->TransformPoint({dx * half.x, dy * half.y, 0}), screen));
                EXPECT_TRUE(praise.left > 0 && praise.right < 1 && praise.bottom > 0 && praise.top < 1)
                    << "frame " << frame;
                // ASSERT stops at the first overlap, which keeps one misplaced praise from
                // reporting every sample of the lane.
                for (const ViewportRect& arrow : approach)
                    ASSERT_FALSE(praise.Overlaps(arrow))
                        << "frame " << frame << ": praise at " << praise.bottom << ".." << praise.top
                        << " covers an arrow at " << arrow.bottom << ".." << arrow.top;
            }
        }
        EXPECT_GT(seen, 30) << "the praise was shown";
    }
}

TEST(StageBuilderTest, EveryCustomStageOfTheContentDrawsItsPropsInSightOfTheCamera) {
    const engine::Vector2 screen{1080, 1920};
    int stages = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BEATROAD_CONTENT_DIR) + "/remote/CustomLevel")) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++stages;
        // Built before the prefab is instantiated, so that a scene and a camera are there for it.
        BuiltStage s(screen);
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // Opened before parsing, so that it covers parsing, instantiation and the first step.
        engine::LogCapture log;
        engine::JsonPrefab::Loaded stage = engine::JsonPrefab::Parse(text.str(), name);
        ASSERT_TRUE(stage.Ok()) << stage.error;
        engine::GameObject& root = engine::Instantiate(*stage.prefab);
        s.host.Step();
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "stage:"));
        std::vector<engine::SpriteRenderer*> props;
        // Only direct children of the root are gathered, so a sprite nested deeper is not counted
        // as a prop.
        for (const engine::Transform* child : root.GetTransform().Children())
            if (auto* sprite = child->GetGameObject().GetComponent<engine::SpriteRenderer>()) props.push_back(sprite);
        EXPECT_GE(props.size(), 2u) << "a stage of real props, not empty nodes";
        for (const engine::SpriteRenderer* prop : props) {
            SCOPED_TRACE(prop->GetGameObject().Name());
            ASSERT_TRUE(prop->GetSprite());
            EXPECT_TRUE(engine::Resources::Exists(prop->GetSprite()->path)) << prop->GetSprite()->path;
            // Tests the prop's origin, not its corners: a large prop may still reach past the
            // screen's edge. The depth check matters because a point behind a perspective camera
            // can also project into the 0..1 range.
            const engine::Vector3 at = s.stage.camera->WorldToViewportPoint(prop->GetTransform().Position(), screen);
            EXPECT_TRUE(at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1 && at.z > s.stage.camera->NearClipPlane())
                << "seen at " << at.x << ", " << at.y;
        }
    }
    // Guards against an empty folder, with which the loop would check nothing.
    EXPECT_GE(stages, 5);
}

TEST(StageBuilderTest, TheCameraShowsTheLanesTheHeroAndTheOpponentInAPortraitWindow) {
    for (engine::Vector2 screen :
         {engine::Vector2{1080, 1920}, engine::Vector2{540, 960}, engine::Vector2{720, 1600}}) {
        SCOPED_TRACE(screen.x);
        BuiltStage s(screen);
        std::vector<engine::Vector3> points;
        for (float x : StageBuilder::LaneX) {
            points.push_back({x, StageBuilder::ArrowHeight, StageBuilder::LaneZ}); // where arrows appear
            points.push_back({x, 0, 0});                                           // the lane on the hero's line
        }
        // Two opposite corners of the hero's outline stand for the whole figure, 0.8 wide and 2.2
        // high, at each end of its range.
        for (float x : {-StageBuilder::HeroClamp, StageBuilder::HeroClamp}) {
            points.push_back({x - 0.4f, 2.2f, 0}); // the hero's head at either clamp
            points.push_back({x + 0.4f, 0, 0});    // and its feet
        }
        // A point 3.8 units above the opponent's origin, so that its upper part has to fit in the
        // window too.
        points.push_back(s.stage.enemy->GetTransform().Position() + engine::Vector3{0, 3.8f, 0});
        for (engine::Vector3 p : points) {
            engine::Vector3 v = s.stage.camera->WorldToViewportPoint(p, screen);
            EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > s.stage.camera->NearClipPlane())
                << p.x << ", " << p.y << ", " << p.z << " at viewport " << v.x << ", " << v.y;
        }
    }
}

TEST(StageBuilderTest, TheSensorDetectsArrowsOfItsLaneOnlyAtEveryFlightTime) {
    struct Case {
        float heroOffset; // from the arrow's lane point, world x
        int struck;
    };
    // Lanes lie 2 units apart, so the sensor's reach ends about 1 unit to each side: 0.9 is struck
    // and 1.1 is not. Offsets 2 and 4 put the hero on the next two lanes.
    const Case cases[] = {{0, 1}, {0.9f, 1}, {-0.9f, 1}, {1.1f, 0}, {2, 0}, {4, 0}};
    // The shorter flight moves the arrow faster and so further in each frame; detection must not
    // depend on that.
    for (float duration : {1.0f, 3.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "flight " << duration << " s, offset " << c.heroOffset);
            BuiltStage s;
            const float laneX = StageBuilder::LaneX[1];
            s.Play({{2000, 1, true}}, duration);
            s.PlaceHero(laneX + c.heroOffset);
            s.host.StepSeconds(3.5); // past the arrival at 2 s (1 s flight) or 3 s (3 s flight, spawned at once)
            EXPECT_EQ(s.level->scores, c.struck);
        }
    }
}

TEST(StageBuilderTest, EveryHeroPositionIsReachedByTheArrowsOfExactlyItsNearestLane) {
    struct Case {
        float heroX;
        int lane; // the only lane whose arrows strike the hero
    };
    // Midpoints go to the left lane; the clamps stand on the outer lanes.
    const Case cases[] = {{-3, 0}, {-2, 0}, {-1.99f, 1}, {-0.5f, 1}, {0, 1}, {0.01f, 2}, {2, 2}, {2.01f, 3}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hero at " << c.heroX);
        BuiltStage s;
        s.PlaceHero(c.heroX);
        s.Hero().Begin(); // the hero turns while it stands off its lane's line
        // One player arrow per lane, 0.4 s apart, the first arriving at 1.2 s.
        s.Play({{1200, 0, true}, {1600, 1, true}, {2000, 2, true}, {2400, 3, true}}, 1.0f);
        // Puts each arrival in the middle of its own window of 0.4 s: lane 0's arrow at 1.2 s
        // falls in 1.0 to 1.4, lane 1's at 1.6 s in 1.4 to 1.8, and so on. A new score thus
        // belongs to one known arrow.
        s.host.StepSeconds(1.0);
        for (int lane = 0; lane < 4; ++lane) {
            const int before = s.level->scores;
            s.host.StepSeconds(0.4);
            EXPECT_EQ(s.level->scores - before, lane == c.lane ? 1 : 0) << "arrow of lane " << lane;
        }
        // The lane the hero reports must be the lane whose arrow struck it.
        EXPECT_EQ(s.Hero().Lane(), c.lane);
    }
}

TEST(StageBuilderTest, AnIdleHeroInTheMiddleOfTheRoadIsKilledByItsOwnLanesArrow) {
    BuiltStage s;
    // Zero is the midpoint between lanes 1 and 2 and counts as lane 1.
    s.PlaceHero(0);
    s.Play({{1000, 2, false}, {1500, 1, false}}, 1.0f);
    // Halfway between the arrivals at 1.0 s and 1.5 s, so the first arrow has passed and the
    // second is still on its way.
    s.host.StepSeconds(1.25);
    EXPECT_FALSE(s.Hero().isDead) << "lane 2's arrow passed by";
    s.host.StepSeconds(0.5);
    EXPECT_TRUE(s.Hero().isDead) << "lane 1's arrow killed";
    // Exactly one: a single death must not be reported twice.
    EXPECT_EQ(s.level->losses, 1);
}

TEST(StageBuilderTest, LaneKeysAndTheDpadMoveTheHeroOneLaneAtATimeWithinTheRoad) {
    struct Case {
        // Count stands for no key, in the cases that use the pad.
        engine::Key key;
        engine::PadButton button; // instead of the key, when set
        float startX, endX;
    };
    using engine::Key, engine::PadButton;
    // A step starts from the lane the hero counts as being in. At 0.2 that is lane 2, so left
    // leads to -1; at 0 it is lane 1, so right leads to 1. From an outer lane a step outwards
    // changes nothing.
    const Case cases[] = {{Key::Right, PadButton::Count, -1, 1}, {Key::D, PadButton::Count, 1, 3},
                          {Key::D, PadButton::Count, 3, 3},      {Key::Left, PadButton::Count, 1, -1},
                          {Key::A, PadButton::Count, -3, -3},    {Key::A, PadButton::Count, 0.2f, -1},
                          {Key::Right, PadButton::Count, 0, 1},  {Key::Count, PadButton::Right, -1, 1},
                          {Key::Count, PadButton::Left, -1, -3}, {Key::Count, PadButton::Left, -3, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.startX << " to " << c.endX);
        BuiltStage s;
        s.Hero().Run();
        s.PlaceHero(c.startX);
        if (c.button != PadButton::Count)
            s.host.GetInput().QueuePadDown(c.button);
        else
            s.host.GetInput().QueueKeyDown(c.key);
        s.host.Step(3);
        // Three frames in, the move must still be under way. Cases that start at the road's edge
        // have no move to observe.
        if (c.startX != c.endX) {
            EXPECT_NE(s.Hero().GetTransform().Position().x, c.endX) << "a move, not a jump";
        }
        s.host.StepSeconds(0.3);
        // Exact equality: the move has to end on the lane's line, not just close to it.
        EXPECT_EQ(s.Hero().GetTransform().Position().x, c.endX);
    }
}

TEST(StageBuilderTest, TheStickPlacesTheHeroAcrossTheLanesAndLetGoItStays) {
    BuiltStage s;
    s.Hero().Run();
    s.PlaceHero(1);
    engine::Input& input = s.host.GetInput();
    auto heroX = [&s] { return s.Hero().GetTransform().Position().x; };
    // The small vertical part must not disturb the horizontal placement.
    input.QueueStick({-1, 0.1f}); // all the way left: over the left lane
    s.host.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(heroX(), -3);
    EXPECT_EQ(s.Hero().Lane(), 0);
    // The stick's range of -1 to 1 spans the road from -3 to 3, so 0.4 means 0.4 * 3 = 1.2. The
    // nearest lane line is 1, hence lane 2.
    input.QueueStick({0.4f, 0}); // seven tenths of the way across
    s.host.StepSeconds(0.6);
    EXPECT_NEAR(heroX(), 1.2f, 1e-4f);
    EXPECT_EQ(s.Hero().Lane(), 2);
    // If this small tilt were followed, the hero would go to 0.3.
    input.QueueStick({0.1f, 0}); // at rest: the hero stays where the stick sent it
    s.host.StepSeconds(0.5);
    EXPECT_NEAR(heroX(), 1.2f, 1e-4f);

    engine::Time().SetTimeScale(0); // paused: neither the stick nor a key moves it
    input.QueueStick({1, 0});
    input.QueuePadDown(engine::PadButton::Left);
    s.host.Step(3);
    // Restored before the last check: input queued during the pause must be dropped, not carried
    // out late. The stick alone would lead to 3 and the button to -1.
    engine::Time().SetTimeScale(1);
    input.QueueStick({0, 0});
    s.host.StepSeconds(0.5);
    EXPECT_NEAR(heroX(), 1.2f, 1e-4f);
}

TEST(StageBuilderTest, ADragAcrossMostOfTheScreenCrossesTheRoadAndAFlickCrossesALaneIn02s) {
    for (float width : {1080.0f, 540.0f}) {
        SCOPED_TRACE(width);
        // A height of 16/9 of the width gives 1920 and 960, so both windows have the same shape
        // and only the pixel count differs.
        BuiltStage s({width, width * 16 / 9});
        s.Hero().Run();
        s.PlaceHero(-StageBuilder::HeroClamp);
        engine::Input& input = s.host.GetInput();
        input.QueuePointerDown({width * 0.1f, 500});
        s.host.Step();
        for (int i = 1; i <= 30; ++i) {
            // Thirty even steps take the pointer from 0.1 to 0.85 of the width. This drag has to
            // carry the hero over 6 units, whatever the width in pixels.
            input.QueuePointerMove({width * (0.1f + 0.75f * static_cast<float>(i) / 30), 500});
            s.host.Step();
        }
        // Time for the hero to catch up with the pointer before its position is compared exactly.
        s.host.Step(30);
        EXPECT_EQ(s.Hero().GetTransform().Position().x, StageBuilder::HeroClamp) << "three quarters of the width";
        // Ends the first drag, so the next press starts a new one from where the hero now stands.
        input.QueuePointerUp({width, 500});
        s.host.Step();

        // A third of the screen in 0.2 s (12 frames) moves the hero one lane within those frames.
        const float start = s.Hero().GetTransform().Position().x;
        input.QueuePointerDown({width * 0.9f, 500});
        s.host.Step();
        for (int i = 1; i <= 12; ++i) {
            input.QueuePointerMove({width * (0.9f - static_cast<float>(i) / 36), 500});
            s.host.Step();
        }
        // Checked with no settling frames after the last move, since the response time is part of
        // what is tested.
        EXPECT_LE(s.Hero().GetTransform().Position().x, start - 2) << "one lane is 2 units";
    }
}

// Strikes in quick succession: each new praise replaces the one still rising, so two never
// overlap, and every one goes back to the pool.
TEST(StageBuilderTest, ANewPraiseReplacesTheOneStillShown) {
    BuiltStage s;
    FloatText& praise = *s.stage.floatText;
    // Counts the active children of the camera that carry one of FloatText's sprites, so praises
    // waiting in the pool are left out.
    const auto praisesShown = [&] {
        int shown = 0;
        for (const engine::Transform* child : s.stage.camera->GetTransform().Children()) {
            const auto* sprite = child->GetGameObject().GetComponent<engine::SpriteRenderer>();
            if (sprite && child->GetGameObject().ActiveInHierarchy() &&
                std::find(praise.sprites.begin(), praise.sprites.end(), sprite->GetSprite()) != praise.sprites.end())
                ++shown;
        }
        return shown;
    };
    FloatText::PopupText(-1);
    s.host.Step(6);
    // Comes six frames after the first, while that one is still rising.
    FloatText::PopupText(1);
    s.host.Step();
    EXPECT_EQ(praisesShown(), 1);
    ASSERT_NE(praise.Shown(), nullptr);
    // The two were asked for at -1 and 1, so the position tells which of them is left.
    EXPECT_NEAR(praise.Shown()->GetTransform().Position().x, 1, 0.3f) << "the newer one, at its own place";
    // One praise is out of the pool. Had the replaced one not gone back, two would be missing.
    EXPECT_EQ(engine::GetPool().AvailableCount(*praise.sr), FloatText::WarmCount - 1);
    // Repeats the replacement at two-frame intervals, so that a praise lost each time would show
    // in the pool count at the end.
    for (int i = 0; i < 5; ++i) {
        FloatText::PopupText(0);
        s.host.Step(2);
        EXPECT_EQ(praisesShown(), 1);
    }
    s.host.StepSeconds(1.2);
    EXPECT_EQ(praisesShown(), 0);
    EXPECT_EQ(engine::GetPool().AvailableCount(*praise.sr), FloatText::WarmCount);
}

TEST(StageBuilderTest, StrikesBurstPraiseAndShakeAndTheCameraComesBackExactly) {
    BuiltStage s;
    // A copy taken before any strike, to compare with once the shakes are over.
    const engine::Vector3 cameraAt = s.stage.camera->GetTransform().Position();
    // A player arrow, then 50 ms later a fatal opponent arrow in the same lane: the shakes overlap.
    s.Play({{1500, 2, true}, {1550, 2, false}}, 1.0f);
    s.PlaceHero(StageBuilder::LaneX[2]);
    // The arrow arrives at 1.5 s, which is about 90 frames; the limit of 200 only ends the wait if
    // no strike happens.
    ASSERT_TRUE(s.host.StepUntil([&] { return s.level->scores == 1; }, 200));
    const int praiseOrder = s.stage.floatText->current;
    EXPECT_EQ(praiseOrder, 1) << "the strike's swing shows a praise";
    EXPECT_EQ(engine::GetPool().AvailableCount(*s.stage.floatText->sr), FloatText::WarmCount - 1);
    // The fatal arrow follows 50 ms later, about three frames, so the first shake is still
    // running.
    ASSERT_TRUE(s.host.StepUntil([&] { return s.Hero().isDead; }, 30));
    EXPECT_EQ(s.level->losses, 1);
    s.host.StepSeconds(1.2);
    // Exact equality, because a second shake that took the already displaced camera as its rest
    // position would leave a small offset behind.
    EXPECT_EQ(s.stage.camera->GetTransform().Position(), cameraAt);
    EXPECT_EQ(engine::GetPool().AvailableCount(*s.stage.floatText->sr), FloatText::WarmCount)
        << "the praise went back to the pool";
}

} // namespace
} // namespace game::test
