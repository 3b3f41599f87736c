/*
 * Runs the opponent, the skeletal opponent, sprite props and the stage prop's particle systems in
 * a headless scene, frame by frame. ActorsFixture wires the scene so that a test plays the part of
 * an arriving arrow by invoking the level's onEnemyClick, which reaches the opponent's animator
 * and, where one is present, the skeletal opponent. Parameters change during that call, while
 * states, parents and tracks are checked after the host has stepped. The prop tests go another
 * way: they parse JSON into a prefab, instantiate it into the fixture's scene and inspect the
 * resulting component.
 */
#include "engine/platform/HeadlessHost.h"

#include "game/gameplay/Buc.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/EnemySkeletal.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/StageComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletalPlayer.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/JsonPrefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace game::test {
namespace {

// A level whose stage prop is the test's, with the opponent's pose as its opponent action, as
// the level controller sets it up.
class PropLevel : public engine::Component, public LevelController {
public:
    // Not owned: the fixture points it at a component in the same scene, and until then GetBuc()
    // answers null.
    Buc* buc = nullptr;
    void Awake() override { BecomeCurrent(*this); }
    void OnDestroy() override { StopBeingCurrent(*this); }
    void AddScore() override {}
    void Lose() override {}
    Buc* GetBuc() override { return buc; }
};

// Gives a null controller when the JSON resource does not load. The first test asserts on the
// controller before it reads any state, so that failure is reported by name.
engine::AnimatorControllerRef OpponentController() {
    std::optional<nlohmann::json> json = engine::Resources::LoadJson("Animators/Opponent");
    return json ? engine::AnimatorController::FromJson(*json, "Animators/Opponent") : nullptr;
}

// Builds a two-bone skeleton in code, so the test needs no art. The four pose names and "idle"
// have to match the names the test assigns to EnemySkeletal's fields.
engine::SkeletonDataRef Dancer() {
    // Two keys turn the arm from 0 to the given angle in 0.3 s. The poses name no duration, so
    // that last key is what the 0.6 s wait in the skeletal test is measured against.
    auto key = [](float angle) {
        return nlohmann::json{{{"time", 0}, {"angle", 0}}, {{"time", 0.3}, {"angle", angle}}};
    };
    nlohmann::json animations;
    for (const char* name : {"left", "down", "up", "right"})
        animations[name] = {{"bones", {{"arm", {{"rotate", key(60)}}}}}};
    // Idle states its own duration of 1 s, longer than its last key at 0.3 s, and a smaller angle
    // than the poses.
    animations["idle"] = {{"duration", 1.0}, {"bones", {{"arm", {{"rotate", key(5)}}}}}};
    nlohmann::json skeleton = {{"name", "dancer"},
                               {"bones", {{{"name", "root"}}, {{"name", "arm"}, {"parent", "root"}, {"length", 1}}}},
                               {"animations", animations}};
    return engine::SkeletonData::FromJson(skeleton, "dancer");
}

// Its raw pointers lead into the scene held by host, so they are good only as long as the fixture
// lives. The click handler captures this, so a fixture must not be copied or moved after
// construction.
struct ActorsFixture {
    engine::HeadlessHost host;
    PropLevel* level = nullptr;
    Enemy* enemy = nullptr;
    Buc* buc = nullptr;

    ActorsFixture() {
        engine::Scene& scene = host.GetScene();
        // The batch lasts until the constructor returns, so it covers the wiring of animator,
        // customPos and buc below and not just the creation of the objects.
        engine::Scene::AwakeBatch batch(scene);
        level = &scene.CreateObject("level").AddComponent<PropLevel>();
        engine::GameObject& opponent = scene.CreateObject("Opponent");
        for (const char* bone : {"Body", "ArmL", "ArmR"}) scene.CreateObject(bone, &opponent.GetTransform());
        enemy = &opponent.AddComponent<Enemy>();
        enemy->animator = &opponent.AddComponent<engine::Animator>();
        enemy->Init(OpponentController());
        level->onEnemyClick.Set([this](ArrowDirection d) { enemy->ChangeAnimation(d); });
        engine::GameObject& prop = scene.CreateObject("Stage prop");
        // With the anchor's local offset of (4, 0, -3) this puts the anchor at world (4, 0, 36),
        // the position the skeletal test expects.
        prop.GetTransform().SetPosition({0, 0, 39});
        buc = &prop.AddComponent<Buc>();
        buc->customPos = &scene.CreateObject("Custom opponent", &prop.GetTransform());
        buc->customPos->GetTransform().SetLocalPosition({4, 0, -3});
        level->buc = buc;
    }

