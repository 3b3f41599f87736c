#include "game/scenes/StageBuilder.h"

#include "game/common/AccessibilitySettings.h"
#include "game/gameplay/ArrowEx.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/Buc.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CheckCollider.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/FloatText.h"
#include "game/gameplay/LanePalette.h"
#include "game/gameplay/ParticleColor.h"
#include "game/gameplay/Road.h"
#include "game/gameplay/SplitArrow.h"
#include "game/gameplay/StageComponents.h"
#include "game/gameplay/StageLook.h"
#include "game/progress/Figure.h"
#include "game/progress/ModelComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/BodyRenderer.h"
#include "engine/tween/TweenManager.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// --- Tuning --------------------------------------------------------------------------------

// Camera: behind and above the hero, looking down the road, low enough that the stage at the
// road's far end stands under the play screen's name, progress bar and score.
constexpr Vector3 kCameraPosition{0, 7.5f, -11};
constexpr Vector3 kCameraAngles{19, 0, 0};
constexpr float kCameraFieldOfView = 65; // vertical, degrees; wide enough for a 9:20 phone

constexpr float kArrowSize = 0.8f; // world units: an arrow's size (the frame of a struck arrow's halves)
// An arrow's look is one composed image: its glow, twice the arrow's size and upright, under
// the body and its outline, both turned the lane's way. The outline's outer edge spans 214 of
// its art's 256 pixels.
constexpr float kLookPixelsPerUnit = 160;
constexpr float kGlowSize = 2 * kArrowSize;              // world units across
constexpr float kOutlinedArrow = 1.18f * kArrowSize;     // world units tip to tail, outline included
constexpr float kBodyFrame = kOutlinedArrow * 256 / 214; // world units across the body art's frame
constexpr float kGlowAlpha = 0.75f;

// Road: the texture's four lanes are 108 of its 512 pixels apart, our lanes 2 units.
constexpr float kRoadWidth = 512.0f / 108.0f * 2.0f;
constexpr float kRoadNear = -6, kRoadFar = 44;     // world z
constexpr float kRoadRepeat = StageBuilder::LaneZ; // one texture repeat per arrow flight

// Hero.
constexpr float kSensorHeight = 2;
constexpr float kSensorDepth = 1; // wide enough in z that a 1 s arrow (0.5 units a frame) never skips it
constexpr float kArrowDepth = 0.5f;
constexpr float kHandTilt = 55; // degrees the weapons lean outwards from upright
constexpr std::array<Color, 3> kSplashColor{Color(0.4f, 1.0f, 1.0f), Color(1.0f, 0.45f, 1.0f),
                                            Color(1.0f, 0.85f, 0.3f)};

// Opponent and stage prop, beyond the lane points.
constexpr Vector3 kOpponentPosition{0, 0, 34};
constexpr float kOpponentScale = 2.5f;
constexpr Vector3 kPropPosition{0, 0, 39};
constexpr Vector3 kCustomOpponentLocal{4.5f, 0, -3};
// The stage lights: lamps on the booth's speaker stacks (prop-local), their beams sweeping out
// over the crowd on either side, low over the backdrop's horizon so they stay under the play
// screen's bars; world units and degrees from upright.
constexpr Vector3 kLampLocal{3.8f, 6.5f, 0.2f};
constexpr float kBeamLean = 74;
constexpr float kBeamWidth = 3.5f;
constexpr float kBeamLength = 6;

// Camera-space spots of the praise, the count-down and the drag hint. The praise sits low,
// below the lane targets, where arrows have already passed the hero: it never hides one
// that is still coming.
constexpr Vector3 kPraiseSpot{0, -2.4f, 6};
constexpr Vector3 kCountDownSpot{0, 0.4f, 5};
constexpr Vector3 kDragHintSpot{0, -1.0f, 5};
// The drag hint moves this far to each side of its spot, from x = -0.7 to 0.7 in camera space.
constexpr float kDragHintSway = 0.7f;

