// The shop as the menu builds it, pressed through its buttons in the headless host: the free
// first items, buying with exactly enough and with too few diamonds, choosing, the preview,
// the pages, and the choice reaching the next level's hero.
#include "MainMenuStart.h"
#include "game/catalogue/LevelManager.h"
#include "game/common/FixedWallClock.h"
#include "game/common/Strings.h"
#include "game/common/SwipeControl.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/common/mainMenuPopup.h"
#include "game/gameplay/Character.h"
#include "game/menu/FakeLoading.h"
#include "game/menu/StartRequest.h"
#include "game/progress/CharacterHolder.h"
#include "game/progress/CharacterShop.h"
#include "game/progress/DataManager.h"
#include "game/progress/FreeDiamondsPopup.h"
#include "game/progress/ModelInfo.h"
#include "game/progress/Shop.h"
#include "game/progress/ShopItem.h"
#include "game/scenes/AdOverlayBuilder.h"
#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

// Walks the game from its first scene to the shop for each test and presses it as a player would.
// A ShopScene is built with a diamond balance, which is stored before the scenes start; after that
// the tests tap objects by name, let frames run, and read the outcome from the slots, the preview
// model and DataManager. Nothing moves unless the host is stepped, so each wait in a test is a
// number of frames given to an animation or a scene change. The slots are looked up again on each
// call, while a few tests hold on to a page or popup across its closing.
constexpr int kSecond = 60; // frames

// Member order matters: clockScope refers to clock, so it is declared after it and destroyed
// before it. Both are in place when the constructor body starts the first scene, so the game meets
// the fixed time from the beginning.
struct ShopScene {
    engine::HeadlessHost host;
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay};
    engine::ServiceScope<WallClock> clockScope{clock};

    explicit ShopScene(int32_t diamonds) {
        DataManager::SetDiamond(diamonds);
        test::StartAtTheMainMenu(host);
        EXPECT_TRUE(Tap("ShopButton"));
        // Half a second for the shop to open, on top of the frame that Tap runs.
        host.Step(kSecond / 2);
    }
    // Runs one frame whether or not the click landed, so a test reads the state a frame after the
    // press. Anything animated needs further steps from the caller.
    bool Tap(const std::string& button) {
        const bool tapped = ::test::UiTest::ClickButton(host, button);
        host.Step();
        return tapped;
    }
    // The button object is called "Slot " plus the item, so "surfer" is found as "Slot surfer".
    // The ShopItem sits on the same object as the button.
    ShopItem& Slot(const std::string& item) {
        engine::Button* button = ::test::UiTest::FindButton("Slot " + item);
        EXPECT_NE(button, nullptr) << item;
        return *button->GetComponent<ShopItem>();
    }
    // Reads the label's own active flag, as InUse does with the outline; Shown below asks about
    // the whole chain of parents instead.
    bool Locked(const std::string& item) { return Slot(item).lockLabel->ActiveSelf(); }
    bool InUse(const std::string& item) { return Slot(item).outline->ActiveSelf(); }
    CharacterHolder& Preview() { return *CharacterHolder::Instance(); }
    // The weapon art in the preview's right hand.
    std::string RightHandArt() {
        std::vector<engine::SpriteRenderer*> parts;
        Preview().currentModel->rightHand->GetComponentsInChildren(parts);
        // A hand without any sprite gives an empty string, so a comparison with an art path fails
        // with a readable message.
        return parts.empty() ? "" : parts.front()->GetSprite()->path;
    }
    // A null object counts as not shown, and an object whose own flag is on is still not shown
    // when a parent is off.
    bool Shown(engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
};

TEST(ShopSceneTest, OnAFreshInstallOnlyTheFirstItemsAreOwnedAndInUse) {
    ShopScene s(0);
    Shop& shop = *s.host.GetScene().FindObjectOfType<Shop>();
    EXPECT_TRUE(s.Shown(&shop.GetGameObject()));
    // The argument true lets the search find the popup while it is inactive, which is the state
    // expected here.
    EXPECT_FALSE(s.Shown(&s.host.GetScene().FindObjectOfType<mainMenuPopup>(true)->GetGameObject()));
    EXPECT_FALSE(s.Locked("default"));
    EXPECT_TRUE(s.InUse("default"));
    EXPECT_TRUE(s.Locked("surfer"));
    // The price text is a sprite tag followed by the number, so the whole string is compared, not
    // just 150.
    EXPECT_EQ(s.Slot("surfer").price->GetText(), "<sprite=0>150");
    ASSERT_TRUE(s.Tap("WeaponsTab"));
    EXPECT_TRUE(s.Shown(shop.weaponList));
    EXPECT_FALSE(s.Shown(shop.characterList));
    // Tap has already run one frame; the weapon slots are read after a second one.
    s.host.Step();
    EXPECT_FALSE(s.Locked("default"));
    EXPECT_TRUE(s.InUse("default"));
    EXPECT_TRUE(s.Locked("stick"));
    ASSERT_TRUE(s.Tap("ShopBackButton"));
    s.host.Step(kSecond);
    EXPECT_TRUE(s.Shown(&s.host.GetScene().FindObjectOfType<mainMenuPopup>(true)->GetGameObject()));
}

