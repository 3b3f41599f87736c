/*
 * Assembles the menu scene: the world with the hero, one canvas with the screens and popups, the
 * popup manager, the ad objects and the menu controller. Build first creates the popups, then
 * lists them in the manager, and only then binds the main menu's buttons, because binding looks
 * into that list. Songs are loaded once the controller exists, since it receives the requestable
 * songs and the tutorial, and the table then goes to the ad overlay and the song menu. On the
 * canvas, what is created later lies above what came before.
 */
#include "game/scenes/MenuScene.h"

#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdLauncher.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/catalogue/Loading.h"
#include "game/catalogue/SongTable.h"
#include "game/common/EasySetting.h"
#include "game/common/HoldRepeat.h"
#include "game/common/UIAnimation.h"
#include "game/common/UIManager.h"
#include "game/common/mainMenuPopup.h"
#include "game/gameplay/ArrowManager.h"
#include "game/menu/CalibrationPopup.h"
#include "game/menu/FakeLoading.h"
#include "game/menu/MenuController.h"
#include "game/menu/MenuScreen.h"
#include "game/menu/RainbowTime.h"
#include "game/menu/RatePopup.h"
#include "game/menu/SettingPopup.h"
#include "game/menu/TakeIcon.h"
#include "game/progress/CharacterHolder.h"
#include "game/progress/DataManager.h"
#include "game/progress/DiamondLabel.h"
#include "game/progress/FreeCoin.h"
#include "game/progress/LuckyPopup.h"
#include "game/progress/ModelComponents.h"
#include "game/progress/ModelInfo.h"
#include "game/progress/Shop.h"
#include "game/progress/UIRewardLogin.h"
#include "game/scenes/AdOverlayBuilder.h"
#include "game/scenes/CalibrationBuilder.h"
#include "game/scenes/DailyPopupsBuilder.h"
#include "game/scenes/LoadingBuilder.h"
#include "game/scenes/NoticePopupBuilder.h"
#include "game/scenes/RainbowOfferBuilder.h"
#include "game/scenes/ShopBuilder.h"
#include "game/scenes/SongMenuBuilder.h"
#include "game/scenes/ToastBuilder.h"
#include "game/scenes/UiColors.h"
#include "game/scenes/UiFactory.h"

#include "engine/assets/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string_view>

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

const Color kSky{0.06f, 0.04f, 0.12f};
// Slightly transparent, for the offset copies behind the title and the subtitle.
const Color kShadow{0.18f, 0.04f, 0.25f, 0.9f};
constexpr float kButtonFont = 44;

// The world behind the menu: the camera looks at the hero from the front, with a backdrop
// far behind it.
constexpr engine::Vector3 kCameraPosition{0, 1.6f, -6};
// The origin in x and z, six units in front of the camera.
constexpr engine::Vector3 kHeroPosition{0, 0.9f, 0};
constexpr engine::Vector3 kHeroAngles{0, 180, 0}; // facing the camera
// The camera stands at z -6, so the picture is 36 units away. A 60° field spans 2 × 36 × tan 30° ≈
// 41.6 units there, which the width of 44 just covers.
constexpr float kBackdropDepth = 30;
constexpr float kBackdropWidth = 44; // world units: covers the camera's view at that depth
constexpr const char* kBackdrop = "Backgrounds/neon-grid.svg";

void BuildWorld(engine::Scene& scene) {
    GameObject& camera = scene.CreateObject("Main Camera");
    // The tag marks this as the scene's main camera, for code that looks it up that way.
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.GetTransform().SetPosition(kCameraPosition);
    engine::Camera& lens = camera.AddComponent<engine::Camera>();
    lens.SetFieldOfView(60);
    // The far plane at 100 leaves ample room for the backdrop at 36 units. Moving the backdrop
    // beyond it would make it vanish.
    lens.SetClipPlanes(0.3f, 100);
    lens.SetBackgroundColor(kSky);

    GameObject& backdrop = scene.CreateObject("Background");
    backdrop.GetTransform().SetPosition({0, 1.6f, kBackdropDepth});
    auto& picture = backdrop.AddComponent<engine::SpriteRenderer>(engine::MakeSprite(kBackdrop, {1080, 1920}));
    // 1080 / 44 ≈ 24.5 pixels per unit, which makes the picture 44 units wide and about 78 high.
    picture.SetPixelsPerUnit(1080 / kBackdropWidth);
}