engine::SpriteRef Art(const char* file, float width, float height) {
    return engine::MakeSprite(std::string("Art/") + file, {width, height});
}

// Scales by width and lets the height follow the picture's proportions: 256 pixels shown 1.4 units
// wide give about 183 pixels per unit. With a null sprite worldWidth is ignored, and the caller
// has to set the pixels per unit itself, as the arrow's glow does.
engine::SpriteRenderer& AddSprite(GameObject& object, engine::SpriteRef sprite, float worldWidth) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>(sprite);
    if (sprite) renderer.SetPixelsPerUnit(sprite->size.x / worldWidth);
    return renderer;
}

std::shared_ptr<engine::Material> TexturedMaterial(const char* name, const char* texture,
                                                   Color color = Color::White()) {
    return std::make_shared<engine::Material>(name, color, texture);
}

// A burst that plays once (duration, then its particles' lifetime) and stops.
engine::ParticleSettings Burst(int count, const char* texture, engine::ParticleRange lifetime,
                               engine::ParticleRange speed, engine::ParticleRange size) {
    engine::ParticleSettings s;
    s.duration = 0.1f;
    s.looping = false;
    s.playOnAwake = false;
    s.rateOverTime = 0;
    s.bursts = {{0, count}};
    s.maxParticles = count;
    s.startLifetime = lifetime;
    s.startSpeed = speed;
    s.startSize = size;
    s.endColor = Color::White().WithAlpha(0);
    s.shape = engine::ParticleShape::Sphere;
    s.shapeRadius = 0.1f;
    s.texture = texture;
    s.simulationSpace = engine::ParticleSimulationSpace::World;
    return s;
}

// --- Parts ---------------------------------------------------------------------------------

engine::Camera& BuildCamera(engine::Scene& scene, Color sky) {
    GameObject& object = scene.CreateObject("Main Camera");
    object.SetTag(engine::Camera::kMainCameraTag);
    object.GetTransform().SetPosition(kCameraPosition);
    object.GetTransform().SetEulerAngles(kCameraAngles);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetFieldOfView(kCameraFieldOfView);
    camera.SetClipPlanes(0.3f, 200);
    camera.SetBackgroundColor(sky);
    return camera;
}

engine::PrefabRef ArrowTemplate() {
    return engine::MakePrefab("Arrow", [](GameObject& root) {
        engine::Scene& scene = root.GetScene();
        root.SetTag(CheckCollider::ArrowTag);
        auto& collider = root.AddComponent<engine::BoxCollider>(
            Vector3{2 * StageBuilder::ArrowHalfWidth, 2 * StageBuilder::ArrowHalfWidth, kArrowDepth});
        collider.SetSensor(false);
        ArrowModel& model = root.AddComponent<ArrowModel>();

        GameObject& holder = scene.CreateObject("Look holder", &root.GetTransform());
        GameObject& look = scene.CreateObject("Look", &holder.GetTransform());
        model.look = &AddSprite(look, nullptr, 1);
        model.look->SetPixelsPerUnit(kLookPixelsPerUnit);
    });
}

// The look of the arrows of one lane and kind, with its glow and without.
ArrowLook MakeArrowLook(size_t lane, Color body, bool opponent) {
    const int turns = static_cast<int>(std::lround(ArrowEx::GetAngle(static_cast<ArrowDirection>(lane)) / 90));
    const char* outline = opponent ? "Art/arrow-outline-opponent.svg" : "Art/arrow-outline-player.svg";
    // A player arrow glows in its lane's colour; the opponent's spiked glow carries its own red.
    const engine::SpriteLayer glow{opponent ? "Art/glow-opponent.svg" : "Art/glow-lane.svg",
                                   (opponent ? Color::White() : body).WithAlpha(kGlowAlpha), 1, 0};
    auto arrow = [&](float share) {
        return std::vector<engine::SpriteLayer>{{"Art/arrow-body.svg", body, share, turns},
                                                {outline, Color::White(), share, turns}};
    };
    // Looks are cached by name: the body's colour is part of it, so a level built with another
    // palette never draws the last one's arrows.
    auto byte = [](float channel) { return static_cast<int>(std::lround(channel * 255)); };
    const std::string name = fmt::format("Arrow look {} {} #{:02x}{:02x}{:02x}", lane, opponent ? "opponent" : "player",
                                         byte(body.r), byte(body.g), byte(body.b));
    std::vector<engine::SpriteLayer> glowing = arrow(kBodyFrame / kGlowSize);
    glowing.insert(glowing.begin(), glow);
    return {engine::MakeComposedSprite(name, kGlowSize * kLookPixelsPerUnit, std::move(glowing)),
            engine::MakeComposedSprite(name + " plain", kBodyFrame * kLookPixelsPerUnit, arrow(1))};
}