// The balance equals the price, 150 against 150, so this is the boundary at which a purchase must
// still go through and leave 0.
TEST(ShopSceneTest, BuyingWithExactlyThePriceDressesThePreviewAtOnce) {
    ShopScene s(150);
    EXPECT_EQ(s.Slot("default").price->GetText(), Strings::Get("shop.inUse"));
    ASSERT_TRUE(s.Tap("Slot surfer"));
    EXPECT_EQ(s.Slot("surfer").price->GetText(), Strings::Get("shop.inUse")) << "bought and worn";
    EXPECT_EQ(s.Slot("default").price->GetText(), Strings::Get("shop.owned"));
    EXPECT_EQ(DataManager::Diamond(), 0);
    EXPECT_FALSE(s.Locked("surfer"));
    EXPECT_TRUE(s.InUse("surfer"));
    EXPECT_FALSE(s.InUse("default"));
    // The choice is checked in two places: on the model shown now and in what DataManager loads
    // back.
    EXPECT_EQ(s.Preview().currentCharacter.name, "surfer");
    EXPECT_EQ(DataManager::LoadCurrentCharacter().name, "surfer");
    // With 0 diamonds left, choosing the owned item can succeed just because it costs nothing.
    ASSERT_TRUE(s.Tap("Slot default"));
    EXPECT_TRUE(s.InUse("default"));
    EXPECT_EQ(DataManager::Diamond(), 0) << "an owned item is free to choose again";
}

// 299 against a price of 300 is one diamond short, the closest balance that must be refused.
TEST(ShopSceneTest, TooFewDiamondsShakeTheSlotAndOfferFreeDiamonds) {
    ShopScene s(299);
    engine::GameObject& offer = s.host.GetScene().FindObjectOfType<FreeDiamondsPopup>(true)->GetGameObject();
    // Taken before the tap, as the place to which the slot has to return exactly.
    const float restX = s.Slot("ninja").GetTransform().LocalPosition().x;
    ASSERT_TRUE(s.Tap("Slot ninja")); // 300
    // Samples the slot in the middle of its shake, six frames after the press counting the one in
    // Tap.
    s.host.Step(5);
    EXPECT_NE(s.Slot("ninja").GetTransform().LocalPosition().x, restX) << "the slot shakes";
    EXPECT_EQ(DataManager::Diamond(), 299);
    EXPECT_TRUE(s.Locked("ninja"));
    EXPECT_TRUE(s.InUse("default"));
    EXPECT_TRUE(s.Shown(&offer));
    // A full second lets the shake finish; the offer stays open meanwhile and is closed by its own
    // button below.
    s.host.Step(kSecond);
    EXPECT_EQ(s.Slot("ninja").GetTransform().LocalPosition().x, restX) << "and comes back to its place";
    ASSERT_TRUE(s.Tap("NotEnoughCloseButton"));
    s.host.Step(kSecond / 2); // its hide animation
    EXPECT_FALSE(s.Shown(&offer));
}

