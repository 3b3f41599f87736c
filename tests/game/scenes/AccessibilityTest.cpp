// The accessibility settings through the settings popup's buttons, and what they do to a level
// built afterwards, in the headless host: the colour-blind palettes on the lanes, their targets
// and their arrows, each of which still points its lane's way; reduced motion's steady camera,
// still backdrop and fewer particles; large text's labels a quarter larger where they fit.
#include "LevelFixture.h"
#include "SettingsMenu.h"

#include "game/common/AccessibilitySettings.h"
#include "game/common/Strings.h"
#include "game/common/TimingSettings.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/Buc.h"
#include "game/gameplay/LanePalette.h"
#include "game/gameplay/RandomBackground.h"
#include "support/CaptionFit.h"
#include "support/TempDir.h"

#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMetrics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LabelFit.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game {
namespace {

using test::kSecond;
using test::LevelFixture;
using test::SettingsMenu;

// Passing true includes inactive canvases, so closed popups are checked as well. A scene without a
// canvas gives an empty list, over which a loop of checks passes without testing anything; callers
// that depend on it have to check for that first.
std::vector<float> TextScales(engine::Scene& scene) {
    std::vector<engine::Canvas*> canvases;
    scene.FindObjectsOfType(canvases, true);
    std::vector<float> scales;
    for (const engine::Canvas* canvas : canvases) scales.push_back(canvas->textScale);
    return scales;
}

engine::Text& LabelNamed(engine::Scene& scene, std::string_view name) {
    engine::GameObject* object = scene.FindObject(name);
    EXPECT_TRUE(object) << name;
    return *object->GetComponent<engine::Text>();
}

// A restart is played by two menus over one folder: the first is destroyed at the end of the inner
// block, and the second has only what was saved there to go by.
TEST(AccessibilityTest, TheSettingsRowsChangeTheirSettingAndSurviveARestart) {
    ::test::TempDir folder;
    {
        SettingsMenu m(folder);
        SettingPopup& popup = m.Settings();
        EXPECT_EQ(popup.colorBlindLabel->GetText(), Strings::Get("common.off"));
        EXPECT_EQ(popup.reducedMotionLabel->GetText(), Strings::Get("common.off"));
        EXPECT_EQ(popup.largeTextLabel->GetText(), Strings::Get("common.off"));
        for (std::string_view key : {AccessibilitySettings::ColorBlindKey, AccessibilitySettings::ReducedMotionKey,
                                     AccessibilitySettings::LargeTextKey})
            EXPECT_FALSE(engine::Store().HasKey(key)) << key << ": nothing stored until the player changes it";

        struct Step {
            std::string_view shown;
            ColorBlindMode mode;
        };
        // Each press moves one mode on: Off, red-green, blue-yellow and back to Off. The fourth
        // press shows that the cycle starts again, and it leaves red-green chosen, which the
        // second menu must then show.
        for (const Step& step : {Step{Strings::Get("settings.redGreen"), ColorBlindMode::RedGreen},
                                 Step{Strings::Get("settings.blueYellow"), ColorBlindMode::BlueYellow},
                                 Step{Strings::Get("common.off"), ColorBlindMode::Off},
                                 Step{Strings::Get("settings.redGreen"), ColorBlindMode::RedGreen}}) {
            ASSERT_TRUE(m.Tap("ColorBlindButton"));
            EXPECT_EQ(popup.colorBlindLabel->GetText(), step.shown);
            EXPECT_EQ(AccessibilitySettings::ColorBlind(), step.mode);
        }

        ASSERT_TRUE(m.Tap("ReducedMotionButton"));
        EXPECT_EQ(popup.reducedMotionLabel->GetText(), Strings::Get("common.on"));
        // The setting takes effect on the particle service at the tap, without a new scene.
        EXPECT_FLOAT_EQ(engine::Particles().EmissionShare(), AccessibilitySettings::ReducedMotionParticleShare);
        ASSERT_TRUE(m.Tap("LowPowerButton"));
        // The two shares are multiplied, so neither setting replaces the other.
        EXPECT_FLOAT_EQ(engine::Particles().EmissionShare(),
                        AccessibilitySettings::ReducedMotionParticleShare * TimingSettings::LowPowerParticleShare)
            << "both cut the particles";
        // Low power is switched off again so that the share after the restart comes from reduced
        // motion alone.
        ASSERT_TRUE(m.Tap("LowPowerButton"));

        ASSERT_TRUE(m.Tap("LargeTextButton"));
        EXPECT_EQ(popup.largeTextLabel->GetText(), Strings::Get("common.on"));
        for (float scale : TextScales(m.host.GetScene())) EXPECT_FLOAT_EQ(scale, AccessibilitySettings::LargeTextScale);
        ASSERT_TRUE(m.Tap("SettingsCloseButton"));
    }
    SettingsMenu later(folder);
    EXPECT_EQ(later.Settings().colorBlindLabel->GetText(), Strings::Get("settings.redGreen"));
    EXPECT_EQ(later.Settings().reducedMotionLabel->GetText(), Strings::Get("common.on"));
    EXPECT_EQ(later.Settings().largeTextLabel->GetText(), Strings::Get("common.on"));
    EXPECT_FLOAT_EQ(engine::Particles().EmissionShare(), AccessibilitySettings::ReducedMotionParticleShare);
    const std::vector<float> scales = TextScales(later.host.GetScene());
    // Without this, a menu with no canvases would pass the loop below unchecked.
    ASSERT_FALSE(scales.empty());
    for (float scale : scales) EXPECT_FLOAT_EQ(scale, AccessibilitySettings::LargeTextScale) << "built large";
}

// The paths of the labels of `scene`, shown or not, whose text fits their room.
std::set<std::string> FittingLabels(const engine::Scene& scene, const engine::LabelFitCheck& check) {
    std::vector<engine::Text*> labels;
    scene.FindObjectsOfType(labels, true);
    std::set<std::string> fitting;
    // Empty labels are left out because there is no text to measure. Object paths serve as keys
    // instead of pointers so that results can be compared between two separately built scenes.
    for (const engine::Text* label : labels)
        if (!label->GetText().empty() && check.Measure(*label).Fits())
            fitting.insert(::test::ObjectPath(label->GetGameObject()));
    return fitting;
}

// The labels of `before` that no longer fit.
std::vector<std::string> NoLongerFitting(const std::set<std::string>& before, const std::set<std::string>& now) {
    std::vector<std::string> lost;
    // std::set_difference needs both ranges in the same sorted order, which std::set gives. With
    // before {A, B} and now {B, C} the result is {A}: labels that fit only now, like C, are
    // ignored.
    std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(lost));
    return lost;
}

