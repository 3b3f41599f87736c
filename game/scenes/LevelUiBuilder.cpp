/*
 * Builds the screens of a level into one canvas and returns them with their registration entries.
 * Build calls one helper per screen; each helper creates the objects, stores pointers to the
 * changing texts, bars and icons in the popup component, and binds the buttons to that component's
 * methods. The play screen stays active, while the others are switched off once they are complete.
 * The helpers share no state beyond the factory and the canvas, but the order of the calls sets
 * which screen lies over which.
 */
#include "game/scenes/LevelUiBuilder.h"

#include "game/common/ClickSound.h"
#include "game/common/SoundManager.h"
#include "game/common/Strings.h"
#include "game/gameplay/LosePopup.h"
#include "game/gameplay/MainPopup.h"
#include "game/gameplay/PausePopup.h"
#include "game/gameplay/SliderIcon.h"
#include "game/gameplay/TutorialHints.h"
#include "game/gameplay/WinPopup.h"
#include "game/scenes/LoadingBuilder.h"
#include "game/scenes/UiColors.h"
#include "game/scenes/UiFactory.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

// The two sides keep these colours on the play screen and on the lose popup, so a bar means the
// same side in both places.
const engine::Color kPlayerGreen{0.2f, 0.9f, 0.45f};
const engine::Color kOpponentRed{0.95f, 0.25f, 0.3f};

MainPopup& BuildPlayScreen(UiFactory& ui, engine::GameObject& canvas) {
    engine::GameObject& root = ui.FullScreen("MainPopup", canvas);
    MainPopup& popup = root.AddComponent<MainPopup>();
    // This root comes from FullScreen and not from PopupRoot as the popups below do, so the flag
    // is set by hand.
    popup.isInScene = true;
    // A shade behind the top bar keeps its text readable over any backdrop; the stage stands
    // below it (StageBuilder's camera).
    ui.Picture("HudShade", root, {0, 760}, {1080, 400}, "Art/hud-shade.svg");
    popup.levelText = &ui.Label("Song", root, {0, 880}, {700, 70}, "", 50);
    popup.difficult = &ui.Label("Difficulty", root, {0, 822}, {500, 50}, "", 38);
    popup.time = &ui.Label("Time", root, {420, 880}, {220, 70}, "0:00", 48);
    // Starts with a formatted zero, so the line already reads properly before the first score
    // arrives.
    popup.scoreText = &ui.Label("Score", root, {0, 640}, {600, 64}, Strings::Format("level.score", 0), 46, kGold);
    // The first-run lessons, low on the screen: under the praise, above the bottom edge, out
    // of the arrows' way.
    root.AddComponent<TutorialHints>().label = &ui.Label("TutorialHint", root, {0, -735}, {1000, 90}, "", 56, kGold);
    engine::Image& pauseIcon = ui.Picture("PauseButton", root, {-440, 880}, {120, 120}, "Art/icon-pause.svg");
    // The button is added to a plain picture, which must take pointer hits for the button to be
    // pressed.
    pauseIcon.SetRaycastTarget(true);
    engine::Button& pause = pauseIcon.GetGameObject().AddComponent<engine::Button>();
    pause.SetFocusable(false); // Escape and the pad's Start press it
    pauseIcon.GetGameObject().AddComponent<ClickSound>();
    pause.onClick.AddListener([&popup] { popup.ClickPause(); });

    // Both bars cover the same 800 × 36 area and fill from opposite ends, so together they read as
    // one bar shared between the sides. The player's is created second and lies on top where they
    // overlap.
    popup.enemyFill = &ui.Bar("EnemyBar", root, {0, 740}, {800, 36}, kOpponentRed, engine::FillOrigin::Right);
    popup.playerFill = &ui.Bar("PlayerBar", root, {0, 740}, {800, 36}, kPlayerGreen, engine::FillOrigin::Left);
    SliderIcon& slider = root.AddComponent<SliderIcon>();
    // Half the bar's width either way, so the icons' range ends where the bar does. Change it
    // together with the 800 of the bars and the track.
    slider.minMax = {-400, 400};
    // The icons are 90 wide. Offsets of 46 to either side put their centres 92 apart, which leaves
    // 2 units between them.
    slider.offsetPlayer = -46;
    slider.offsetEnemy = 46;
    // The track has the bars' centre and width, so an x of 0 inside it is the middle of the bars.
    engine::GameObject& track = ui.Node("IconTrack", root, {0, 740}, {800, 100});
    popup.playerIcon = &ui.Picture("PlayerIcon", track, {0, 0}, {90, 90}, "");
    popup.enemyIcon = &ui.Picture("EnemyIcon", track, {0, 0}, {90, 90}, "");
    // The slider moves the icons through their transforms, while the popup keeps the images
    // themselves, so both components refer to the same two objects.
    slider.icon = popup.playerIcon->GetComponent<engine::RectTransform>();
    slider.iconEnemy = popup.enemyIcon->GetComponent<engine::RectTransform>();
    popup.slider = &slider;
    return popup;
}

PausePopup& BuildPause(UiFactory& ui, engine::GameObject& canvas) {
    PausePopup& popup = ui.PopupRoot<PausePopup>(canvas, "PausePopup");
    engine::GameObject& panel = ui.Panel("Panel", popup.GetGameObject(), {0, 0}, {760, 860}).GetGameObject();
    ui.Label("Title", panel, {0, 300}, {600, 100}, Tr("pause.title"), 72, kGold);
    ui.MakeButton("ResumeButton", panel, {0, 110}, {480, 130}, Tr("pause.resume"), "Art/button-green.svg")
        .onClick.AddListener([&popup] { popup.Resume(); });
    ui.MakeButton("RestartButton", panel, {0, -60}, {480, 130}, Tr("pause.restart")).onClick.AddListener([&popup] {
        popup.Restart();
    });
    ui.MakeButton("HomeButton", panel, {0, -230}, {480, 130}, Tr("common.home"), "Art/button-red.svg")
        .onClick.AddListener([&popup] { popup.Home(); });
    // Switched off only after the panel and its buttons are in place, as in the other popups here.
    popup.GetGameObject().SetActive(false);
    return popup;
}