// The hero in the current character and weapon, facing the player.
GameObject& BuildHero(engine::Scene& scene) {
    GameObject& hero = scene.CreateObject("Hero");
    hero.GetTransform().SetPosition(kHeroPosition);
    hero.GetTransform().SetEulerAngles(kHeroAngles);
    hero.AddComponent<CharacterHolder>(); // dresses the hero in the current choice when it first shows
    hero.SetActive(false);                // shown by the menu controller
    return hero;
}

// Puts the diamond balance in the top right corner, with the number aligned right so that it grows
// away from the icon.
void BuildBalance(UiFactory& ui, GameObject& canvas) {
    engine::Text& balance =
        ui.Label("Diamonds", canvas, {310, 870}, {300, 70}, "0", 48, kGold, engine::TextAlignment::MiddleRight);
    ui.Picture("DiamondIcon", canvas, {490, 870}, {64, 64}, "Art/diamond.svg").GetGameObject().AddComponent<TakeIcon>();
    DiamondLabel& label = balance.GetGameObject().AddComponent<DiamondLabel>();
    label.text = &balance;
    // The template's builder may run long after this function has returned, so it makes its own
    // factory from the root's scene instead of capturing `ui`, which is a local of Build.
    label.diamondTemplate = engine::MakePrefab("Diamond", [](GameObject& root) {
        UiFactory factory(root.GetScene());
        factory.Picture("Icon", root, {0, 0}, {64, 64}, "Art/diamond.svg");
    });
}

// A popup of the scene that covers the screen, hidden until shown.
template <typename T>
T& ScenePopup(UiFactory& ui, GameObject& canvas, const char* name, float backdropAlpha) {
    GameObject& root = ui.FullScreen(name, canvas);
    // An alpha of 0 means no shade at all. The main menu asks for that, so the hero and the world
    // stay visible behind it.
    if (backdropAlpha > 0) ui.Backdrop(root, backdropAlpha);
    T& popup = root.AddComponent<T>();
    popup.isInScene = true;
    // Callers fill the popup afterwards, so its children are added under a root that is already
    // inactive and nothing flashes up while the scene is built.
    root.SetActive(false);
    return popup;
}

engine::Button& MenuButton(UiFactory& ui, GameObject& parent, const char* name, Vector2 position, Vector2 size,
                           std::string_view captionKey, const char* art = "Art/button.svg") {
    engine::Button& button = ui.MakeButton(name, parent, position, size, "", art);
    // The button itself gets no text; the caption is a child named after it, such as "PlayButton
    // Caption", so that it can have the menu's own font size.
    ui.Caption(button, fmt::format("{} Caption", name), Tr(captionKey), kButtonFont);
    return button;
}

// Pointers into the main menu's objects, which the scene keeps. They serve to carry the buttons
// from BuildMainMenu to the binding and the badges in Build.
struct MainMenuButtons {
    engine::Button* play;
    engine::Button* shop;
    engine::Button* reward;
    engine::Button* lucky;
    engine::Button* rate;
    engine::Button* settings;
    engine::Button* freeCoin;
};

MainMenuButtons BuildMainMenu(UiFactory& ui, mainMenuPopup& menu) {
    GameObject& root = menu.GetGameObject();
    // A dark copy behind the title keeps it readable over the bright sun of the backdrop.
    ui.Label("TitleShadow", root, {8, 712}, {1000, 140}, "beatroad", 120, kShadow);
    // Created after its shadow so that it lies on top; the shadow is shifted by 8 units right and
    // down.
    ui.Label("Title", root, {0, 720}, {1000, 140}, "beatroad", 120, Color::White());
    ui.Label("SubtitleShadow", root, {4, 616}, {1000, 60}, Tr("menu.subtitle"), 40, kShadow);
    ui.Label("Subtitle", root, {0, 620}, {1000, 60}, Tr("menu.subtitle"), 40);
    MainMenuButtons buttons{};
    buttons.play = &MenuButton(ui, root, "PlayButton", {0, -300}, {620, 170}, "menu.play", "Art/button-green.svg");
    // Six buttons in two rows of three. The columns stand 350 apart and the buttons are 320 wide,
    // which leaves 30 units between them.
    buttons.shop = &MenuButton(ui, root, "ShopButton", {-350, -500}, {320, 130}, "menu.shop");
    buttons.reward = &MenuButton(ui, root, "DailyRewardButton", {0, -500}, {320, 130}, "menu.dailyReward");
    buttons.lucky = &MenuButton(ui, root, "LuckyWheelButton", {350, -500}, {320, 130}, "menu.luckyWheel");
    buttons.rate = &MenuButton(ui, root, "RateButton", {-350, -660}, {320, 130}, "menu.rate");
    buttons.settings = &MenuButton(ui, root, "SettingsButton", {0, -660}, {320, 130}, "menu.settings");
    buttons.freeCoin = &MenuButton(ui, root, "FreeCoinButton", {350, -660}, {320, 130}, "menu.freeDiamonds");
    ui.Picture("FreeCoinIcon", buttons.freeCoin->GetGameObject(), {130, 40}, {56, 56}, "Art/icon-ad.svg");
    // This button gets its behaviour from the component on it, so BindButtons leaves it out.
    buttons.freeCoin->GetGameObject().AddComponent<FreeCoin>();
    return buttons;
}