TEST(AccessibilityTest, LargeTextGrowsTheMenusLabelsAtOnceWhereTheyFitAndEveryCaptionStillFits) {
    ::test::TempDir folder;
    SettingsMenu m(folder);
    engine::TextMetrics metrics;
    ASSERT_TRUE(metrics.IsOpen());
    const engine::LabelFitCheck check(metrics);
    engine::Scene& scene = m.host.GetScene();
    // "Sound" has room to grow in its row; the calibration button's caption fills its face.
    const engine::LabelFit sound = check.Measure(LabelNamed(scene, "Sound Label"));
    const engine::LabelFit calibrate = check.Measure(LabelNamed(scene, "CalibrateButton Caption"));
    // Taken at normal size and used as the yardstick: a label that already overflows here is not
    // held against large text.
    const std::set<std::string> fitting = FittingLabels(scene, check);
    // Keeps the later comparison from passing just because few or no labels were found.
    ASSERT_GT(fitting.size(), 50u) << "every popup of the menu, shown or not";

    ASSERT_TRUE(m.Tap("LargeTextButton"));
    const engine::LabelFit largeSound = check.Measure(LabelNamed(scene, "Sound Label"));
    // This label has room, so it must grow by the full factor; a smaller gain would mean that it
    // was held back without need.
    EXPECT_NEAR(largeSound.drawn.height, sound.drawn.height * AccessibilitySettings::LargeTextScale, 0.01f);
    EXPECT_NEAR(largeSound.drawn.width, sound.drawn.width * AccessibilitySettings::LargeTextScale, 0.5f);
    const engine::LabelFit largeCalibrate = check.Measure(LabelNamed(scene, "CalibrateButton Caption"));
    // A caption that already fills its button can't take the full factor. It may stay as it is,
    // but it must neither shrink nor spill over.
    EXPECT_GE(largeCalibrate.drawn.height, calibrate.drawn.height) << "never smaller";
    EXPECT_TRUE(largeCalibrate.Fits()) << largeCalibrate.Describe();
    // Comparing against an empty list instead of checking empty() makes a failure print the paths
    // of the labels that stopped fitting.
    EXPECT_EQ(NoLongerFitting(fitting, FittingLabels(scene, check)), std::vector<std::string>{});

    // The second tap turns the setting off, and the size must come back from the original one
    // instead of being scaled again.
    ASSERT_TRUE(m.Tap("LargeTextButton"));
    EXPECT_NEAR(check.Measure(LabelNamed(scene, "Sound Label")).drawn.height, sound.drawn.height, 0.01f)
        << "back to its size";
}