// The burst of a struck arrow: two halves drawn in the whole arrow's frame.
engine::PrefabRef SplitTemplate(const char* name, bool isReverse) {
    auto leftMaterial = TexturedMaterial("Arrow half left", "Art/arrow-half-left.svg");
    auto rightMaterial = TexturedMaterial("Arrow half right", "Art/arrow-half-right.svg");
    // Captures the materials and isReverse by value, because the lambda can run long after this
    // function's locals are gone.
    return engine::MakePrefab(name, [=](GameObject& root) {
        engine::Scene& scene = root.GetScene();
        SplitArrow& split = root.AddComponent<SplitArrow>();
        split.isReverse = isReverse;
        split.left = &scene.CreateObject("Left", &root.GetTransform());
        split.right = &scene.CreateObject("Right", &root.GetTransform());
        // The drawing hangs one level below each half, so the size is set on the child and the
        // half's own transform stays at its defaults. The renderers are stored left first, then
        // right.
        for (GameObject* half : {split.left, split.right}) {
            GameObject& art = scene.CreateObject("Art", &half->GetTransform());
            art.GetTransform().SetLocalScale(Vector3::One() * kArrowSize);
            split.renderers.push_back(&art.AddComponent<engine::BodyRenderer>(
                engine::BodyShape::Quad, half == split.left ? leftMaterial : rightMaterial));
        }
    });
}

// The lanes in the colours of the player's colour-blind mode.
void BuildLanes(engine::Scene& scene, ArrowManager& arrows) {
    const engine::SpriteRef targetArt = Art("lane-target.svg", 256, 256);
    const LanePalette& palette = LanePalette::For(AccessibilitySettings::ColorBlind());
    for (size_t lane = 0; lane < 4; ++lane) {
        GameObject& point = scene.CreateObject(fmt::format("Lane {}", lane));
        point.GetTransform().SetPosition({StageBuilder::LaneX[lane], StageBuilder::ArrowHeight, StageBuilder::LaneZ});
        const Color color = palette.lanes[lane];
        arrows.dataArrow[lane] = {color, MakeArrowLook(lane, color, false),
                                  MakeArrowLook(lane, LanePalette::OpponentBody, true),
                                  static_cast<ArrowDirection>(lane), &point};

        // The lane's mark on the hero's line, lying on the road, its chevron turned to the
        // lane's direction (the art points up the road before the turn).
        GameObject& target = scene.CreateObject(fmt::format("Lane {} target", lane));
        target.GetTransform().SetPosition({StageBuilder::LaneX[lane], 0.02f, 0});
        target.GetTransform().SetRotation(engine::Quaternion::Euler(90, 0, 0) *
                                          ArrowEx::GetQuaternion(static_cast<ArrowDirection>(lane)));
        AddSprite(target, targetArt, 1.4f).SetColor(color.WithAlpha(0.8f));
    }
    arrows.enemyHit.color = LanePalette::OpponentBody;
    // Where the thinning of opponent notes sits as the song goes on (0..1 over the song).
    arrows.curve = {engine::AnimationCurve::Linear(0, 0.2f, 1, 0.8f), engine::AnimationCurve::Linear(0, 0.8f, 1, 0.2f),
                    engine::AnimationCurve({{0, 0.25f, 0, 0}, {0.5f, 0.75f, 0, 0}, {1, 0.25f, 0, 0}})};
    arrows.arrow = ArrowTemplate();
    arrows.splitArrow = {SplitTemplate("Split sideways", false), SplitTemplate("Split upright", false)};
}

