/*
 * Fills the menu scene from top to bottom on one canvas, then adds the managers as separate scene
 * objects. The MenuScreen component on the canvas is the hub: its song data is loaded first, then
 * BuildSongList stores the buttons and labels in it and binds the paging and replay buttons. Data
 * that fails to load leaves its fields unset, and the rest of the scene is still built. The
 * loading popup has to exist before the UIManager can list it.
 */
#include "game/scenes/MenuScene.h"

#include "game/ads/AdsManager.h"
#include "game/catalogue/Loading.h"
#include "game/catalogue/SongTable.h"
#include "game/common/UIManager.h"
#include "game/menu/MenuScreen.h"
#include "game/progress/DiamondLabel.h"
#include "game/scenes/UiFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"

#include <fmt/format.h>

namespace game {
namespace {

const engine::Color kGold{1.0f, 0.85f, 0.3f};

Loading& BuildLoading(UiFactory& ui, engine::GameObject& canvas) {
    engine::GameObject& root = ui.FullScreen("Loading", canvas);
    ui.Backdrop(root, 0.8f);
    Loading& loading = root.AddComponent<Loading>();
    loading.isInScene = true;
    ui.Label("Title", root, {0, 200}, {800, 100}, "Loading", 70, kGold);
    loading.fill = &ui.Bar("Progress", root, {0, 40}, {800, 44}, engine::Color(0.3f, 0.8f, 1.0f));
    loading.text = &ui.Label("Percent", root, {0, -50}, {400, 70}, "0%", 48);
    loading.message = &ui.Label("Message", root, {0, -170}, {1000, 140}, "", 40, engine::Color(1, 0.4f, 0.4f));
    loading.backButton = &ui.MakeButton("BackButton", root, {0, -420}, {400, 130}, "Back", "Art/button-red.svg");
    root.SetActive(false);
    return loading;
}

void BuildSongList(UiFactory& ui, engine::GameObject& canvas, MenuScreen& menu) {
    for (int slot = 0; slot < MenuScreen::SongsPerPage; ++slot) {
        // Rows step down by 120 units from 430, so slot 2 is at 190; buttons 104 high leave gaps
        // of 16. The button and the label of a slot get the same index in their two lists.
        float y = 430 - 120.0f * static_cast<float>(slot);
        engine::Button& button = ui.MakeButton(fmt::format("Song{}", slot), canvas, {0, y}, {760, 104}, "");
        menu.songButtons.push_back(&button);
        menu.songLabels.push_back(&ui.Label(fmt::format("Song{} Name", slot), button.GetGameObject(), {0, 0}, {720, 100},
                                            "", 42));
    }
    ui.MakeButton("PreviousPage", canvas, {-300, -560}, {160, 110}, "<").onClick.AddListener([&menu] {
        // The page is read at the time of the click, not when the listener is bound. No range is
        // checked here: ShowPage is handed the neighbouring number even at either end of the list.
        menu.ShowPage(menu.page - 1);
    });
    ui.MakeButton("NextPage", canvas, {300, -560}, {160, 110}, ">").onClick.AddListener([&menu] {
        menu.ShowPage(menu.page + 1);
    });
    menu.pageLabel = &ui.Label("Page", canvas, {0, -560}, {300, 80}, "", 40);
    const char* names[] = {"Easy", "Normal", "Hard"};
    // The buttons are centred at x = -300, 0 and 300 and are stored in the order Easy, Normal,
    // Hard, so the list index tells the difficulty.
    for (int i = 0; i < 3; ++i)
        menu.difficultyButtons.push_back(
            &ui.MakeButton(fmt::format("{}Button", names[i]), canvas, {-300.0f + 300.0f * static_cast<float>(i), 600},
                           {260, 100}, names[i]));
    menu.difficultyLabel = &ui.Label("Difficulty", canvas, {0, 700}, {500, 70}, "", 48);
    ui.MakeButton("PlayLastButton", canvas, {0, -720}, {560, 130}, "Play last song", "Art/button-green.svg")
        .onClick.AddListener([&menu] { menu.PlayLast(); });
}

} // namespace

void MenuScene::Build(engine::Scene& scene) {
    UiFactory ui(scene);
    engine::GameObject& canvas = ui.Canvas();
    ui.Picture("Background", canvas, {0, 0}, {1080, 1920}, "Art/background-neon-grid.svg");
    ui.Label("Title", canvas, {0, 840}, {1000, 120}, "beatroad", 96, kGold);

    engine::Text& balance = ui.Label("Diamonds", canvas, {330, 760}, {300, 70}, "0", 48, kGold,
                                     engine::TextAlignment::MiddleRight);
    // The balance's box ends at 330 + 150 = 480 and the icon starts at 510 - 32 = 478. The number
    // is right-aligned, so more digits grow away from the icon.
    ui.Picture("DiamondIcon", canvas, {510, 760}, {64, 64}, "Art/diamond.svg");
    DiamondLabel& label = balance.GetGameObject().AddComponent<DiamondLabel>();
    label.text = &balance;
    // The lambda makes its own UiFactory from the root's scene instead of capturing the one above,
    // which is gone once Build returns.
    label.diamondTemplate = engine::MakePrefab("Diamond", [](engine::GameObject& root) {
        UiFactory factory(root.GetScene());
        factory.Picture("Icon", root, {0, 0}, {64, 64}, "Art/diamond.svg");
    });

    MenuScreen& menu = canvas.AddComponent<MenuScreen>();
    if (std::optional<SongTable> table = SongTable::Load("Song Table")) {
        menu.songs = MenuScreen::PlayableSongs(*table);
        // Adds the songs of each mod to one flat list, separate from the list that PlayableSongs
        // picks out.
        for (const SongTable::Mod& mod : table->mod) menu.requestable.insert(menu.requestable.end(), mod.songs.begin(), mod.songs.end());
    } else {
        engine::Log::Error("menu: the song table could not be loaded");
    }
    // The loaded song is local to this statement, so a shared copy goes to the menu. If loading
    // fails, the menu's tutorial is not set.
    if (std::optional<Song> tutorial = Song::Load("Song/tutorial")) menu.tutorial = std::make_shared<Song>(*tutorial);
    BuildSongList(ui, canvas, menu);

    Loading& loading = BuildLoading(ui, canvas);
    UIManager& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
    manager.popupProperties.push_back(UIManager::PopupProperty::InScene(loading));
    scene.CreateObject("AdsManager").AddComponent<AdsManager>();
}

} // namespace game