    engine::Animator& Animator() { return *enemy->animator; }
};

// Checks both halves of an arrival: the index parameter is set within Invoke, and the state
// follows on the next frame. The loop ends on Right, which the retrigger check then builds on.
TEST(EnemyTest, ArrivalsSetIndexByDirectionAndRetriggerThePose) {
    ActorsFixture f;
    ASSERT_TRUE(f.Animator().Controller()) << "the shared state machine loads";
    struct Case {
        ArrowDirection direction;
        float index;
        const char* state;
    };
    for (Case c : {Case{ArrowDirection::Left, 1, "Left"}, Case{ArrowDirection::Down, 2, "Down"},
                   Case{ArrowDirection::Up, 3, "Up"}, Case{ArrowDirection::Right, 4, "Right"}}) {
        f.level->onEnemyClick.Invoke(c.direction);
        // Read before the host steps, so the handler has to set the parameter itself and not leave
        // it to a later update.
        EXPECT_EQ(f.Animator().GetFloat(Enemy::IndexId), c.index);
        EXPECT_EQ(f.Animator().GetFloat("Index"), c.index) << "the hashed id names the same parameter";
        f.host.Step();
        EXPECT_EQ(f.Animator().CurrentStateName(), c.state) << "arrivals on successive frames each pose";
    }
    // Ten frames let the Right pose run on, so that a restart is visible as a state time smaller
    // than the one noted here. The state name alone could not tell a restart from a pose that
    // simply continues.
    f.host.Step(10);
    const float posed = f.Animator().StateTime();
    f.level->onEnemyClick.Invoke(ArrowDirection::Right);
    f.host.Step();
    EXPECT_EQ(f.Animator().CurrentStateName(), "Right");
    EXPECT_LT(f.Animator().StateTime(), posed) << "the same direction again starts its pose again";
    f.host.StepSeconds(1);
    EXPECT_EQ(f.Animator().CurrentStateName(), "Idle") << "a pose plays once and returns to idle";

    f.level->onEnemyClick.Invoke(ArrowDirection::Up);
    f.host.Step();
    // The Up pose has had a single frame by now, so the idle state seen after the next one comes
    // from this call and not from the pose running out.
    f.enemy->UpdateAnim(true);
    f.host.Step();
    EXPECT_EQ(f.Animator().CurrentStateName(), "Idle") << "BackToIdle ends a pose early";
}

TEST(EnemySkeletalTest, StandsAtTheCustomAnchorAndPosesWithTheOpponent) {
    ActorsFixture f;
    engine::GameObject& object = f.host.GetScene().CreateObject("Skeletal opponent");
    // Starts well away from the anchor, so a local position of zero shows that the component moved
    // the object as well as giving it a new parent.
    object.GetTransform().SetPosition({-7, 2, 5});
    // The test never hands this player to EnemySkeletal. The component has to work with the one on
    // its own object.
    auto& player = object.AddComponent<engine::SkeletalPlayer>(Dancer());
    auto& skeletal = object.AddComponent<EnemySkeletal>();
    skeletal.left = "left";
    skeletal.down = "down";
    skeletal.up = "up";
    skeletal.right = "right";
    skeletal.idle = "idle";
    f.host.Step();
    EXPECT_EQ(object.GetTransform().Parent(), &f.buc->customPos->GetTransform());
    EXPECT_EQ(object.GetTransform().LocalPosition(), engine::Vector3::Zero());
    EXPECT_EQ(object.GetTransform().Position(), (engine::Vector3{4, 0, 36}));

    f.level->onEnemyClick.Invoke(ArrowDirection::Down);
    f.host.Step();
    EXPECT_EQ(player.CurrentAnimationName(0), "down");
    // The pose plays on track 0 with one entry queued behind it, which is how the opponent gets
    // back to idle without another signal.
    EXPECT_EQ(player.QueuedCount(0), 1) << "idle follows";
    // The fixture installed its handler with Set before the skeletal opponent joined. Both must
    // answer the same signal, so joining may not replace the earlier handler.
    EXPECT_EQ(f.Animator().CurrentStateName(), "Down") << "the level's own opponent poses too";

    // Arrives one frame into the down pose. The new pose must cut in at once and not wait behind
    // the queued idle.
    f.level->onEnemyClick.Invoke(ArrowDirection::Left);
    f.host.Step();
    EXPECT_EQ(player.CurrentAnimationName(0), "left");
    EXPECT_EQ(f.Animator().CurrentStateName(), "Left");
    // Twice the 0.3 s to the pose's last key, so the queued idle has taken over, and it must loop
    // because nothing is queued after it.
    f.host.StepSeconds(0.6);
    EXPECT_EQ(player.CurrentAnimationName(0), "idle");
    EXPECT_TRUE(player.IsCurrentLooping(0));
}

TEST(EnemySkeletalTest, ACustomStageFromContentBringsItsSkeletalOpponent) {
    StageComponents::Register();
    // If the file does not open, the text stays empty and goes to Parse as such. The assertion on
    // stage.Ok() stands before anything uses the prefab.
    std::ifstream file(std::string(BEATROAD_CONTENT_DIR) + "/remote/CustomLevel/neon-skyline.json");
    std::stringstream text;
    text << file.rdbuf();
    engine::JsonPrefab::Loaded stage = engine::JsonPrefab::Parse(text.str(), "neon-skyline");
    ASSERT_TRUE(stage.Ok()) << stage.error;

    // Comes before Instantiate because the prefab needs a scene to go into, and the level and
    // anchor that its opponent attaches to must already be there.
    ActorsFixture f;
    engine::Instantiate(*stage.prefab);
    f.host.Step();
    auto* skeletal = f.host.GetScene().FindObjectOfType<EnemySkeletal>();
    ASSERT_TRUE(skeletal);
    EXPECT_EQ(skeletal->GetTransform().Parent(), &f.buc->customPos->GetTransform());
    ASSERT_TRUE(skeletal->skeletalPlayer && skeletal->skeletalPlayer->Skeleton());
    f.level->onEnemyClick.Invoke(ArrowDirection::Up);
    f.host.Step();
    EXPECT_EQ(skeletal->skeletalPlayer->CurrentAnimationName(0), skeletal->up);
    // Without this the comparison above could be met by two empty names.
    EXPECT_FALSE(skeletal->up.empty());
}

// One object of a custom stage with a "Sprite" component of the given fields, instantiated.
engine::SpriteRenderer* PropWith(ActorsFixture& f, const nlohmann::json& fields) {
    // Works on a copy so the caller's fields stay untouched. The type is set last and replaces any
    // "type" among them.
    nlohmann::json component = fields;
    component["type"] = "Sprite";
    nlohmann::json tree = {{"name", "stage"}, {"children", {{{"name", "Prop"}, {"components", {component}}}}}};
    engine::JsonPrefab::Loaded stage = engine::JsonPrefab::Parse(tree.dump(), "stage");
    // ASSERT_TRUE returns without a value and so cannot be used in a function with a result. The
    // helper records the failure and returns null instead, which callers check.
    EXPECT_TRUE(stage.Ok()) << stage.error;
    if (!stage.Ok()) return nullptr;
    engine::Instantiate(*stage.prefab);
    f.host.Step();
    engine::GameObject* prop = f.host.GetScene().FindObject("Prop");
    EXPECT_TRUE(prop);
    // Null also when the object exists but carries no SpriteRenderer. The bad-field test relies on
    // that: the object is still created, and only its renderer is missing.
    return prop ? prop->GetComponent<engine::SpriteRenderer>() : nullptr;
}

TEST(StageComponentsTest, ASpritePropDrawsBuiltInArtAtItsWorldWidth) {
    StageComponents::Register();
    ActorsFixture f;
    engine::SpriteRenderer* sprite = PropWith(f, {{"sprite", "Art/prop-cloud.svg"},
                                                  {"pixels", {512, 256}},
                                                  {"width", 4},
                                                  {"color", {1, 0.5, 0.5, 0.8}},
                                                  {"order", 3}});
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->GetSprite());
    EXPECT_EQ(sprite->GetSprite()->path, "Art/prop-cloud.svg");
    EXPECT_FLOAT_EQ(sprite->LocalSize().x, 4);
    // The raster is 512 by 256, two to one, so a width of 4 gives a height of 2.
    EXPECT_FLOAT_EQ(sprite->LocalSize().y, 2) << "the height follows the art";
    EXPECT_EQ(sprite->GetColor(), engine::Color(1, 0.5f, 0.5f, 0.8f));
    EXPECT_EQ(sprite->SortingOrder(), 3);
}