Road& BuildRoad(engine::Scene& scene, Color tint) {
    GameObject& object = scene.CreateObject("Road");
    const float length = kRoadFar - kRoadNear;
    object.GetTransform().SetPosition({0, 0, (kRoadNear + kRoadFar) / 2});
    object.GetTransform().SetEulerAngles({90, 0, 0}); // lying on the road, its texture's top far away
    object.GetTransform().SetLocalScale({kRoadWidth, length, 1});
    auto material = TexturedMaterial("Road", "Art/road.svg", tint);
    material->SetMainTextureScale({1, length / kRoadRepeat});
    object.AddComponent<engine::BodyRenderer>(engine::BodyShape::Quad, material);
    return object.AddComponent<Road>();
}

engine::PrefabRef HitEffectTemplate() {
    return engine::MakePrefab("Hit effect", [](GameObject& root) {
        root.AddComponent<engine::ParticleSystem>(
            Burst(14, "Art/hit-spark.svg", {0.3f, 0.45f}, {3, 6}, {0.25f, 0.45f}));
        GameObject& ring = root.GetScene().CreateObject("Ring", &root.GetTransform());
        ring.AddComponent<engine::ParticleSystem>(Burst(8, "Art/particle-dot.svg", {0.4f, 0.5f}, {1, 2}, {0.4f, 0.6f}));
        root.AddComponent<ParticleColor>().Cache();
    });
}

engine::PrefabRef DeathEffectTemplate() {
    return engine::MakePrefab("Death effect", [](GameObject& root) {
        auto& flash = root.AddComponent<engine::ParticleSystem>(Burst(1, "Art/death-burst.svg", 0.6f, 0, 3));
        flash.Settings().endSizeMultiplier = 1.5f;
        flash.Settings().playOnAwake = true;
        GameObject& sparks = root.GetScene().CreateObject("Sparks", &root.GetTransform());
        auto& burst = sparks.AddComponent<engine::ParticleSystem>(
            Burst(30, "Art/hit-spark.svg", {0.4f, 0.8f}, {4, 9}, {0.3f, 0.5f}));
        burst.Settings().startColor = Color(1, 0.25f, 0.2f);
        burst.Settings().gravityModifier = 0.5f;
        burst.Settings().playOnAwake = true;
    });
}

Character& BuildHero(engine::Scene& scene) {
    GameObject& object = scene.CreateObject("Hero");
    engine::Transform& hero = object.GetTransform();

    GameObject& sensor = scene.CreateObject("Sensor", &hero);
    sensor.GetTransform().SetLocalPosition({0, kSensorHeight / 2, 0});
    sensor.AddComponent<engine::BoxCollider>(Vector3{2 * StageBuilder::SensorHalfWidth, kSensorHeight, kSensorDepth})
        .SetSensor(true);
    auto& check = sensor.AddComponent<CheckCollider>();

    GameObject& rightPose = scene.CreateObject("Right hand pose", &hero);
    rightPose.GetTransform().SetLocalEulerAngles({0, 0, -kHandTilt});
    GameObject& leftPose = scene.CreateObject("Left hand pose", &hero);
    leftPose.GetTransform().SetLocalEulerAngles({0, 0, kHandTilt});

    GameObject& holder = scene.CreateObject("Hit effect holder", &hero);
    std::array<engine::ParticleSystem*, 3> splash{};
    for (size_t step = 0; step < splash.size(); ++step) {
        GameObject& trail = scene.CreateObject(fmt::format("Splash {}", step), &holder.GetTransform());
        trail.GetTransform().SetLocalPosition({0, 0, -0.3f});
        trail.GetTransform().SetLocalEulerAngles({0, 0, step == 1 ? 180.0f : 0.0f});
        engine::ParticleSettings arc = Burst(1, "Art/splash-arc.svg", 0.25f, 0, step == 2 ? 3.2f : 2.4f);
        arc.startColor = kSplashColor[step];
        arc.simulationSpace = engine::ParticleSimulationSpace::Local;
        splash[step] = &trail.AddComponent<engine::ParticleSystem>(arc);
    }

    Character& character = object.AddComponent<Character>();
    character.speed = StageBuilder::HeroSpeed;
    character.clamp = {-StageBuilder::HeroClamp, StageBuilder::HeroClamp};
    character.laneX.assign(StageBuilder::LaneX.begin(), StageBuilder::LaneX.end());
    character.hitEffectHolder = &holder;
    character.splashEffect = splash;
    character.right = &rightPose;
    character.left = &leftPose;
    character.checkCollider = &check;
    character.effect = HitEffectTemplate();
    character.colliderEffect = DeathEffectTemplate();
    return character;
}