// `table` may be null when the songs did not load; it is handed on as it is.
void BuildSongMenu(UiFactory& ui, MenuScreen& popup, std::shared_ptr<SongTable> table) {
    SongMenuPage page = SongMenuBuilder::Build(ui, popup.GetGameObject(), std::move(table));
    page.backButton->onClick.AddListener([] { MenuController::Instance().BackToMainMenu(); });
}

// The settings panel's rows: every name in one column on the left, its control on the right.
constexpr float kSettingNameX = -190; // centre of the names' column; 420 wide, its left edge at -400
constexpr engine::Vector2 kSettingNameSize{420, 90};
constexpr float kSettingNameFont = 48;

// A row's name in the string table: "settings." and the row's name in lower camel case
// ("Audio offset" → "settings.audioOffset"); its objects keep the English name.
std::string SettingKey(std::string_view caption) {
    // "Frame cap" runs like this: F is lowered because the name is still empty, the space is
    // dropped but marks a word start, and the c after it becomes C, which gives
    // "settings.frameCap". The remaining letters keep their case.
    std::string name;
    bool wordStart = false;
    for (const char c : caption) {
        // tolower and toupper are undefined for negative values, which a plain char may hold, so
        // the letter goes through unsigned char first.
        const auto letter = static_cast<unsigned char>(c);
        if (c != ' ')
            name += static_cast<char>(name.empty() ? std::tolower(letter) : wordStart ? std::toupper(letter) : c);
        wordStart = c == ' ';
    }
    return "settings." + name;
}

// The caption serves twice, as the start of the object's name and as the source of the string key.
// Rewording a caption therefore also changes the key that is looked up.
void SettingName(UiFactory& ui, GameObject& panel, std::string_view caption, float y) {
    ui.Label(fmt::format("{} Label", caption), panel, {kSettingNameX, y}, kSettingNameSize, Tr(SettingKey(caption)),
             kSettingNameFont, Color::White(), engine::TextAlignment::MiddleLeft);
}

engine::Toggle& SettingToggle(UiFactory& ui, GameObject& panel, const char* caption, EasySetting::Type type, float y) {
    SettingName(ui, panel, caption, y);
    engine::Image& back =
        ui.Picture(fmt::format("{} Toggle", caption), panel, {300, y}, {180, 90}, "Art/toggle-off.svg");
    back.SetRaycastTarget(true);
    // The "on" art is a child of the same size and covers the "off" art completely, so showing or
    // hiding this one image is enough to switch the look.
    engine::Image& mark = ui.Picture("On", back.GetGameObject(), {0, 0}, {180, 90}, "Art/toggle-on.svg");
    engine::Toggle& toggle = back.GetGameObject().AddComponent<engine::Toggle>();
    toggle.graphic = &mark;
    EasySetting& setting = back.GetGameObject().AddComponent<EasySetting>();
    // The type tells the shared component which setting this row stands for, as the rows are
    // otherwise alike.
    setting.type = type;
    return toggle;
}

// A button of a stepper row: a tap steps once in its direction, holding it repeats ever quicker.
void StepButton(UiFactory& ui, GameObject& panel, std::string name, engine::Vector2 at, const char* sign, int direction,
                const std::function<void(int)>& stepBy) {
    engine::Button& button = ui.MakeButton(std::move(name), panel, at, {100, 90}, sign);
    HoldRepeat& repeat = button.GetGameObject().AddComponent<HoldRepeat>();
    // A hold reports how many steps are due, and the sign comes from the button: 3 steps on a
    // minus button call stepBy(-3).
    repeat.onRepeat = [stepBy, direction](int steps) { stepBy(direction * steps); };
    // Letting go after a hold can also arrive as a click. TakeClick is asked first, so a click it
    // turns down adds no further step. The captured component sits on the same object as the
    // button.
    button.onClick.AddListener([&repeat, stepBy, direction] {
        if (repeat.TakeClick()) stepBy(direction);
    });
}

