/*
 * Plays spending, rewards and cheat presses against the diamond counter in a headless host. Two
 * results are checked because they change at different times: the balance in DataManager, which is
 * right as soon as a call returns, and the label's text, which counts up to it over later frames.
 * A Wallet sets the balance before a label is made, because a label shows the balance it finds
 * when it is enabled. The tests then call DiamondLabel's static functions and step the host until
 * the icons have landed and the text has settled.
 */
#include "game/progress/DiamondLabel.h"

#include "game/progress/DataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/pool/PoolMember.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "engine/assets/Settings.h"
#include "engine/core/Service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
// The 0.5 s count-up is 30 of these frames, and the 1.1 s until the first icon lands is 66.
constexpr int kFramesPerSecond = 60;

// A canvas with the diamond counter in its upper right corner, a pooled icon template, and
// a reward spot lower down (canvas units, the label's Transform space).
struct Wallet {
    // Declaration order is build order: the scene reference needs the host and the canvas needs
    // the scene, so the host stays first and is also destroyed last.
    engine::HeadlessHost host;
    engine::Scene& scene = host.GetScene();
    engine::Canvas& canvas = scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
    // This one prefab is both the label's template and the key by which the tests ask the pool for
    // its counts.
    engine::PrefabRef icon = engine::MakePrefab("Diamond", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>().SetSizeDelta({48, 48});
        root.AddComponent<engine::Image>();
    });
    const engine::Vector3 rewardSpot{0, -300, 0};

    // The body runs after the members are built, so the host exists when the balance is set, and
    // no label has been made yet that could show an older balance.
    explicit Wallet(int32_t balance = 0) { DataManager::SetDiamond(balance); }

    // The Text goes on before the DiamondLabel, and label.text is not set here: the label has to
    // find it by itself. The template may follow later because the icons are first needed by
    // AddFlying.
    DiamondLabel& MakeLabel(std::string name = "Diamonds") {
        engine::GameObject& object = scene.CreateObject(std::move(name), &canvas.GetTransform());
        object.AddComponent<engine::RectTransform>().SetAnchoredPosition({400, 850});
        object.AddComponent<engine::Text>();
        DiamondLabel& label = object.AddComponent<DiamondLabel>();
        label.diamondTemplate = icon;
        return label;
    }

    // The icons now out of the pool, under the canvas.
    std::vector<engine::GameObject*> FlyingIcons() const {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* child : canvas.GetTransform().Children()) {
            engine::GameObject& object = child->GetGameObject();
            // The label is a child of the canvas too, but it is not a pooled object and carries no
            // PoolMember. An icon that has gone back has inPool set. Both are left out.
            auto* member = object.GetComponent<engine::PoolMember>();
            if (member && !member->inPool) out.push_back(&object);
        }
        return out;
    }
};

std::string Shown(const DiamondLabel& label) { return label.text->GetText(); }

// The whole number a label shows; fails the test for anything else.
int64_t ShownNumber(const DiamondLabel& label) {
    const std::string& text = label.text->GetText();
    size_t used = 0;
    // std::stoll stops at the first character that is not part of the number: "12a" gives 12 with
    // used 2 against a size of 3, which the check below catches. A text with no number at its
    // start throws instead.
    int64_t number = std::stoll(text, &used);
    EXPECT_EQ(used, text.size()) << "not a whole number: " << text;
    return number;
}

