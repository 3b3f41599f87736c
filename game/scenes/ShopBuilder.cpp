/*
 * Builds the shop as one hidden tree under the canvas, with the free-diamond offer as a second
 * tree beside it. Both tabs and both lists report to the one Shop component, which switches
 * between the lists and opens the offer when a list finds too few diamonds. Slots, pages and dots
 * are only described here, as prefabs that the list and pager components receive. The pointers set
 * on those components tie the parts together, so a new part must be assigned there as well as
 * created.
 */
#include "game/scenes/ShopBuilder.h"

#include "game/common/DotPage.h"
#include "game/common/Page.h"
#include "game/common/SwipeControl.h"
#include "game/common/UIAnimation.h"
#include "game/progress/CharacterShop.h"
#include "game/progress/FreeCoin.h"
#include "game/progress/FreeDiamondsPopup.h"
#include "game/progress/Shop.h"
#include "game/progress/ShopItem.h"
#include "game/progress/ShopWeapon.h"
#include "game/scenes/AdOverlayBuilder.h"
#include "game/scenes/UiColors.h"
#include "game/scenes/UiFactory.h"

#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;

// Three slots with gaps of 40 take 3 * 280 + 2 * 40 = 920 of the list view's 1000 width.
constexpr Vector2 kSlot{280, 250};
constexpr Vector2 kListView{1000, 560};
// The panel of tabs, pages and dots ends just above the banner, under the hero's feet.
constexpr Vector2 kPanel{1040, 750};
// Measured from the canvas centre, whose bottom edge is at -960. The panel's lower edge lands 5
// above the banner, and half its height, 375, is added to reach its centre.
constexpr float kPanelY = -960 + AdOverlayBuilder::BannerHeight + 5 + kPanel.y / 2;
constexpr float kTabsY = kPanelY + kPanel.y / 2 - 75;
// Works out to kPanelY - 50. The view's top is then at kPanelY + 230, which leaves 10 units below
// the tabs, whose lower edge is at kPanelY + 240.
constexpr float kListY = kTabsY - 70 - kListView.y / 2;
constexpr int kColumns = 3;
constexpr int kRows = 2;

// One slot: background, the item's picture, the price, the lock and the in-use outline.
engine::PrefabRef SlotTemplate() {
    // The lambda captures nothing and makes its own UiFactory from the root's scene, so the prefab
    // does not depend on the builder's factory.
    return engine::MakePrefab("Slot", [](GameObject& root) {
        UiFactory ui(root.GetScene());
        root.AddComponent<engine::RectTransform>().SetSizeDelta(kSlot);
        engine::Image& back = root.AddComponent<engine::Image>();
        back.SetSprite(UiFactory::Art("Art/slot-off.svg", {256, 288}));
        ShopItem& slot = root.AddComponent<ShopItem>();
        slot.button = &root.AddComponent<engine::Button>();
        slot.imagePreview = &ui.Picture("Icon", root, {0, 28}, {150, 150}, "");
        slot.price = &ui.Label("Price", root, {0, -90}, {250, 56}, "", 42, kGold);
        slot.price->SetSpriteSet({UiFactory::Art("Art/diamond.svg", {128, 128})});
        // Veil and padlock hang under this one full-size node, so switching it shows or hides
        // both.
        slot.lockLabel = &ui.Node("Lock", root, {0, 0}, kSlot);
        ui.Picture("Veil", *slot.lockLabel, {0, 0}, {240, 230}, "", engine::Color(0.05f, 0.04f, 0.1f, 0.45f));
        ui.Picture("Padlock", *slot.lockLabel, {80, 80}, {72, 72}, "Art/lock.svg");
        slot.outline = &ui.Picture("Outline", root, {0, 0}, kSlot, "Art/slot-outline.svg").GetGameObject();
        slot.outline->SetActive(false);
    });
}