// A row of the settings: its name on the left, the value between a minus and a plus button.
engine::Text& StepperRow(UiFactory& ui, GameObject& panel, const char* caption, float y,
                         const std::function<void(int)>& stepBy) {
    SettingName(ui, panel, caption, y);
    // The three parts meet edge to edge: minus from 60 to 160, value from 160 to 290, plus from
    // 290 to 390. Widening one means moving the others.
    StepButton(ui, panel, fmt::format("{} Minus", caption), {110, y}, "-", -1, stepBy);
    engine::Text& value = ui.Label(fmt::format("{} Value", caption), panel, {225, y}, {130, 80}, "", 40, kGold);
    StepButton(ui, panel, fmt::format("{} Plus", caption), {340, y}, "+", 1, stepBy);
    // The text is still blank. The caller stores the reference in the popup, which writes the
    // value.
    return value;
}

// A row whose value is the caption of the button that changes it.
engine::Text& ChoiceRow(UiFactory& ui, GameObject& panel, const char* name, std::string_view caption, float y,
                        engine::Action change) {
    SettingName(ui, panel, caption, y);
    // Spans x from 60 to 390, the same width that a stepper row takes up with its two buttons and
    // value.
    engine::Button& button = ui.MakeButton(name, panel, {225, y}, {330, 90}, "");
    button.onClick.AddListener(std::move(change));
    // The button's caption is the value itself, so the caller gets that text and not the button.
    return ui.Caption(button, fmt::format("{} Value", caption), "", 40);
}

// The settings' rows, top to bottom, and what stands under them (canvas units in the panel).
constexpr float kSettingsPanelHeight = 1680;
// Row 0 stands here and row 10, the last one used, at 640 - 10 × 104 = -400. Its lower edge is at
// -445, ten units above the calibrate button, so another row needs the items below moved.
constexpr float kFirstSettingY = 640;
constexpr float kSettingStep = 104; // rows are 90 high

float SettingRowY(int row) { return kFirstSettingY - static_cast<float>(row) * kSettingStep; }

// Fills the settings popup row by row. Rows that show a value return their text, which the popup
// keeps so that it can refresh it after a change.
void BuildSettings(UiFactory& ui, SettingPopup& popup) {
    GameObject& root = popup.GetGameObject();
    root.AddComponent<UIAnimation>();
    engine::Image& panel = ui.Panel("Panel", root, {0, 0}, {900, kSettingsPanelHeight});
    GameObject& box = panel.GetGameObject();
    ui.Label("Title", box, {0, 760}, {700, 100}, Tr("settings.title"), 72, kGold);
    SettingToggle(ui, box, "Sound", EasySetting::Type::Sfx, SettingRowY(0));
    SettingToggle(ui, box, "Music", EasySetting::Type::Music, SettingRowY(1));
    SettingToggle(ui, box, "Vibration", EasySetting::Type::Vibrate, SettingRowY(2));
    // The handlers hold a handle instead of a reference and ask it on each press, so a press that
    // comes after the popup is gone does nothing.
    engine::Handle<SettingPopup> self(popup);
    // Turns a method of the popup into a button handler. The method pointer and the handle are
    // copied into the handler, so it does not depend on this function's locals.
    auto on = [self](void (SettingPopup::*action)()) {
        return [self, action] {
            if (SettingPopup* live = self.Get()) (live->*action)();
        };
    };
    // The same for the stepper rows, whose methods also take the signed number of steps.
    auto step = [self](void (SettingPopup::*action)(int32_t)) {
        return [self, action](int steps) {
            if (SettingPopup* live = self.Get()) (live->*action)(steps);
        };
    };
    // Rows 3 and 4 pass their steps on to the popup, which is where the offsets are changed;
    // nothing here limits the values.
    popup.audioOffsetLabel = &StepperRow(ui, box, "Audio offset", SettingRowY(3), step(&SettingPopup::StepAudioOffset));
    popup.visualOffsetLabel =
        &StepperRow(ui, box, "Visual offset", SettingRowY(4), step(&SettingPopup::StepVisualOffset));
    popup.frameCapLabel =
        &ChoiceRow(ui, box, "FrameCapButton", "Frame cap", SettingRowY(5), on(&SettingPopup::NextFrameCap));
    popup.lowPowerLabel =
        &ChoiceRow(ui, box, "LowPowerButton", "Low power", SettingRowY(6), on(&SettingPopup::ToggleLowPower));
    popup.colorBlindLabel =
        &ChoiceRow(ui, box, "ColorBlindButton", "Colour blind", SettingRowY(7), on(&SettingPopup::NextColorBlind));
    popup.reducedMotionLabel = &ChoiceRow(ui, box, "ReducedMotionButton", "Reduced motion", SettingRowY(8),
                                          on(&SettingPopup::ToggleReducedMotion));
    popup.largeTextLabel =
        &ChoiceRow(ui, box, "LargeTextButton", "Large text", SettingRowY(9), on(&SettingPopup::ToggleLargeText));
    popup.languageLabel =
        &ChoiceRow(ui, box, "LanguageButton", "Language", SettingRowY(10), on(&SettingPopup::NextLanguage));
    // Opens a different popup, which Build creates and registers separately.
    ui.MakeButton("CalibrateButton", box, {0, -515}, {520, 120}, Tr("settings.calibrate"), "Art/button-green.svg")
        .onClick.AddListener(on(&SettingPopup::OpenCalibration));
    popup.versionLabel = &ui.Label("Version", box, {0, -615}, {700, 60}, "", 36, Color(0.7f, 0.7f, 0.8f));
    ui.MakeCancelButton("SettingsCloseButton", box, {0, -725}, {360, 120}, Tr("common.close"), "Art/button-red.svg")
        .onClick.AddListener(on(&SettingPopup::Hide));
}

