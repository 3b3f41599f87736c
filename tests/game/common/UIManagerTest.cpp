/*
 * Checks how UIManager registers, shows, hides and drops popups. A test fills popupProperties and
 * calls Init, which builds dictionaryPopup by class name; ShowPopup and HidePopup work only for
 * classes found there. A scene popup is one lasting object that is switched on and off. A template
 * is copied when needed, and the copy stays in popupContainer until its hide completes, then is
 * destroyed at the end of the frame. The journal keeps the order of the Init, Show and Hide calls
 * the manager makes.
 */
#include "UIPopupFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using Journal = std::vector<std::string>;

TEST(UIManager, InitRegistersEachClassOnceInOrder) {
    PopupFixture f;
    PausePopup& first = f.AddScenePopup<PausePopup>();
    f.AddScenePopup<PausePopup>();
    f.AddTemplatePopup<WinPopup>();
    // Starts before Init so that it catches both the duplicate warning and the line logged for
    // each registered class.
    engine::LogCapture log;
    bool called = false;
    f.manager.Init([&called] { called = true; });

    EXPECT_TRUE(called);
    ASSERT_EQ(f.manager.dictionaryPopup.size(), 2u);
    EXPECT_EQ(f.manager.dictionaryPopup.at("PausePopup").popup.Get(), &first) << "the first entry wins";
    EXPECT_EQ(log.Count("WARNING: Popup has duplicate"), 1);
    std::vector<std::string> names;
    // The level filter leaves out the duplicate warning, so what remains is the registered names
    // in list order.
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Info) names.push_back(line.text);
    EXPECT_EQ(names, (std::vector<std::string>{"PausePopup", "WinPopup"}));
}

TEST(UIManager, ScenePopupIsActivatedAndDeactivatedNeverDestroyed) {
    PopupFixture f;
    PausePopup& pause = f.AddScenePopup<PausePopup>();
    f.manager.Init();

    PausePopup* shown = f.manager.ShowPopup<PausePopup>({1, "two"});
    EXPECT_EQ(shown, &pause);
    EXPECT_EQ(pause.lastArgCount, 2u);
    EXPECT_TRUE(pause.GetGameObject().ActiveSelf());
    // Init has to come before Show, as it hands over the arguments and decides which popup is
    // shown.
    EXPECT_EQ(f.journal, (Journal{"Init PausePopup", "Show PausePopup"}));

    // The handle would read as false if the object had been destroyed, so it tells switching off
    // from destroying, even after a frame has ended.
    engine::Handle<PausePopup> handle(pause);
    f.manager.HidePopup<PausePopup>();
    f.host.Step();
    ASSERT_TRUE(handle);
    EXPECT_FALSE(pause.GetGameObject().ActiveSelf());
    EXPECT_TRUE(f.manager.popupContainer.empty());

    EXPECT_EQ(f.manager.ShowPopup<PausePopup>(), &pause);
    EXPECT_TRUE(pause.GetGameObject().ActiveSelf());
}

// A popup that stands for another: ShowPopup shows what Init returns.
class RedirectPopup : public JournalPopup {
public:
    // Set it before the popup is shown: Init returns it in place of the popup itself.
    UIPopup* target = nullptr;
    UIPopup* Init(const PopupArgs& param) override {
        JournalPopup::Init(param);
        return target;
    }
};

TEST(UIManager, ShowRunsOnThePopupInitReturnsAndReturnsItOnlyAsItsOwnType) {
    PopupFixture f;
    ShopPopup& shop = f.AddScenePopup<ShopPopup>();
    RedirectPopup& redirect = f.AddScenePopup<RedirectPopup>();
    redirect.target = &shop;
    f.manager.Init();

    EXPECT_EQ(f.manager.ShowPopup<RedirectPopup>(), nullptr) << "what was shown is no RedirectPopup";
    // Only Init ran on the redirect; Show went to the target. The result is null because a
    // ShopPopup can't be returned as a RedirectPopup, so null doesn't always mean that nothing
    // opened.
    EXPECT_EQ(f.journal, (Journal{"Init RedirectPopup", "Show ShopPopup"}));
    EXPECT_TRUE(shop.GetGameObject().ActiveSelf());
    EXPECT_FALSE(redirect.GetGameObject().ActiveSelf());
}