// The level of a player who chose these settings in the menu's settings popup.
LevelFixture LevelWith(ColorBlindMode mode, bool reducedMotion = false, bool largeText = false) {
    // The callback receives the menu scene and sets the options there, before the level is built,
    // because the level takes them up while it is built. The choices are captured by value, so
    // they stay valid whenever the fixture runs it.
    return LevelFixture(DifficultType::Easy, true, [=](engine::Scene& menu) {
        SettingPopup* popup = menu.FindObjectOfType<SettingPopup>(true);
        ASSERT_TRUE(popup);
        // The popup can only move to the next mode, so this presses until the wanted one is
        // reached: from Off, blue-yellow takes two presses. The limit of ModeCount presses covers
        // a full cycle and ends the loop if the mode is never reached, which the check below then
        // reports.
        for (int press = 0; press < AccessibilitySettings::ModeCount && AccessibilitySettings::ColorBlind() != mode;
             ++press)
            popup->NextColorBlind();
        EXPECT_EQ(AccessibilitySettings::ColorBlind(), mode);
        // The functions only flip a setting, so calling one that already has the wanted value
        // would turn it the wrong way.
        if (AccessibilitySettings::ReducedMotion() != reducedMotion) popup->ToggleReducedMotion();
        if (AccessibilitySettings::LargeText() != largeText) popup->ToggleLargeText();
    });
}

// Which way a lane points: quarter turns counter-clockwise of art that points up, and the
// world direction of a lane's target lying on the road (+z runs up the road).
constexpr std::array<int, 4> kLaneTurns{1, 2, 0, 3}; // Left, Down, Up, Right
// Indexed by lane like kLaneTurns, and the two must agree. Lane 0, Left, has one quarter turn
// counter-clockwise, which carries up (0, 1) to (-1, 0), and its heading here is -x. On the road,
// the art's up becomes +z.
const std::array<engine::Vector3, 4> kLaneHeading{engine::Vector3{-1, 0, 0}, engine::Vector3{0, 0, -1},
                                                  engine::Vector3{0, 0, 1}, engine::Vector3{1, 0, 0}};

// Brings any count of turns into 0 to 3. In C++, -1 % 4 is -1, so 4 is added before the second
// remainder: -1 becomes 3 and 5 becomes 1.
int Turns(const engine::SpriteLayer& layer) { return ((layer.quarterTurns % 4) + 4) % 4; }

// Finds the first layer whose path contains the given text, or null when there is none. The
// pointer leads into the sprite's own list of layers, so it must not be kept longer than the
// sprite.
const engine::SpriteLayer* LayerOf(const engine::SpriteRef& look, std::string_view art) {
    for (const engine::SpriteLayer& layer : look->layers)
        if (layer.path.find(art) != std::string::npos) return &layer;
    return nullptr;
}