void BuildRate(UiFactory& ui, RatePopup& popup) {
    GameObject& root = popup.GetGameObject();
    root.AddComponent<UIAnimation>();
    // Read once while the scene is built; the default link stands in when the setting is absent.
    popup.linkApp = engine::Settings::Current().GetString(RatePopup::LinkSetting, RatePopup::DefaultLink);
    engine::Image& panel = ui.Panel("Panel", root, {0, 0}, {820, 640});
    GameObject& box = panel.GetGameObject();
    ui.Label("Title", box, {0, 210}, {700, 100}, Tr("rate.title"), 64, kGold);
    ui.Label("Message", box, {0, 80}, {700, 120}, Tr("rate.message"), 40);
    // As in the settings, the handlers go through a handle and do nothing once the popup has gone.
    engine::Handle<RatePopup> self(popup);
    ui.MakeButton("RateNowButton", box, {0, -60}, {460, 130}, Tr("rate.now"), "Art/button-green.svg")
        .onClick.AddListener([self] {
            if (RatePopup* live = self.Get()) live->OnRateClick();
        });
    ui.MakeCancelButton("RateLaterButton", box, {0, -220}, {360, 110}, Tr("rate.later"), "Art/button-red.svg")
        .onClick.AddListener([self] {
            if (RatePopup* live = self.Get()) live->Hide();
        });
}

// The start-up loading screen: opaque, above everything; the bar grows from its left end.
FakeLoading& BuildFakeLoading(UiFactory& ui, GameObject& canvas) {
    GameObject& root = ui.FullScreen("FakeLoading", canvas);
    ui.Picture("Background", root, {0, 0}, {1080, 1920}, "Backgrounds/city-night.svg");
    // The shade also takes the pointer hits, so taps do not reach the menu underneath while the
    // loading screen is up.
    ui.Backdrop(root, 0.35f).SetRaycastTarget(true);
    FakeLoading& loading = root.AddComponent<FakeLoading>();
    ui.Label("Title", root, {0, 300}, {1000, 160}, "beatroad", 140, kGold);
    const Vector2 full{800, 44};
    engine::Image& track = ui.Picture("Track", root, {0, -300}, full, "Art/bar-back.svg");
    track.SetType(engine::ImageType::Sliced);
    // The 32-unit borders keep the rounded ends in shape, and only the middle of the sliced
    // picture stretches.
    track.SetSprite(UiFactory::Art("Art/bar-back.svg", {512, 64}, {32, 32, 32, 32}));
    // Starts with no width at the track's left end, x -400.
    GameObject& bar = ui.Node("Bar", root, {-full.x / 2, -300}, {0, full.y});
    engine::RectTransform& rect = *bar.GetComponent<engine::RectTransform>();
    // With the pivot on the left edge, a wider bar grows to the right only. At half progress it is
    // 400 wide and runs from -400 to 0.
    rect.SetPivot({0, 0.5f});
    engine::Image& fill = bar.AddComponent<engine::Image>();
    fill.SetSprite(UiFactory::Art("Art/bar-fill.svg", {512, 64}, {32, 32, 32, 32}));
    fill.SetType(engine::ImageType::Sliced);
    fill.SetColor(Color(0.3f, 0.8f, 1.0f));
    fill.SetRaycastTarget(false);
    // The component gets the bar's transform to resize and the full size to aim for, so both must
    // match the track.
    loading.sr = &rect;
    loading.max = full;
    loading.percent = &ui.Label("Percent", root, {0, -390}, {400, 70}, "0%", 48);
    root.SetActive(false); // the menu controller shows it on the first entry of a run
    return loading;
}