TEST(UIManager, TemplateShownTwiceIsOneCopyInitialisedTwice) {
    PopupFixture f;
    f.AddTemplatePopup<WinPopup>();
    f.manager.Init();

    WinPopup* first = f.manager.ShowPopup<WinPopup>({20});
    ASSERT_NE(first, nullptr);
    // The copy from the first call is still in popupContainer, so it is reused. Init runs on it
    // again and takes coin from 20 to 30.
    WinPopup* second = f.manager.ShowPopup<WinPopup>({30});
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->coin, 30);
    EXPECT_FALSE(first->isInScene);
    EXPECT_EQ(f.journal, (Journal{"Init WinPopup", "Show WinPopup", "Init WinPopup", "Show WinPopup"}));
    ASSERT_EQ(f.manager.popupContainer.size(), 1u);
    EXPECT_EQ(f.manager.popupContainer[0].Get(), first);
    EXPECT_EQ(f.manager.GetPopup<WinPopup>(), first);

    // The copy hangs under the canvas, after the scene's own UI, so it is drawn above it.
    engine::Transform& canvas = f.canvas.GetTransform();
    EXPECT_EQ(first->GetTransform().Parent(), &canvas);
    EXPECT_EQ(canvas.GetChild(canvas.ChildCount() - 1), &first->GetTransform());
}

TEST(UIManager, AfterItsHideTheNextShowMakesANewCopy) {
    PopupFixture f;
    f.AddTemplatePopup<WinPopup>();
    f.manager.Init();

    engine::Handle<WinPopup> first(f.manager.ShowPopup<WinPopup>({20}));
    // Called on the copy and not through the manager, which still takes it off its list. With no
    // animation the hide completes at once, before any frame is stepped.
    first->Hide();
    EXPECT_TRUE(f.manager.popupContainer.empty()) << "taken out as its hide completes";
    f.host.Step();
    EXPECT_FALSE(first) << "destroyed at the end of the frame";

    engine::Handle<WinPopup> second(f.manager.ShowPopup<WinPopup>({50}));
    ASSERT_TRUE(second);
    // Compares ids and not addresses, since the new copy may be given the memory of the destroyed
    // one.
    EXPECT_NE(second.Id(), first.Id());
    EXPECT_EQ(second->coin, 50);
    EXPECT_EQ(f.manager.popupContainer.size(), 1u);
}

TEST(UIManager, HidingATemplateWithoutACopyMakesOneAndHidesIt) {
    PopupFixture f;
    f.AddTemplatePopup<ShopPopup>();
    f.manager.Init();
    // Taken after Init, so the count covers only what HidePopup creates and removes.
    const size_t objectsBefore = f.scene.ObjectCount();

    f.manager.HidePopup<ShopPopup>();
    // The copy got neither Init nor Show, only Hide, so a popup's Hide can't rely on either having
    // run.
    EXPECT_EQ(f.journal, (Journal{"Hide ShopPopup"}));
    EXPECT_TRUE(f.manager.popupContainer.empty());
    f.host.Step();
    EXPECT_EQ(f.scene.ObjectCount(), objectsBefore) << "the copy went again";
}

TEST(UIManager, UnregisteredTypeIsReportedByShowAndIgnoredByHide) {
    PopupFixture f;
    f.AddScenePopup<PausePopup>();
    f.manager.Init();
    // Started after Init, which logs the registered names itself; those lines would upset the
    // count of one at the end.
    engine::LogCapture log;

    EXPECT_EQ(f.manager.ShowPopup<NeverRegisteredPopup>(), nullptr);
    EXPECT_EQ(log.Count("popup: Cant Find Popup"), 1);
    f.manager.HidePopup<NeverRegisteredPopup>();
    EXPECT_EQ(f.manager.GetPopup<NeverRegisteredPopup>(), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u) << "HidePopup and GetPopup say nothing";
}