FloatText& BuildPraise(engine::Scene& scene, engine::Camera& camera) {
    auto& text = scene.CreateObject("Praise").AddComponent<FloatText>();
    text.cam = &camera;
    text.srPosition = kPraiseSpot;
    text.sprites = {Art("praise-great.svg", 723, 252), Art("praise-perfect.svg", 982, 252),
                    Art("praise-cool.svg", 594, 252), Art("praise-nice.svg", 522, 252)};
    text.sr = engine::MakePrefab(
        "Praise", [](GameObject& root) { root.AddComponent<engine::SpriteRenderer>().SetPixelsPerUnit(450); });
    return text;
}

// Makes a child of the camera, so the spot is measured from the camera: z is the distance in front
// of it, and the object keeps its place on the screen if the camera moves.
GameObject& OnCamera(engine::Scene& scene, engine::Camera& camera, const char* name, Vector3 spot) {
    GameObject& object = scene.CreateObject(name, &camera.GetTransform());
    object.GetTransform().SetLocalPosition(spot);
    return object;
}

// Returns null both when the JSON cannot be loaded and when no controller can be made from it,
// with one error logged for either case. Callers have to check the result before using it.
engine::AnimatorControllerRef LoadController(const char* path) {
    std::optional<nlohmann::json> data = engine::Resources::LoadJson(path);
    engine::AnimatorControllerRef controller = data ? engine::AnimatorController::FromJson(*data, path) : nullptr;
    if (!controller) engine::Log::Error("stage: the controller \"{}\" did not load", path);
    return controller;
}

Enemy& BuildOpponent(engine::Scene& scene, const StageLook& look) {
    GameObject& object = scene.CreateObject("Opponent");
    object.GetTransform().SetPosition(kOpponentPosition);
    object.GetTransform().SetLocalScale(Vector3::One() * kOpponentScale);
    Figure::Build(object, look.opponent);
    auto& animator = object.AddComponent<engine::Animator>();
    if (engine::AnimatorControllerRef controller = LoadController("Animators/Opponent"))
        animator.SetController(controller);
    Enemy& enemy = object.AddComponent<Enemy>();
    enemy.animator = &animator;
    return enemy;
}

// The stage lights' beams: each turns about its lamp, the beam art standing on the lamp.
void BuildBeams(engine::Scene& scene, engine::Transform& prop, Color color) {
    const engine::SpriteRef beam = Art("light-beam.svg", 256, 1024);
    for (float side : {-1.0f, 1.0f}) {
        GameObject& lamp = scene.CreateObject(side < 0 ? "Lamp left" : "Lamp right", &prop);
        lamp.GetTransform().SetLocalPosition({side * kLampLocal.x, kLampLocal.y, kLampLocal.z});
        lamp.GetTransform().SetLocalEulerAngles({0, 0, -side * kBeamLean});
        GameObject& object = scene.CreateObject("Beam", &lamp.GetTransform());
        object.GetTransform().SetLocalPosition({0, kBeamLength / 2, 0});
        object.GetTransform().SetLocalScale({1, kBeamLength / (kBeamWidth * 4), 1}); // the art is 1 by 4
        AddSprite(object, beam, kBeamWidth).SetColor(color);
    }
}