// Binds a button to the operation that opens popup class Popup; when the scene does not list
// that popup (before the manager's Init) the button is dimmed.
template <typename Popup>
void Bind(engine::Button* button, const UIManager& manager, void (MenuController::*show)()) {
    // The controller is looked up on the press and not here, because Build creates it only after
    // the buttons are bound.
    button->onClick.AddListener([show] { (MenuController::Instance().*show)(); });
    const std::string& type = engine::TypeName<Popup>();
    // The list is read once, at this moment. A popup added to it later would not make the button
    // active again.
    button->SetInteractable(
        std::any_of(manager.popupProperties.begin(), manager.popupProperties.end(),
                    [&type](const UIManager::PopupProperty& property) { return property.type == type; }));
}

// Needs the manager's list to be complete. Each button is paired with the class whose presence
// decides whether it can be pressed.
void BindButtons(const MainMenuButtons& buttons, const UIManager& manager) {
    Bind<MenuScreen>(buttons.play, manager, &MenuController::ShowSongMenu);
    Bind<Shop>(buttons.shop, manager, &MenuController::ShowShop);
    Bind<UIRewardLogin>(buttons.reward, manager, &MenuController::ShowReward);
    Bind<LuckyPopup>(buttons.lucky, manager, &MenuController::ShowLuckySpin);
    Bind<RatePopup>(buttons.rate, manager, &MenuController::ShowRate);
    Bind<SettingPopup>(buttons.settings, manager, &MenuController::ShowSetting);
}

// Loads the song table and the tutorial independently, so one can be missing without the other.
// Without a table the error is logged and null is returned, and the menu is still built.
std::shared_ptr<SongTable> LoadSongs(MenuController& controller) {
    std::shared_ptr<SongTable> table;
    if (std::optional<SongTable> loaded = SongTable::Load(SongTable::ResourcePath)) {
        table = std::make_shared<SongTable>(std::move(*loaded));
        // Joins the songs of every mod into one flat list on the controller, in the table's order
        // and without removing duplicates.
        for (const SongTable::Mod& mod : table->mod)
            controller.requestable.insert(controller.requestable.end(), mod.songs.begin(), mod.songs.end());
    } else {
        engine::Log::Error("menu: the song table could not be loaded");
    }
    if (std::optional<Song> tutorial = Song::Load("Song/tutorial"))
        controller.tutorialSong = std::make_shared<Song>(*tutorial);
    return table;
}

// The first level of an installation is the tutorial: it has been played once the tutorial
// flag is stored and no tutorial level is running.
bool FirstLevelPlayed() {
    // The stored flag is checked first, so the search through the scene is skipped as long as the
    // tutorial has not been done.
    if (!DataManager::Tutorial()) return false;
    const ArrowManager* level = engine::ActiveScene().FindObjectOfType<ArrowManager>();
    // With no level in the active scene the answer is true; a running level counts against it only
    // when it is the tutorial.
    return !(level && level->isTutorial);
}

} // namespace