// The main menu dims a button whose popup class the scene does not register.
TEST(UIManager, IsRegisteredAnswersForTheClassesInitRegistered) {
    PopupFixture f;
    f.AddTemplatePopup<WinPopup>();
    EXPECT_FALSE(f.manager.IsRegistered<WinPopup>()) << "nothing is registered before Init";
    f.manager.Init();
    EXPECT_TRUE(f.manager.IsRegistered<WinPopup>());
    // ShopPopup was never put in popupProperties, so it stays unknown even after Init.
    EXPECT_FALSE(f.manager.IsRegistered<ShopPopup>());
}

TEST(UIManager, WrongArgumentsAreLoggedAndThePopupStillOpens) {
    PopupFixture f;
    f.AddTemplatePopup<WinPopup>();
    f.manager.Init();
    engine::LogCapture log;

    WinPopup* win = f.manager.ShowPopup<WinPopup>({"thirty"});
    ASSERT_NE(win, nullptr);
    // coin starts at -1, so 0 shows that Init did run and that Get<int> returned 0 for the text
    // argument after logging the error.
    EXPECT_EQ(win->coin, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "popup: argument 0 is text, wanted int"));
    // With no arguments at all the popup opens just the same, but the log names a missing argument
    // instead of a wrong type.
    win = f.manager.ShowPopup<WinPopup>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "popup: argument 0 is missing (0 given), wanted int"));
    EXPECT_TRUE(win->GetGameObject().ActiveInHierarchy());
}

TEST(UIManager, CopyIsDrawnAboveTheSceneAndTakesItsTaps) {
    PopupFixture f;
    engine::GameObject& play = f.scene.CreateObject("Play", &f.sceneUi.GetTransform());
    play.AddComponent<engine::RectTransform>().SetSizeDelta({300, 120});
    play.AddComponent<engine::Image>();
    int clicks = 0;
    play.AddComponent<engine::Button>().onClick.AddListener([&clicks] { ++clicks; });
    // Built by hand and not with AddTemplatePopup because the root needs an Image over the whole
    // screen: that is what takes the taps meant for the button beneath.
    auto prefab = engine::MakePrefab("ShopPopup", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>().Stretch();
        root.AddComponent<engine::Image>(); // the dimmed background
        root.AddComponent<ShopPopup>();
    });
    f.manager.popupProperties.push_back(UIManager::PopupProperty::Template<ShopPopup>(prefab));
    f.manager.Init();

    f.manager.ShowPopup<ShopPopup>();
    EXPECT_FALSE(::test::UiTest::ClickButton(f.host, "Play"));
    f.manager.HidePopup<ShopPopup>();
    // The hidden copy is destroyed only at the end of the frame, so a step is needed before the
    // button is tapped again.
    f.host.Step();
    EXPECT_TRUE(::test::UiTest::ClickButton(f.host, "Play"));
    // One click and not two: the tap made while the popup was open never reached the button.
    EXPECT_EQ(clicks, 1);
}

TEST(UIManager, EachSceneHasItsOwnManager) {
    engine::HeadlessHost host;
    // The builder runs at each load of the scene, so each load gets a popup and a manager of its
    // own.
    host.GetEngine().Scenes().Register("Menu", [](engine::Scene& scene) {
        engine::GameObject& object = scene.CreateObject("PausePopup");
        auto& popup = object.AddComponent<PausePopup>();
        popup.isInScene = true;
        auto& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
        manager.popupProperties.push_back(UIManager::PopupProperty::InScene(popup));
    });
    host.GetEngine().Scenes().LoadSceneNow("Menu");
    UIManager::Instance().Init();
    EXPECT_NE(UIManager::Instance().ShowPopup<PausePopup>(), nullptr);

    // Unlike LoadSceneNow, this only asks for the load; the step after it carries it out. Init
    // isn't called on the new manager, so its dictionary has to be empty.
    host.GetEngine().Scenes().LoadScene("Menu");
    host.Step();
    EXPECT_TRUE(UIManager::Instance().dictionaryPopup.empty()) << "a new scene's manager is set up again";
}

} // namespace
} // namespace game::test