TEST(DiamondLabelTest, TryRemoveSpendsOnlyWhatTheBalanceCovers) {
    struct Case {
        int32_t balance;
        int32_t price;
        bool spent;
        int32_t left;
    };
    // One below the price, exactly the price and one above it: a refusal at 199 must leave the
    // balance whole, and 200 may be spent down to 0.
    for (Case c : {Case{199, 200, false, 199}, Case{200, 200, true, 0}, Case{201, 200, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.balance << " - " << c.price);
        Wallet w(c.balance);
        DiamondLabel& label = w.MakeLabel();
        EXPECT_EQ(DiamondLabel::TryRemove(c.price), c.spent);
        EXPECT_EQ(DataManager::Diamond(), c.left);
        // A little longer than the 0.5 s count-up, so the text has settled. After a refusal it
        // must still show the old balance.
        w.host.StepSeconds(0.6);
        EXPECT_EQ(Shown(label), std::to_string(c.left));
    }
}

TEST(DiamondLabelTest, AddFlyingSendsOneIconPerTenDiamondsUpToThirtyAndPaysAtOnce) {
    struct Case {
        int32_t amount;
        size_t icons;
    };
    // 5 is less than ten but still sends one icon, 250 / 10 gives 25, and 1000 / 10 would give 100
    // but is held at 30.
    for (Case c : {Case{5, 1}, Case{250, 25}, Case{1000, 30}}) {
        SCOPED_TRACE(c.amount);
        Wallet w(7);
        DiamondLabel& label = w.MakeLabel();
        DiamondLabel::AddFlying(c.amount, w.rewardSpot);
        EXPECT_EQ(DataManager::Diamond(), 7 + c.amount) << "paid before any icon arrives";

        std::vector<engine::GameObject*> icons = w.FlyingIcons();
        ASSERT_EQ(icons.size(), c.icons);
        for (engine::GameObject* icon : icons) {
            engine::Vector3 offset = icon->GetTransform().Position() - w.rewardSpot;
            EXPECT_LE(offset.x * offset.x + offset.y * offset.y, 1.0f + 1e-4f) << "inside the unit circle";
            EXPECT_EQ(offset.z, 0.0f);
        }

        // The last icon leaves after at most 1 s and flies 1 s; every one lands on the label
        // and goes back to the pool.
        w.host.StepSeconds(2.1);
        // The pointers collected before the flight stay usable below because a landed icon goes
        // back to the pool instead of being destroyed, and it keeps the position where it landed.
        EXPECT_TRUE(w.FlyingIcons().empty());
        EXPECT_EQ(w.host.GetEngine().GetPool().AvailableCount(*w.icon), static_cast<int>(c.icons));
        const engine::Vector3 labelAt = label.GetTransform().Position();
        for (engine::GameObject* icon : icons) {
            engine::Vector3 miss = icon->GetTransform().Position() - labelAt;
            EXPECT_LT(miss.SqrMagnitude(), 1e-6f);
        }
        EXPECT_EQ(Shown(label), std::to_string(7 + c.amount));
    }
}

TEST(DiamondLabelTest, AddFlyingWithoutALiveLabelPaysAndSpawnsNothing) {
    for (bool labelDestroyed : {false, true}) {
        SCOPED_TRACE(labelDestroyed ? "the last label was destroyed" : "no label ever");
        Wallet w(10);
        if (labelDestroyed) {
            w.scene.Destroy(w.MakeLabel().GetGameObject());
            // Gives the destruction a frame to complete before Current() is read.
            w.host.Step();
            ASSERT_EQ(DiamondLabel::Current(), nullptr);
        }
        const size_t objects = w.scene.ObjectCount();
        DiamondLabel::AddFlying(250, w.rewardSpot);
        EXPECT_EQ(DataManager::Diamond(), 260);
        w.host.StepSeconds(2.1);
        EXPECT_EQ(w.scene.ObjectCount(), objects);
        // The object count alone would miss icons that came and went during the 2.1 s; the pool's
        // count of created copies would not.
        EXPECT_EQ(w.host.GetEngine().GetPool().CreatedCount(*w.icon), 0);
    }
}

TEST(DiamondLabelTest, ALabelEnabledAfterAChangeShowsTheNewBalanceAtOnce) {
    Wallet w(30);
    DiamondLabel& menu = w.MakeLabel("MenuDiamonds");
    EXPECT_EQ(Shown(menu), "30");
    menu.GetGameObject().SetActive(false);
    // 30 + 70 = 100 is stored while no label is active to count up to it, so the next label has to
    // take its number from the balance.
    DiamondLabel::Add(70);
    EXPECT_EQ(DiamondLabel::Current(), &menu) << "a disabled label stays current";

    DiamondLabel& shop = w.MakeLabel("ShopDiamonds");
    EXPECT_EQ(DiamondLabel::Current(), &shop);
    EXPECT_EQ(Shown(shop), "100") << "no count-up on enable";
    // One more frame shows that no count-up was started which would first write a smaller number.
    w.host.Step();
    EXPECT_EQ(Shown(shop), "100");
}

TEST(DiamondLabelTest, CountUpWaitsForTheFirstIconThenCountsToTheNewBalance) {
    Wallet w(40);
    DiamondLabel& label = w.MakeLabel();
    DiamondLabel::AddFlying(250, w.rewardSpot);

    // The first icon leaves after 0.1 s and flies 1 s: the old balance stays on until then.
    int frame = 0;
    // 0.1 s of delay and 1 s of flight make 66 frames, and the old balance must still show after
    // the last of them.
    for (; frame < 66; ++frame) {
        w.host.Step();
        ASSERT_EQ(Shown(label), "40") << "frame " << frame;
    }
    // The count-up (0.5 s, eased) starts at the first arrival and never goes back.
    int64_t last = 40;
    int firstChange = -1;
    // 40 extra frames are more than the count-up needs; the limit ends the loop if 290 never
    // appears.
    while (Shown(label) != "290" && frame < 66 + 40) {
        w.host.Step();
        ++frame;
        int64_t now = ShownNumber(label);
        EXPECT_GE(now, last) << "frame " << frame;
        EXPECT_LE(now, 290);
        if (now != 40 && firstChange < 0) firstChange = frame;
        last = now;
    }
    EXPECT_EQ(Shown(label), "290");
    // The frame number goes up before the text is read, so 67 is the first value firstChange can
    // take; 68 leaves one frame of slack.
    EXPECT_GE(firstChange, 66);
    EXPECT_LE(firstChange, 68);
    EXPECT_LE(frame, 66 + 2 + kFramesPerSecond / 2) << "the count-up lasts 0.5 s";
    // Together with the check above, this puts the final number in frames 95 to 98, around the
    // expected 66 + 30, so a count-up that jumps to its end fails as well.
    EXPECT_GT(frame, 66 + kFramesPerSecond / 2 - 2);
}

TEST(DiamondLabelTest, ASecondCountUpRunsBesideTheFirstAndWritesTheFinalText) {
    // Started in the same frame: both end together, the later one writes last.
    {
        Wallet w(0);
        DiamondLabel& label = w.MakeLabel();
        DiamondLabel::Add(100);
        // Two count-ups are now running, one towards 100 and one towards 70. If the first wrote
        // last, the text would stay at 100 while the balance is 70.
        EXPECT_TRUE(DiamondLabel::TryRemove(30));
        w.host.StepSeconds(0.6);
        EXPECT_EQ(Shown(label), "70");
    }
    // Started a quarter second later: it counts on from what the label shows.
    {
        Wallet w(0);
        DiamondLabel& label = w.MakeLabel();
        DiamondLabel::Add(100);
        // 15 frames are 0.25 s, half of the count-up, so the text must lie strictly between 0 and
        // 100.
        w.host.Step(15);
        const int64_t midway = ShownNumber(label);
        EXPECT_GT(midway, 0);
        EXPECT_LT(midway, 100);
        DiamondLabel::Add(50);
        int64_t last = midway;
        // The first count-up ends about 15 frames into this loop and the second after about 30, so
        // 40 frames see both ends. A number that falls at any point means that the two overwrite
        // each other visibly.
        for (int frame = 0; frame < 40; ++frame) {
            w.host.Step();
            int64_t now = ShownNumber(label);
            EXPECT_GE(now, last) << "the first count-up's end (100) never shows over the second's";
            last = now;
        }
        EXPECT_EQ(Shown(label), "150");
    }
}

TEST(DiamondLabelTest, ATextThatIsNotANumberCountsFromZero) {
    Wallet w(1000);
    DiamondLabel& label = w.MakeLabel();
    label.text->SetText("n/a");
    // Adding 0 leaves the balance at 1000 but still starts a count-up, which has to read its
    // starting number from the text.
    DiamondLabel::Add(0);
    // The step has to come before ShownNumber, which would throw on "n/a". After one frame a count
    // from 0 is still below 500, while one that started at the balance would show 1000.
    w.host.Step();
    EXPECT_LT(ShownNumber(label), 500);
    w.host.StepSeconds(0.5);
    EXPECT_EQ(Shown(label), "1000");
}

TEST(DiamondLabelTest, TheCheatKeyDoesNothingUnlessTheSettingsTurnItOn) {
    // Only the JSON value true turns cheats on; the text "yes" and the number 1 count as off.
    for (const char* file : {"", R"({"cheats": false})", R"({"cheats": "yes"})", R"({"cheats": 1})"}) {
        SCOPED_TRACE(file);
        engine::Settings settings = engine::Settings::Parse(file[0] ? file : "{}", "settings.json");
        // Installed before the Wallet is built and removed after it is gone, so the label finds
        // these settings for its whole life.
        engine::ServiceScope<engine::Settings> installed(settings);
        Wallet w(1);
        w.MakeLabel();
        w.host.GetInput().QueueKeyDown(engine::Key::C);
        w.host.StepSeconds(0.6);
        EXPECT_EQ(DataManager::Diamond(), 1);
    }
}

TEST(DiamondLabelTest, WithCheatsOnEachPressOfCAddsTheCheatAmountWhileALabelIsActive) {
    engine::Settings settings = engine::Settings::Parse(R"({"cheats": true})", "settings.json");
    engine::ServiceScope<engine::Settings> installed(settings);
    Wallet w(1);
    DiamondLabel& label = w.MakeLabel();
    w.host.GetInput().QueueKeyDown(engine::Key::C);
    w.host.Step();
    EXPECT_EQ(DataManager::Diamond(), 1 + 99999);
    // No key-up is queued, so C stays down for these frames and must not pay again.
    w.host.Step(3);
    EXPECT_EQ(DataManager::Diamond(), 1 + 99999) << "held is not pressed again";
    w.host.GetInput().QueueKeyDown(engine::Key::C);
    w.host.StepSeconds(0.6);
    // 1 + 2 * 99999 = 199999, the number the label has to reach as well.
    EXPECT_EQ(DataManager::Diamond(), 1 + 2 * 99999);
    EXPECT_EQ(Shown(label), "199999");

    label.GetGameObject().SetActive(false);
    w.host.GetInput().QueueKeyDown(engine::Key::C);
    w.host.Step();
    EXPECT_EQ(DataManager::Diamond(), 1 + 2 * 99999);
}

TEST(DiamondLabelTest, ChangesSaturateAtTheLimitsOfTheBalanceAndWarn) {
    enum class Call { Add, AddFlying, TryRemove };
    struct Case {
        const char* name;
        int32_t balance;
        Call call;
        int32_t amount;
        int32_t left;
        bool warned;
    };
    // The amounts sit right at the edge: kMax - 5 + 10 passes the top by 5 and is cut to kMax with
    // a warning, while kMax - 10 + 10 lands on it without one. Removing kMin from 0 would give
    // 2147483648, one more than an int32_t holds, so the price can't simply be negated in 32 bits.
    const Case cases[] = {
        {"add over the top", kMax - 5, Call::Add, 10, kMax, true},
        {"add up to the top", kMax - 10, Call::Add, 10, kMax, false},
        {"add a negative past the bottom", kMin + 5, Call::Add, -10, kMin, true},
        {"add the most negative to the most negative", kMin, Call::Add, kMin, kMin, true},
        {"flying reward over the top", 1, Call::AddFlying, kMax, kMax, true},
        {"removing a negative price over the top", 0, Call::TryRemove, kMin, kMax, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wallet w(c.balance);
        DiamondLabel& label = w.MakeLabel();
        // Starts after the label is built, so what it records comes from the call under test.
        engine::LogCapture log;
        switch (c.call) {
        case Call::Add: DiamondLabel::Add(c.amount); break;
        case Call::AddFlying: DiamondLabel::AddFlying(c.amount, w.rewardSpot); break;
        case Call::TryRemove: EXPECT_TRUE(DiamondLabel::TryRemove(c.amount)); break;
        }
        EXPECT_EQ(DataManager::Diamond(), c.left);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "diamonds: "), c.warned);
        // The count-up lands exactly on balances beyond a float's precision.
        w.host.StepSeconds(c.call == Call::AddFlying ? 1.8 : 0.6);
        // A float has 24 significant bits, so kMax, 2147483647, would turn into 2147483648 if the
        // last value went through one.
        EXPECT_EQ(Shown(label), std::to_string(c.left));
    }
}

} // namespace
} // namespace game