void MenuScene::Build(engine::Scene& scene) {
    // Comes before the hero and the shop are built, so the model components are already registered
    // by then.
    ModelComponents::Register();
    BuildWorld(scene);
    GameObject& hero = BuildHero(scene);

    UiFactory ui(scene);
    GameObject& canvas = ui.Canvas();
    // The screens are created from back to front. Moving one of these calls changes what covers
    // what on the canvas.
    mainMenuPopup& mainMenu = ScenePopup<mainMenuPopup>(ui, canvas, "MainMenu", 0);
    MainMenuButtons buttons = BuildMainMenu(ui, mainMenu);
    MenuScreen& songMenu = ScenePopup<MenuScreen>(ui, canvas, "SongMenu", 0.55f);
    BuildBalance(ui, canvas); // above the song menu, where diamonds are spent
    SettingPopup& settings = ScenePopup<SettingPopup>(ui, canvas, "Settings", 0.6f);
    BuildSettings(ui, settings);
    CalibrationPopup& calibration = CalibrationBuilder::Build(ui, canvas);
    RatePopup& rate = ScenePopup<RatePopup>(ui, canvas, "Rate", 0.6f);
    BuildRate(ui, rate);
    ShopUi shop = ShopBuilder::Build(ui, canvas);
    DailyPopups daily = DailyPopupsBuilder::Build(ui, canvas);
    // The offer may come back without a popup, so the component that depends on it is added only
    // when there is one.
    RainbowOffer rainbow = RainbowOfferBuilder::Build(ui, canvas, RainbowOfferBuilder::LoadRainbowSong());
    if (rainbow.popup) mainMenu.GetGameObject().AddComponent<RainbowTime>();
    Loading& loading = LoadingBuilder::Build(ui, canvas, "common.back");
    // Created after the menu's popups so that it covers them, while the notice and the toast come
    // later and can still appear above it. It is not listed in the manager; the controller holds
    // it directly.
    FakeLoading& fakeLoading = BuildFakeLoading(ui, canvas);
    NoticePopup& notice = NoticePopupBuilder::Build(ui, canvas);
    ToastBuilder::Build(ui);

    UIManager& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
    for (UIPopup* popup :
         std::initializer_list<UIPopup*>{&loading, &mainMenu, &songMenu, &settings, &calibration, &rate, &notice})
        manager.popupProperties.push_back(UIManager::PopupProperty::InScene(*popup));
    // Each of these builders brings its own list of entries, which are appended behind the single
    // popups. An empty list simply adds nothing.
    for (const std::vector<UIManager::PopupProperty>* more : {&shop.popups, &daily.popups, &rainbow.popups})
        manager.popupProperties.insert(manager.popupProperties.end(), more->begin(), more->end());
    // Has to follow both loops above, or the buttons of popups not yet listed would be dimmed.
    BindButtons(buttons, manager);
    // The badges ask these functions for the current state, so nothing has to tell the menu when a
    // reward falls due or is taken.
    DailyPopupsBuilder::AddBadge(ui, *buttons.reward, [] { return UIRewardLogin::HasClaimableSlot(); });
    DailyPopupsBuilder::AddBadge(ui, *buttons.lucky, [] { return LuckyPopup::IsFreeSpinDue(); });
    scene.CreateObject("AdsManager").AddComponent<AdsManager>().ApplySettings(engine::Settings::Current());
    scene.CreateObject("AppOpenAdLauncher").AddComponent<AppOpenAdLauncher>();

    MenuController& controller = scene.CreateObject("MenuController").AddComponent<MenuController>();
    controller.character = &hero;
    controller.fakeLoading = &fakeLoading;
    // App-open ads only once the first level has been played (never on a first launch, nor
    // over the tutorial); until then the loading screen does not wait for one.
    AppOpenAdManager::Instance().wanted = [] { return FirstLevelPlayed(); };
    // Reports ready at once when no ad is wanted, otherwise only when one has loaded. On a first
    // launch it is therefore true from the start, and the loading screen is not held up.
    fakeLoading.adReady = [] {
        AppOpenAdManager& appOpen = AppOpenAdManager::Instance();
        return !appOpen.Wanted() || appOpen.GetAdsReady();
    };
    // The controller must exist by now, as loading also fills its song lists.
    std::shared_ptr<SongTable> table = LoadSongs(controller);
    // The overlay gets only a plain pointer, which may be null. This has to come before the next
    // line, which moves the table away and leaves `table` empty.
    AdOverlayBuilder::Build(ui, table.get());
    // Fills the popup created near the top of this function. Its place on the canvas was fixed
    // then, so filling it last does not bring it in front of the balance or the other popups.
    BuildSongMenu(ui, songMenu, std::move(table));
}

} // namespace game