LosePopup& BuildLose(UiFactory& ui, engine::GameObject& canvas) {
    LosePopup& popup = ui.PopupRoot<LosePopup>(canvas, "LosePopup");
    engine::GameObject& panel = ui.Panel("Panel", popup.GetGameObject(), {0, 0}, {800, 1100}).GetGameObject();
    ui.Label("Title", panel, {0, 430}, {700, 100}, Tr("lose.title"), 66, kOpponentRed);
    popup.summaryText = &ui.Label("Summary", panel, {0, 320}, {720, 60}, "", 42);
    popup.bestText = &ui.Label("Best", panel, {0, 255}, {720, 54}, "", 40, kGold);
    // The same overlaid pair as on the play screen, but 620 wide to fit the panel.
    popup.enemy = &ui.Bar("EnemyBar", panel, {0, 160}, {620, 40}, kOpponentRed, engine::FillOrigin::Right);
    popup.player = &ui.Bar("PlayerBar", panel, {0, 160}, {620, 40}, kPlayerGreen, engine::FillOrigin::Left);
    popup.text = &ui.Label("Left", panel, {0, 75}, {700, 70}, "", 44);
    ui.MakeButton("ReviveButton", panel, {0, -110}, {560, 140}, Tr("lose.revive"), "Art/button-green.svg")
        .onClick.AddListener([&popup] { popup.Revive(); });
    ui.MakeCancelButton("NoThanksButton", panel, {0, -300}, {420, 120}, Tr("lose.noThanks"), "Art/button.svg")
        .onClick.AddListener([&popup] { popup.NoThanks(); });
    // The popup has a source of its own in the Effects group. The clip is picked now, so the sound
    // table must already hold it when the level scene is built.
    popup.failSound = &popup.GetGameObject().AddComponent<engine::AudioSource>(engine::VoiceKind::Effects);
    popup.failSound->SetClip(SoundManager::Instance().GetSoundTable().soundDeath);
    popup.GetGameObject().SetActive(false);
    return popup;
}

WinPopup& BuildWin(UiFactory& ui, engine::GameObject& canvas) {
    WinPopup& popup = ui.PopupRoot<WinPopup>(canvas, "WinPopup");
    engine::GameObject& panel = ui.Panel("Panel", popup.GetGameObject(), {0, 0}, {800, 1100}).GetGameObject();
    ui.Label("Title", panel, {0, 430}, {700, 100}, Tr("win.title"), 66, kGold);
    engine::Text& reward = ui.Label("Reward", panel, {0, 290}, {600, 120}, "", 80, kGold);
    // Gives the text a diamond sprite to draw inline, so that the icon and the amount stay
    // together on one centred line.
    reward.SetSpriteSet({UiFactory::Art("Art/diamond.svg", {128, 128})});
    popup.diamondLabel = &reward;
    popup.summaryText = &ui.Label("Summary", panel, {0, 165}, {720, 60}, "", 42);
    popup.bestText = &ui.Label("Best", panel, {0, 100}, {720, 54}, "", 40, kGold);
    // Copied into the handler below as a pointer. Capturing this local by reference would leave
    // the handler with a dangling reference once the function returns.
    engine::GameObject* from = &reward.GetGameObject();
    ui.MakeButton("ClaimX5Button", panel, {0, -110}, {560, 140}, Tr("win.claimX5"), "Art/button-green.svg")
        .onClick.AddListener([&popup, from] { popup.ClaimX5(from); });
    // The plain claim is the cancel button here, so declining the larger reward still goes through
    // BackToMenu and not through a mere Hide.
    ui.MakeCancelButton("ClaimButton", panel, {0, -300}, {420, 120}, Tr("win.claim"), "Art/button.svg")
        .onClick.AddListener([&popup] { popup.BackToMenu(); });
    popup.GetGameObject().SetActive(false);
    return popup;
}

} // namespace

LevelUi LevelUiBuilder::Build(engine::Scene& scene) {
    // The factory lives only for this call. The objects it makes stay in the scene, and the result
    // merely points at them.
    UiFactory ui(scene);
    LevelUi level;
    level.canvas = &ui.Canvas();
    level.mainPopup = &BuildPlayScreen(ui, *level.canvas);
    // BuildPlayScreen puts the hints on the same object as MainPopup, which is why the lookup goes
    // through that component.
    level.tutorialHints = level.mainPopup->GetComponent<TutorialHints>();
    level.pausePopup = &BuildPause(ui, *level.canvas);
    level.losePopup = &BuildLose(ui, *level.canvas);
    level.winPopup = &BuildWin(ui, *level.canvas);
    // Built last, so the panel lies over the play screen and the other popups.
    level.loading = &LoadingBuilder::Build(ui, *level.canvas, "common.home");
    // The entries dereference the pointers set above, so a new screen has to be built before it is
    // listed here.
    level.popups = {
        UIManager::PopupProperty::InScene(*level.mainPopup), UIManager::PopupProperty::InScene(*level.pausePopup),
        UIManager::PopupProperty::InScene(*level.losePopup), UIManager::PopupProperty::InScene(*level.winPopup),
        UIManager::PopupProperty::InScene(*level.loading)};
    return level;
}

} // namespace game