TEST(AccessibilityTest, TheLevelsLanesTargetsAndArrowsTakeTheModesPaletteAndPointTheirLanesWay) {
    std::set<std::string> lookNames; // of every mode
    for (ColorBlindMode mode : {ColorBlindMode::Off, ColorBlindMode::RedGreen, ColorBlindMode::BlueYellow}) {
        SCOPED_TRACE(fmt::format("mode {}", static_cast<int>(mode)));
        LevelFixture f = LevelWith(mode);
        const LanePalette& palette = LanePalette::For(mode);
        // Fetched inside the loop because each mode builds a new level, and with it a new manager.
        ArrowManager& arrows = ArrowManager::Instance();
        for (size_t lane = 0; lane < 4; ++lane) {
            SCOPED_TRACE(fmt::format("lane {}", lane));
            const DataArrow& data = arrows.dataArrow[lane];
            EXPECT_EQ(data.color, palette.lanes[lane]);
            const engine::SpriteLayer* body = LayerOf(data.look.glowing, "arrow-body");
            const engine::SpriteLayer* glow = LayerOf(data.look.glowing, "glow-lane");
            ASSERT_TRUE(body && glow);
            EXPECT_EQ(body->tint, palette.lanes[lane]);
            // The glow has an alpha of its own, so alpha is set to 1 before the comparison and
            // only the colour counts.
            EXPECT_EQ(glow->tint.WithAlpha(1), palette.lanes[lane]) << "the glow in the lane's colour";
            EXPECT_EQ(Turns(*body), kLaneTurns[lane]);
            EXPECT_TRUE(LayerOf(data.look.glowing, "arrow-outline-player"));
            // The opponent's arrows keep their dark body and their spiked red art in every mode.
            const engine::SpriteLayer* opponentBody = LayerOf(data.opponentLook.glowing, "arrow-body");
            ASSERT_TRUE(opponentBody);
            // Compared with a constant and not with the palette, so the opponent's arrows look the
            // same in all three modes.
            EXPECT_EQ(opponentBody->tint, LanePalette::OpponentBody);
            EXPECT_EQ(Turns(*opponentBody), kLaneTurns[lane]);
            EXPECT_TRUE(LayerOf(data.opponentLook.glowing, "arrow-outline-opponent"));
            EXPECT_TRUE(LayerOf(data.opponentLook.glowing, "glow-opponent"));
            // Gathers one path for each lane and mode. 3 modes by 4 lanes must give the 12
            // different names checked at the end; a shared name would let one mode show a look
            // drawn for another.
            lookNames.insert(data.look.glowing->path);

            engine::GameObject* target = f.host.GetScene().FindObject(fmt::format("Lane {} target", lane));
            ASSERT_TRUE(target);
            EXPECT_EQ(target->GetComponent<engine::SpriteRenderer>()->GetColor().WithAlpha(1), palette.lanes[lane]);
            // Rotating the art's up vector gives the way the target points in the world. It lies
            // flat on the road, so the result has no height, which the y check confirms.
            const engine::Vector3 heading = target->GetTransform().Rotation() * engine::Vector3{0, 1, 0};
            EXPECT_NEAR(heading.x, kLaneHeading[lane].x, 1e-4f);
            EXPECT_NEAR(heading.y, kLaneHeading[lane].y, 1e-4f);
            EXPECT_NEAR(heading.z, kLaneHeading[lane].z, 1e-4f);
        }
        // The arrows in flight wear it.
        f.StartSong();
        // Three seconds into the song there are arrows on the road to look at.
        f.host.Step(3 * kSecond);
        std::vector<ArrowModel*> flying;
        f.host.GetScene().FindObjectsOfType(flying);
        int players = 0;
        for (const ArrowModel* arrow : flying) {
            // Arrows that need not be hit are the opponent's and don't wear the lane colours.
            if (!arrow->MustHit()) continue;
            ++players;
            const size_t lane = static_cast<size_t>(arrow->CurrentDirection());
            EXPECT_EQ(arrow->currentColor, palette.lanes[lane]);
            EXPECT_EQ(arrow->look->GetSprite(), arrows.dataArrow[lane].look.glowing);
        }
        // Without this, a song that had sent no player arrows yet would pass the loop unchecked.
        EXPECT_GT(players, 0);
    }
    // Looks are drawn once and kept by name: a level in another palette never shows the last's.
    EXPECT_EQ(lookNames.size(), 12u);
}

// How far the camera strays from where it stood, and the backdrop's depth and the stage's
// live sparks after 20 s, for a hero that stands still until an opponent arrow kills it
// (striking the player arrows of its lane on the way), and one more second.
struct Motion {
    float cameraStray = 0; // world units
    // World z of the backdrop at the start and at the end; a smaller value means that it has come
    // nearer.
    float backdropStart = 0, backdropLater = 0;
    // Live particles of all the booth's systems together, counted before the hero's death.
    int sparks = 0;
};