// A paged list: a clipping view with the strip of pages, and the dots under it.
SwipeControl& BuildPager(UiFactory& ui, GameObject& list) {
    // The mask is on the view and the pages go into the strip inside it, so whatever lies outside
    // 1000 by 560 is cut off.
    GameObject& view = ui.Node("View", list, {0, 0}, kListView);
    view.AddComponent<engine::RectMask>();
    GameObject& strip = ui.Node("Strip", view, {0, 0}, kListView);
    SwipeControl& pager = view.AddComponent<SwipeControl>();
    pager.parent = view.GetComponent<engine::RectTransform>();
    pager.rectTransform = strip.GetComponent<engine::RectTransform>();
    pager.content = &strip;
    pager.space = 80;
    pager.pageSample = engine::MakePrefab("Page", [](GameObject& root) {
        root.AddComponent<engine::RectTransform>().SetSizeDelta(kListView);
        Page& page = root.AddComponent<Page>();
        page.row = kColumns;
        // Gives start {-320, 415} and a step of {320, -270}. The start is a whole row step above
        // the first row: one step down is 145, two are -125. Slots 250 high at those heights reach
        // from 270 to -250, inside the view's 280 to -280.
        page.start = {-(kSlot.x + 40), kSlot.y / 2 + 20 + (kSlot.y + 20)};
        page.space = {kSlot.x + 40, -(kSlot.y + 20)};
    });
    // A child of the list, not of the view: at -308 the dots lie below the view's edge at -280 and
    // the mask would cut them.
    DotPage& dots = ui.Node("Dots", list, {0, -kListView.y / 2 - 28}, {400, 40}).AddComponent<DotPage>();
    dots.image = engine::MakePrefab("Dot", [](GameObject& root) {
        root.AddComponent<engine::RectTransform>().SetSizeDelta({30, 30});
        root.AddComponent<engine::Image>().SetSprite(UiFactory::Art("Art/dot.svg", {64, 64}));
    });
    dots.choose = kGold;
    dots.unChoose = engine::Color(1, 1, 1, 0.4f);
    pager.dotPage = &dots;
    return pager;
}

// Fills one list component and gives it its slot prefab and pager. The array reference accepts
// exactly eight names, so adding an item means changing this signature too. A name that does not
// load is skipped and the later ones move up: without "ninja", "samurai" becomes the third entry.
template <typename List, typename Item>
void BuildList(UiFactory& ui, GameObject& list, Shop& shop, const char* const (&names)[8]) {
    List& items = list.AddComponent<List>();
    for (const char* name : names)
        if (std::optional<Item> item = Item::Load(name)) items.wpItems.push_back(std::move(*item));
    items.item = SlotTemplate();
    // Must match the page layout set in BuildPager: 3 columns by 2 rows, so eight items need two
    // pages, of six and two.
    items.itemsPerPage = kColumns * kRows;
    items.parent = &BuildPager(ui, list);
    items.onTooFewDiamonds = [&shop] { shop.OfferFreeDiamonds(); };
}

// A tab: a button with a highlight over it while its list is open.
engine::Button& Tab(UiFactory& ui, GameObject& parent, const char* name, std::string_view captionKey, float x,
                    GameObject*& on) {
    engine::Button& tab = ui.MakeButton(name, parent, {x, 0}, {380, 120}, "");
    // Added before the caption so that the caption is drawn over the highlight. The button itself
    // therefore gets an empty text.
    engine::Image& highlight = ui.Picture("On", tab.GetGameObject(), {0, 0}, {380, 120}, "");
    highlight.SetSprite(UiFactory::Art("Art/button-green.svg", {256, 128}, {56, 48, 56, 48}));
    highlight.SetType(engine::ImageType::Sliced);
    ui.Caption(tab, "Caption", Tr(captionKey), 48);
    // Writes straight into the Shop field passed by the caller, which lets the shop switch the
    // highlight.
    on = &highlight.GetGameObject();
    return tab;
}

} // namespace