Buc& BuildProp(engine::Scene& scene, const StageLook& look) {
    GameObject& object = scene.CreateObject("Stage prop");
    object.GetTransform().SetPosition(kPropPosition);
    GameObject& booth = scene.CreateObject("Booth", &object.GetTransform());
    booth.GetTransform().SetLocalPosition({0, 4, 0});
    AddSprite(booth, engine::MakeSprite(look.booth, {512, 512}), 10);

    Buc& buc = object.AddComponent<Buc>();
    for (float side : {-1.0f, 1.0f}) {
        GameObject& speaker = scene.CreateObject(side < 0 ? "Sparks left" : "Sparks right", &object.GetTransform());
        speaker.GetTransform().SetLocalPosition({side * 3.8f, 6.5f, -0.5f});
        engine::ParticleSettings s;
        s.playOnAwake = false;
        s.rateOverTime = 14;
        s.maxParticles = 24;
        s.startLifetime = {0.8f, 1.4f};
        s.startSpeed = {1.5f, 3};
        s.startSize = {0.25f, 0.5f};
        s.startColor = look.lights[side < 0 ? 0 : 1];
        s.endColor = Color::White().WithAlpha(0);
        s.gravityModifier = 0.2f;
        s.coneAngle = 35;
        s.shapeRadius = 0.4f;
        s.texture = "Art/particle-dot.svg";
        buc.allParticle.push_back(&speaker.AddComponent<engine::ParticleSystem>(s));
    }
    if (look.HasBeams()) BuildBeams(scene, object.GetTransform(), look.beam);
    buc.customPos = &scene.CreateObject("Custom opponent", &object.GetTransform());
    buc.customPos->GetTransform().SetLocalPosition(kCustomOpponentLocal);
    return buc;
}

} // namespace

Stage StageBuilder::Build(engine::Scene& scene, const StageLook& look) {
    ModelComponents::Register();
    // The level loads its song's custom stage after this, with its skeletal opponent.
    StageComponents::Register();
    engine::Scene::AwakeBatch batch(scene);
    Stage stage;
    // The camera first: the praise finds it when it awakes.
    stage.camera = &BuildCamera(scene, look.sky);
    stage.arrowManager = &scene.CreateObject("Arrows").AddComponent<ArrowManager>();
    BuildLanes(scene, *stage.arrowManager);
    stage.road = &BuildRoad(scene, look.road);
    stage.character = &BuildHero(scene);
    stage.floatText = &BuildPraise(scene, *stage.camera);

    GameObject& countDown = OnCamera(scene, *stage.camera, "Count-down", kCountDownSpot);
    stage.prepareSprite = {Art("count-3.svg", 407, 480), Art("count-2.svg", 407, 480), Art("count-1.svg", 407, 480),
                           Art("count-go.svg", 638, 420)};
    stage.prepareSr = &AddSprite(countDown, stage.prepareSprite[0], 1.4f);
    countDown.SetActive(false);

    // The hint sways from side to side until the level hides it.
    stage.textDrag = &OnCamera(scene, *stage.camera, "Drag hint", kDragHintSpot - Vector3{kDragHintSway, 0, 0});
    AddSprite(*stage.textDrag, Art("hand-drag.svg", 256, 256), 1.1f);
    engine::Tweens()
        .LocalMoveX(*stage.textDrag, kDragHintSpot.x + kDragHintSway, 0.6f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);

    stage.enemy = &BuildOpponent(scene, look);
    stage.buc = &BuildProp(scene, look);

    // The busiest levels keep a few hundred arrows and their tweens in play.
    if (auto* physics = engine::Service<engine::PhysicsWorld>::TryGet()) physics->Reserve(512);
    engine::Tweens().Reserve(1024);
    return stage;
}

} // namespace game