// Runs the level in three parts: up to 5 s of play, the death with one more second, and 15 s for
// the backdrop alone. The order matters, since the sparks are counted between the first two and
// the camera is sampled only up to the end of the second.
Motion Watch(LevelFixture& f) {
    Motion m;
    engine::Camera* camera = engine::Camera::Main();
    RandomBackground* backdrop = f.host.GetScene().FindObjectOfType<RandomBackground>();
    Buc* booth = f.host.GetScene().FindObjectOfType<Buc>();
    // ASSERT macros can't be used in a function that returns a value, so the failure is recorded
    // here and the next line leaves with a Motion of zeros.
    EXPECT_TRUE(camera && backdrop && booth);
    if (!camera || !backdrop || !booth) return m;
    const engine::Vector3 stands = camera->GetTransform().Position();
    auto watchCamera = [&] {
        const engine::Vector3 d = camera->GetTransform().Position() - stands;
        // Keeps the largest distance seen, not the last one: a shake that ends back where it began
        // would otherwise read as 0.
        m.cameraStray = std::max(m.cameraStray, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    };
    m.backdropStart = backdrop->GetTransform().Position().z;
    f.StartSong();
    // Stops early if the hero dies on its own, so the sparks are counted at that moment or after 5
    // s, whichever comes first.
    for (int frame = 0; frame < 5 * kSecond && !f.Level().character->isDead; ++frame) {
        f.host.Step();
        watchCamera();
    }
    for (engine::ParticleSystem* sparks : booth->allParticle) m.sparks += sparks->AliveCount();
    f.DieStandingStill();
    for (int frame = 0; frame < kSecond; ++frame) {
        f.host.Step();
        watchCamera();
    }
    f.Level().character->invisibleTime = 1e9f;
    // The camera is no longer sampled here, so what it does in these 15 s has no effect on
    // cameraStray.
    f.host.Step(15 * kSecond);
    m.backdropLater = backdrop->GetTransform().Position().z;
    return m;
}

TEST(AccessibilityTest, ReducedMotionKeepsTheCameraAndTheBackdropStillAndCutsTheParticles) {
    // One level at a time: a host installs the engine's services for as long as it lives.
    auto watched = [](bool reducedMotion) {
        LevelFixture f = LevelWith(ColorBlindMode::Off, reducedMotion);
        // Motion holds plain numbers and no pointers, so it outlives the level, which is destroyed
        // when this returns.
        return Watch(f);
    };
    const Motion usual = watched(false);
    const Motion reduced = watched(true);

    EXPECT_GT(usual.cameraStray, 0.01f) << "strikes and the hit shake the camera";
    // Exactly 0, with no tolerance: a steady camera must not move at all, not merely shake less.
    EXPECT_EQ(reduced.cameraStray, 0.0f);
    EXPECT_LT(usual.backdropLater, usual.backdropStart) << "the backdrop comes nearer as the song plays";
    EXPECT_EQ(reduced.backdropLater, reduced.backdropStart);
    // The comparison below needs a fair number of sparks to mean anything. With 20 in the usual
    // level, the reduced one may show at most 12.
    ASSERT_GT(usual.sparks, 10);
    EXPECT_LE(reduced.sparks, usual.sparks * 0.6) << usual.sparks << " sparks usually";
    EXPECT_GT(reduced.sparks, 0) << "fewer, not none";
}

TEST(AccessibilityTest, LargeTextGrowsTheLevelsLabelsWhereTheyFit) {
    engine::TextMetrics metrics;
    const engine::LabelFitCheck check(metrics);
    constexpr std::array<std::string_view, 2> kLabels{"Song", "Score"};
    // One level at a time: a host installs the engine's services for as long as it lives.
    std::array<engine::LabelFit, 2> usual;
    std::set<std::string> fitting;
    {
        LevelFixture f = LevelWith(ColorBlindMode::Off);
        // The measurements are copied out as values because the labels go away with this level at
        // the end of the block.
        for (size_t i = 0; i < kLabels.size(); ++i) usual[i] = check.Measure(LabelNamed(f.host.GetScene(), kLabels[i]));
        fitting = FittingLabels(f.host.GetScene(), check);
    }
    // Built only after the first level is gone, with large text already on, so this checks labels
    // that are created large and not ones that grow while shown.
    LevelFixture f = LevelWith(ColorBlindMode::Off, false, true);
    for (float scale : TextScales(f.host.GetScene())) EXPECT_FLOAT_EQ(scale, AccessibilitySettings::LargeTextScale);
    for (size_t i = 0; i < kLabels.size(); ++i) {
        const engine::LabelFit large = check.Measure(LabelNamed(f.host.GetScene(), kLabels[i]));
        // Both labels have room, so the full factor is expected, measured against the same label
        // in the usual level.
        EXPECT_NEAR(large.drawn.height, usual[i].drawn.height * AccessibilitySettings::LargeTextScale, 0.01f)
            << kLabels[i];
        EXPECT_TRUE(large.Fits()) << kLabels[i] << ": " << large.Describe();
    }
    // The two sets come from different levels and can be compared because labels are known by
    // their object paths, which are the same in both.
    EXPECT_EQ(NoLongerFitting(fitting, FittingLabels(f.host.GetScene(), check)), std::vector<std::string>{});
}

} // namespace
} // namespace game