FreeDiamondsPopup& ShopBuilder::BuildFreeDiamonds(UiFactory& ui, GameObject& canvas) {
    FreeDiamondsPopup& popup = ui.PopupRoot<FreeDiamondsPopup>(canvas, "FreeDiamonds", 0.5f);
    GameObject& panel = ui.Panel("Panel", popup.GetGameObject(), {0, -80}, {840, 560}).GetGameObject();
    ui.Label("Title", panel, {0, 170}, {760, 90}, Tr("diamonds.notEnough"), 60, kGold);
    ui.Label("Hint", panel, {0, 80}, {760, 60}, Tr("diamonds.freeHint"), 38);
    engine::Button& free = ui.MakeButton("ShopFreeCoinButton", panel, {0, -50}, {520, 140}, "", "Art/button-green.svg");
    ui.Picture("AdIcon", free.GetGameObject(), {-180, 0}, {96, 96}, "Art/icon-ad.svg");
    ui.Caption(free, "Free", Tr("diamonds.freeButton"), 58, -110);
    // Closed first: a video that cannot be shown says so over the screen below.
    free.onClick.AddListener([&popup] { popup.Hide(); });
    // Attached after the closing listener is registered, which keeps the order described above.
    free.GetGameObject().AddComponent<FreeCoin>();
    ui.MakeCancelButton("NotEnoughCloseButton", panel, {0, -200}, {360, 110}, Tr("common.close"), "Art/button-red.svg")
        .onClick.AddListener([&popup] { popup.Hide(); });
    popup.GetGameObject().SetActive(false);
    return popup;
}

// Returns the shop together with both popups to register; the shop and the offer start hidden.
ShopUi ShopBuilder::Build(UiFactory& ui, GameObject& canvas) {
    GameObject& root = ui.FullScreen("Shop", canvas);
    Shop& shop = root.AddComponent<Shop>();
    shop.isInScene = true;
    root.AddComponent<UIAnimation>();
    ui.PageTitle(root, Tr("shop.title"));
    ui.PageBackButton("ShopBackButton", root).onClick.AddListener([&shop] { shop.Hide(); });
    ui.Panel("Panel", root, {0, kPanelY}, kPanel);
    GameObject& tabs = ui.Node("Tabs", root, {0, kTabsY}, {800, 120});
    engine::Button& characterTab = Tab(ui, tabs, "CharactersTab", "shop.heroes", -200, shop.characterOn);
    engine::Button& weaponTab = Tab(ui, tabs, "WeaponsTab", "shop.weapons", 200, shop.weaponOn);
    characterTab.onClick.AddListener([&shop] { shop.ShowCharacters(); });
    weaponTab.onClick.AddListener([&shop] { shop.ShowWeapons(); });
    shop.character = &characterTab.GetGameObject();
    shop.weapon = &weaponTab.GetGameObject();

    // Both lists take the same place under the tabs, so only one may be active at a time.
    GameObject& characters = ui.Node("CharacterList", root, {0, kListY}, kListView);
    BuildList<CharacterShop, CharacterItem>(ui, characters, shop, kCharacters);
    GameObject& weapons = ui.Node("WeaponList", root, {0, kListY}, kListView);
    BuildList<ShopWeapon, WeaponItem>(ui, weapons, shop, kWeapons);
    shop.characterList = &characters;
    shop.weaponList = &weapons;
    weapons.SetActive(false); // the shop opens on its heroes
    root.SetActive(false);
    // Parented to the canvas rather than to the shop's root, so the offer can appear while the
    // shop is hidden, and built after it so that it is drawn on top.
    FreeDiamondsPopup& offer = BuildFreeDiamonds(ui, canvas);
    return {&shop, {UIManager::PopupProperty::InScene(shop), UIManager::PopupProperty::InScene(offer)}};
}

} // namespace game