// The pages of the shop and their dots stand above the banner; its title looks as the song
// list's does.
TEST(ShopSceneTest, ThePagesEndAboveTheBannerUnderTheSameTitleAsTheSongs) {
    ShopScene s(0);
    engine::GameObject& shop = s.host.GetScene().FindObjectOfType<Shop>()->GetGameObject();
    // A std::function rather than auto, because the lambda calls itself through its own name. It
    // searches depth first and gives null when no descendant has the name.
    const std::function<engine::GameObject*(engine::GameObject&, std::string_view)> under =
        [&under](engine::GameObject& root, std::string_view name) -> engine::GameObject* {
        for (engine::Transform* child : root.GetTransform().Children()) {
            if (child->GetGameObject().Name() == name) return &child->GetGameObject();
            if (engine::GameObject* found = under(child->GetGameObject(), name)) return found;
        }
        return nullptr;
    };
    for (const char* part : {"Panel", "Dots", "View"}) {
        engine::GameObject* object = under(shop, part);
        ASSERT_NE(object, nullptr) << part;
        // The y of the canvas rectangle is its lower edge, so a value of at least BannerHeight
        // puts the whole part above the banner.
        EXPECT_GE(object->GetComponent<engine::RectTransform>()->CanvasRect().y, AdOverlayBuilder::BannerHeight)
            << part;
    }
    ASSERT_TRUE(s.Tap("ShopBackButton"));
    s.host.Step(kSecond);
    ASSERT_TRUE(s.Tap("PlayButton")); // the song list's page, now active like the shop's was
    // Looks at direct children only, unlike the search above, so a "Title" nested deeper in a page
    // is not taken for the page's own.
    const auto titleOf = [&](engine::GameObject& page) -> const engine::Text* {
        for (engine::Transform* child : page.GetTransform().Children())
            if (child->GetGameObject().Name() == "Title") return child->GetGameObject().GetComponent<engine::Text>();
        return nullptr;
    };
    // The shop is closed by now, but its object is hidden and not destroyed, so the reference
    // taken at the start still serves.
    const engine::Text* shopTitle = titleOf(shop);
    const engine::Text* songsTitle = titleOf(*s.host.GetScene().FindObject("SongMenuPage"));
    ASSERT_TRUE(shopTitle && songsTitle);
    EXPECT_EQ(shopTitle->GetText(), "Shop");
    EXPECT_EQ(songsTitle->GetText(), "Songs");
    EXPECT_EQ(shopTitle->GetColor(), songsTitle->GetColor());
    EXPECT_EQ(shopTitle->FontSize(), songsTitle->FontSize());
    // Local positions are compared, so each title is measured against its own page.
    EXPECT_EQ(shopTitle->GetTransform().LocalPosition(), songsTitle->GetTransform().LocalPosition());
}

TEST(ShopSceneTest, ANewCharacterKeepsTheWeaponAndTheNextLevelWearsBoth) {
    // Exactly the price of the surfer (150) and the mic (200), so a balance of 0 at the end shows
    // that both were paid for once.
    ShopScene s(150 + 200);
    ASSERT_TRUE(s.Tap("WeaponsTab"));
    s.host.Step();
    ASSERT_TRUE(s.Tap("Slot mic"));
    EXPECT_EQ(s.RightHandArt(), "Art/weapon-mic.svg");
    ASSERT_TRUE(s.Tap("CharactersTab"));
    s.host.Step();
    ASSERT_TRUE(s.Tap("Slot surfer"));
    EXPECT_EQ(DataManager::Diamond(), 0);
    EXPECT_EQ(s.RightHandArt(), "Art/weapon-mic.svg") << "the new model holds the same weapon";

    // The level gets its own copy of the loaded song.
    LevelManager::Instance().ForcePlay(std::make_shared<Song>(*Song::Load("Song/sunny-sidewalk")));
    // Waits up to 300 frames for the level's hero to exist, then two more before its sprites are
    // read.
    ASSERT_TRUE(
        s.host.StepUntil([&] { return s.host.GetScene().FindObjectOfType<Character>() != nullptr; }, 5 * kSecond));
    s.host.Step(2);
    std::vector<engine::SpriteRenderer*> parts;
    s.host.GetScene().FindObjectOfType<Character>()->GetGameObject().GetComponentsInChildren(parts);
    std::vector<std::string> art;
    for (engine::SpriteRenderer* part : parts) art.push_back(part->GetSprite()->path);
    // The sprites are searched as a set, because their order in the hierarchy is not part of what
    // is tested.
    EXPECT_NE(std::find(art.begin(), art.end(), "Art/hero-surfer-head.svg"), art.end());
    EXPECT_NE(std::find(art.begin(), art.end(), "Art/weapon-mic.svg"), art.end());
}

TEST(ShopSceneTest, EightItemsFillTwoPagesThatAFlickTurns) {
    ShopScene s(0);
    SwipeControl& pager = *s.host.GetScene().FindObjectOfType<CharacterShop>()->parent;
    EXPECT_EQ(pager.PageCount(), 2);
    // The pointer goes from x 700 to x 400 within a single frame, a quick move to the left, which
    // brings in the next page. The second that follows lets the page settle.
    const engine::Vector2 from{700, 1400};
    s.host.GetInput().QueuePointerDown(from);
    s.host.Step();
    s.host.GetInput().QueuePointerMove({from.x - 300, from.y});
    s.host.Step();
    s.host.GetInput().QueuePointerUp({from.x - 300, from.y});
    s.host.Step(kSecond);
    EXPECT_EQ(pager._currentPageIndex, 1);
    EXPECT_TRUE(::test::UiTest::ClickButton(s.host, "Slot rockstar")) << "the second page's slots can be tapped";
}