// Bad fields do not fail the stage: it still parses and instantiates, and the faulty component is
// dropped with an error in the log.
TEST(StageComponentsTest, ASpritePropWithBadFieldsIsLoggedAndLeftUndrawn) {
    StageComponents::Register();
    struct Case {
        const char* name;
        nlohmann::json fields;
        const char* logged;
    };
    // The first five rows fail on the art itself. The last two name art that exists and fail on a
    // number, so they must give the other message.
    const Case cases[] = {
        {"no sprite", nlohmann::json::object(), "no built-in art"},
        {"a sprite that is no text", {{"sprite", 7}}, "no built-in art"},
        {"a path out of the resources", {{"sprite", "../../etc/passwd"}}, "no built-in art"},
        {"art that does not exist", {{"sprite", "Art/prop-nothing.svg"}}, "no built-in art"},
        {"an absolute path", {{"sprite", "/work/art.svg"}}, "no built-in art"},
        {"a raster too large to make", {{"sprite", "Art/prop-cloud.svg"}, {"pixels", {100000, 256}}}, "out of range"},
        {"no width", {{"sprite", "Art/prop-cloud.svg"}, {"width", 0}}, "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row, since PropWith looks its object up by name and would otherwise
        // find an earlier row's prop.
        ActorsFixture f;
        engine::LogCapture log;
        engine::SpriteRenderer* sprite = PropWith(f, c.fields);
        EXPECT_FALSE(sprite);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    }
}

TEST(BucTest, RunPauseAndResumeReachEveryParticleSystemWithItsChildren) {
    ActorsFixture f;
    engine::Scene& scene = f.host.GetScene();
    std::vector<engine::ParticleSystem*> all;
    // Each round adds a listed system and a child that is not in allParticle, so "all" holds four
    // systems while the prop knows two. The children can be reached only through their parents.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& speaker = scene.CreateObject("Sparks", &f.buc->GetTransform());
        engine::ParticleSettings settings;
        // Keeps the systems from starting by themselves, so that playing later is the work of
        // Run().
        settings.playOnAwake = false;
        all.push_back(&speaker.AddComponent<engine::ParticleSystem>(settings));
        f.buc->allParticle.push_back(all.back());
        all.push_back(
            &scene.CreateObject("Child", &speaker.GetTransform()).AddComponent<engine::ParticleSystem>(settings));
    }
    f.host.Step();
    for (engine::ParticleSystem* s : all) EXPECT_TRUE(s->IsStopped()) << "as authored until the level runs";

    f.buc->Run();
    EXPECT_TRUE(f.buc->isRun);
    for (engine::ParticleSystem* s : all) EXPECT_TRUE(s->IsPlaying());
    f.host.Step(10);
    f.buc->Pause();
    for (engine::ParticleSystem* s : all) EXPECT_TRUE(s->IsPaused());
    // Emission and expiry would both change this count, so it serves as the sign that time stands
    // still for the system.
    const int alive = all[0]->AliveCount();
    f.host.Step(10);
    EXPECT_EQ(all[0]->AliveCount(), alive) << "frozen while paused";
    f.buc->Resume();
    for (engine::ParticleSystem* s : all) EXPECT_TRUE(s->IsPlaying());
}

} // namespace
} // namespace game::test
