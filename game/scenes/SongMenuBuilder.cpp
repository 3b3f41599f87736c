#include "game/scenes/SongMenuBuilder.h"

#include "game/catalogue/ModItem.h"
#include "game/catalogue/ModMenu.h"
#include "game/catalogue/SongItem.h"
#include "game/catalogue/SongMenu.h"
#include "game/catalogue/SongPreview.h"
#include "game/scenes/UiColors.h"
#include "game/scenes/UiFactory.h"

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"

#include <fmt/format.h>

namespace game {
namespace {

const engine::Color kDim{0.82f, 0.85f, 1.0f};
// The chosen pack's name, dark on its light blue face (gold was hard to read there); the
// gold bar under it marks it too.
const engine::Color kTabChosen{0.1f, 0.08f, 0.3f};
const engine::Color kListPanel{0.16f, 0.12f, 0.32f, 0.96f};
constexpr float kTabSpacing = 8;
constexpr float kCardWidth = 1000;
constexpr float kCardHeight = 230; // the rest of SongMenu::ItemHeight is the gap below
constexpr float kTabFont = 30;
// Buy and Try: a caption and, at the right end of the face, the diamond or the ad icon.
constexpr engine::Vector2 kPriceButton{250, 90};
constexpr float kPriceIconX = 66;    // the icon's centre from the button's
constexpr float kPriceIconRoom = 62; // of the face kept for it

// A list's viewport: catches presses between its items and cuts the items at its edges.
engine::RecyclingScrollList& MakeList(UiFactory& ui, engine::GameObject& parent, std::string name,
                                      engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& node = ui.Node(std::move(name), parent, position, size);
    node.AddComponent<engine::Image>().SetColor(engine::Color::Clear());
    node.AddComponent<engine::RectMask>();
    return node.AddComponent<engine::RecyclingScrollList>();
}

engine::PrefabRef TabTemplate() {
    return engine::MakePrefab("ModTab", [](engine::GameObject& root) {
        UiFactory ui(root.GetScene());
        root.AddComponent<engine::RectTransform>();
        ModItem& item = root.AddComponent<ModItem>();
        item.button = &ui.MakeButton("ModButton", root, {0, 6}, {ModMenu::TabWidth - kTabSpacing, 96}, "");
        item.nameText = &ui.Caption(*item.button, "ModName", "", kTabFont);
        item.check = &ui.Picture("ModCheck", root, {0, -50}, {180, 12}, "Art/bar-fill.svg", kGold).GetGameObject();
        item.enable = kTabChosen;
        item.disable = engine::Color::White();
    });
}

void BuildDifficultyRow(UiFactory& ui, engine::GameObject& card, SongItem& item) {
    ui.MakeButton("EasierButton", card, {-235, -62}, {76, 76}, "<").onClick.AddListener([&item] {
        item.ChangeDifficult(-1);
    });
    item.diff = &ui.Label("Difficulty", card, {-90, -62}, {200, 60}, "", 42);
    ui.MakeButton("HarderButton", card, {55, -62}, {76, 76}, ">").onClick.AddListener([&item] {
        item.ChangeDifficult(1);
    });
}

void BuildPriceButtons(UiFactory& ui, engine::GameObject& card, SongItem& item) {
    engine::GameObject& purchased = ui.Node("Purchased", card, {355, 0}, {240, 200});
    ui.MakeButton("SongPlayButton", purchased, {0, 0}, {230, 110}, Tr("songs.play"), "Art/button-green.svg")
        .onClick.AddListener([&item] { item.Play(); });
    item.purchased = &purchased;

    engine::GameObject& buy = ui.Node("Buy", card, {355, 0}, {kPriceButton.x, 200});
    engine::Button& buyButton = ui.MakeButton("BuyButton", buy, {0, 50}, kPriceButton, "");
    buyButton.onClick.AddListener([&item] { item.Buy(); });
    ui.Caption(buyButton, "BuyCaption", Tr("songs.buy"), 36, kPriceIconRoom);
    ui.Picture("BuyDiamond", buyButton.GetGameObject(), {kPriceIconX, 0}, {44, 44}, "Art/diamond.svg");
    engine::Button& tryButton = ui.MakeButton("TryButton", buy, {0, -52}, kPriceButton, "", "Art/button-red.svg");
    tryButton.onClick.AddListener([&item] { item.Try(); });
    ui.Caption(tryButton, "TryCaption", Tr("songs.try"), 36, kPriceIconRoom);
    ui.Picture("TryAdIcon", tryButton.GetGameObject(), {kPriceIconX, 0}, {56, 56}, "Art/icon-ad.svg");
    item.buy = &buy;
}

// A tap on the picture or the name chooses the card's song (its preview plays). The name
// takes no focus frame: the picture stands for both.
void MakeChoosing(engine::GameObject& object, SongItem& item, bool focusable) {
    engine::Button& button = object.AddComponent<engine::Button>();
    button.SetFocusable(focusable);
    button.onClick.AddListener([&item] { item.Select(); });
}

engine::PrefabRef CardTemplate() {
    return engine::MakePrefab("SongCard", [](engine::GameObject& root) {
        UiFactory ui(root.GetScene());
        root.AddComponent<engine::RectTransform>();
        SongItem& item = root.AddComponent<SongItem>();
        item.backgroundImage = &ui.Picture("CardBackground", root, {0, 0}, {kCardWidth, kCardHeight}, "");
        // A gold frame on the chosen song's card, over its background, under its contents.
        item.highlight =
            &ui.Picture("CardHighlight", root, {0, 0}, {kCardWidth, kCardHeight}, "Art/song-card-highlight.svg", kGold)
                 .GetGameObject();
        item.highlight->GetComponent<engine::Image>()->SetRaycastTarget(false);
        item.highlight->SetActive(false);
        for (int i = 1; i <= SongItem::BackgroundCount; ++i)
            item.background.push_back(
                UiFactory::Art(fmt::format("Art/song-card-{}.svg", i), {kCardWidth, kCardHeight}));
        item.previewImage = &ui.Picture("Cover", root, {-385, 0}, {190, 190}, "");
        item.coverInitials = &ui.Label("CoverInitials", item.previewImage->GetGameObject(), {0, 0}, {190, 190}, "", 96);
        MakeChoosing(item.previewImage->GetGameObject(), item, true);
        // Top right of the cover: the bottom of a cover carries the song's title.
        item.soundingIcon =
            &ui.Picture("PreviewIcon", item.previewImage->GetGameObject(), {62, 62}, {64, 64}, "Art/icon-preview.svg")
                 .GetGameObject();
        item.soundingIcon->GetComponent<engine::Image>()->SetRaycastTarget(false);
        item.soundingIcon->SetActive(false);
        constexpr auto left = engine::TextAlignment::MiddleLeft;
        item.nameSong = &ui.Label("SongName", root, {-35, 62}, {500, 64}, "", 50, engine::Color::White(), left);
        MakeChoosing(item.nameSong->GetGameObject(), item, false);
        item.score = &ui.Label("BestScore", root, {-35, 6}, {500, 44}, "", 32, kDim, left);
        BuildDifficultyRow(ui, root, item);
        BuildPriceButtons(ui, root, item);
    });
}

} // namespace

SongMenuPage SongMenuBuilder::Build(UiFactory& ui, engine::GameObject& parent, std::shared_ptr<SongTable> table) {
    SongMenuPage page;
    page.root = &ui.FullScreen("SongMenuPage", parent);
    ui.PageTitle(*page.root, Tr("songs.title"));
    page.backButton = &ui.PageBackButton("SongsBackButton", *page.root);

    // The list's own panel behind it: the menu's hero and backdrop never show between cards.
    const engine::Vector2 listAt{0, (SongListTop + SongListBottom) / 2};
    const engine::Vector2 listSize{SongListWidth, SongListTop - SongListBottom};
    engine::Image& panel = ui.Panel("SongListPanel", *page.root, listAt, {listSize.x + 40, listSize.y + 30});
    panel.SetColor(kListPanel);
    panel.SetRaycastTarget(false);
    engine::RecyclingScrollList& songs = MakeList(ui, *page.root, "SongList", listAt, listSize);
    songs.axis = engine::RecyclingScrollList::Axis::Vertical;
    // Two cards beyond each end are filled out of sight, their names and covers made before
    // they come into view, a few a frame, even in a quick flick.
    songs.readyAhead = 2;
    songs.itemTemplate = CardTemplate();
    page.songMenu = &songs.GetGameObject().AddComponent<SongMenu>();
    page.songMenu->scroll = &songs;
    // Beside the page, not on it: the fade-out after Back goes on while the page closes.
    page.songMenu->preview = &parent.GetScene().CreateObject("SongPreview").AddComponent<SongPreview>();
    page.songMenu->songTable = table;

    engine::RecyclingScrollList& tabs =
        MakeList(ui, *page.root, "ModRow", {0, 680}, {engine::Canvas::kReferenceSize.x, TabRowHeight});
    tabs.axis = engine::RecyclingScrollList::Axis::Horizontal;
    tabs.itemTemplate = TabTemplate();
    page.modMenu = &tabs.GetGameObject().AddComponent<ModMenu>();
    page.modMenu->songTable = std::move(table);
    page.modMenu->songMenu = page.songMenu;
    return page;
}

} // namespace game