TEST(ShopSceneTest, KeysMoveThroughTheGridAndTurnThePageAtItsEdge) {
    ShopScene s(0);
    SwipeControl& pager = *s.host.GetScene().FindObjectOfType<CharacterShop>()->parent;
    // Ten frames per key, so that each press is handled before the next one is queued.
    auto press = [&s](engine::Key key) {
        s.host.GetInput().QueueKeyDown(key);
        s.host.Step(10);
    };
    // When the frame is hidden or on nothing this gives "(none)", which does not begin with "Slot"
    // and so fails the checks below.
    auto focused = [] {
        engine::FocusNavigator& focus = engine::EventSystem::Current()->Focus();
        return focus.IsShown() && focus.Focused() ? focus.Focused()->GetGameObject().Name() : "(none)";
    };
    press(engine::Key::Down); // shows the frame
    // rfind with position 0 tests for a prefix. The loop stops at the first slot reached, so the
    // number of controls above the grid may change up to its limit of six presses.
    for (int i = 0; i < 6 && focused().rfind("Slot", 0) != 0; ++i) press(engine::Key::Down);
    ASSERT_EQ(focused().rfind("Slot", 0), 0u) << "at " << focused();
    // Stops as soon as the page turns, so the test does not depend on the column in which the
    // focus entered the grid.
    for (int i = 0; i < 3 && pager._currentPageIndex == 0; ++i) press(engine::Key::Right);
    EXPECT_EQ(pager._currentPageIndex, 1) << "Right past the page's last column turns it";
    s.host.Step(kSecond);
    ASSERT_EQ(focused().rfind("Slot", 0), 0u) << "the frame stays in the grid, at " << focused();
    const engine::Selectable* slot = engine::EventSystem::Current()->Focus().Focused();
    bool onSecondPage = false;
    // Climbs from the focused slot to the root to see whether the second page, index 1, is among
    // its ancestors.
    for (const engine::Transform* t = &slot->GetTransform(); t; t = t->Parent())
        onSecondPage = onSecondPage || &t->GetGameObject() == &pager.GetPageAt(1).GetGameObject();
    EXPECT_TRUE(onSecondPage) << focused() << " is on the page turned to";
    // One press is enough, because turning the page put the focus in the first column of the new
    // one.
    press(engine::Key::Left);
    s.host.Step(kSecond);
    EXPECT_EQ(pager._currentPageIndex, 0) << "and Left past its first turns back";
}

// A press that starts on a slot and moves on is a drag of the pages, never a purchase: a slow
// drag across the grid (it glides back to its page) and a flick (it turns the page).
TEST(ShopSceneTest, ADragOrAFlickThatStartsOnASlotBuysNothing) {
    // Both cases cover the same 800 pixels; just the speed differs. Over 48 frames that is about
    // 17 pixels a frame, over 4 frames it is 200, and page is the index expected once the movement
    // has settled.
    struct Case {
        const char* name;
        int frames;
        int page;
    };
    for (const Case& c : {Case{"slow drag", 48, 0}, Case{"flick", 4, 1}}) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, with 5000 diamonds: more than the 1200 of the pressed slot,
        // so a mistaken purchase would go through and show in the balance.
        ShopScene s(5000);
        SwipeControl& pager = *s.host.GetScene().FindObjectOfType<CharacterShop>()->parent;
        const engine::Vector2 from{950, 1550};
        // Makes sure that the start point really lies on a slot; after a change of layout the drag
        // could otherwise begin on empty space and the test would prove nothing.
        engine::Selectable* pressed = engine::EventSystem::Current()->WidgetAt(from);
        ASSERT_NE(pressed, nullptr);
        ASSERT_EQ(pressed->GetGameObject().Name(), "Slot astro") << "the drag starts on the 1200-diamond hero";
        ::test::UiTest::Drag(s.host, from, {150, 1550}, c.frames);
        s.host.Step(kSecond);
        EXPECT_EQ(pager._currentPageIndex, c.page);
        EXPECT_EQ(DataManager::Diamond(), 5000);
        EXPECT_TRUE(s.Locked("astro"));
        EXPECT_TRUE(s.InUse("default"));
    }
}

} // namespace
} // namespace game
