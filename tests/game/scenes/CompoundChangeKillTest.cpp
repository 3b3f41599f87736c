// Every player action that changes more than one stored value, against a killed process and a
// full disk between its file writes. The game runs in a child process on a real store file and
// is played through its buttons; just before the N-th file write after the action begins the
// child is killed (or its disk is full from that write on), for every N up to the number of
// writes the action makes. A second child then starts the game again on the same file, as a
// player would, and the progress it holds must be what starting again gives from before the
// action or from after it: never a state between, nothing paid twice. A reward already shown
// to the player (a wheel turning for a watched ad) must be kept whatever happens next.
#include "MainMenuStart.h"
#include "game/ads/AdsManager.h"
#include "game/catalogue/LevelManager.h"
#include "game/common/FixedWallClock.h"
#include "game/common/GlobalData.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/WinPopup.h"
#include "game/progress/LuckyPopup.h"
#include "game/scenes/GameScenes.h"

#include "engine/ads/AdScreen.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreFaults.h"
#include "support/TempDir.h"
#include "support/UiTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr int kSecond = 60; // frames
// 2024-10-04 10:00 UTC: far from midnight, so no day ends during a case.
constexpr int64_t kNow =
    DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay + 10 * 3600 * DateTime::TicksPerSecond;
constexpr int32_t kDiamonds = 1000;
// Enough for any action: no case writes this often.
constexpr int kMaxWrites = 64;

// What a child process reports by its exit.
enum Exit : int {
    kDone = 0,        // the steps ran to their end
    kStepsFailed = 3, // a button was missing or a wait timed out: the case itself is broken
    kDiskFailed = 4,  // the steps ran to their end, and the full disk failed a write on the way
};

// One run of the game on the store file in `folder`, in a child process.
struct Game {
    FixedWallClock clock{kNow};
    engine::ServiceScope<WallClock> clockScope{clock};
    engine::HeadlessHost host;

    explicit Game(const fs::path& folder) {
        host.GetEngine().SetStore(std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(folder)));
    }

    // The menu of a running game (back from a level: no loading screen), ads from the
    // simulated networks, loaded by the time this returns.
    void OpenMenuWithAds() {
        engine::SimulatedAdSettings ads;
        ads.loadSeconds = 0.5;
        ads.rewardedSeconds = 2;
        ads.interstitialSeconds = 1;
        engine::Engine& engine = host.GetEngine();
        engine.SetMediationSdk(std::make_unique<engine::SimulatedMediationSdk>(ads, engine.Ads()));
        engine.SetAdNetworkSdk(std::make_unique<engine::SimulatedAdNetwork>(ads, engine.Ads()));
        GlobalData::Instance().SetIsInit(true);
        GameScenes::Register(engine);
        engine.Scenes().LoadSceneNow("Menu");
        host.Step(2 * kSecond);
    }
    bool Tap(const std::string& button) {
        const bool tapped = ::test::UiTest::ClickButton(host, button);
        host.Step();
        return tapped;
    }
    bool AdOnScreen() { return host.GetEngine().Ads().IsShowing(); }
    bool InScene(const char* name) { return host.GetEngine().Scenes().ActiveSceneName() == name; }
};

// What the child tells the parent while it runs, and the one kill point that is a moment
// rather than a write.
class Progress {
public:
    Progress(int reportFd, bool killWhileShown) : reportFd_(reportFd), killWhileShown_(killWhileShown) {}
    // The reward is on screen now (the wheel turns): from here on it must be kept.
    void Shown(Game& game) {
        const char mark = 'S';
        if (write(reportFd_, &mark, 1) != 1) _exit(kStepsFailed);
        if (!killWhileShown_) return;
        game.host.Step(kSecond);
        std::raise(SIGKILL);
    }

private:
    int reportFd_;
    bool killWhileShown_;
};

using Steps = std::function<bool(Game&)>;
using Action = std::function<bool(Game&, Progress&)>;

struct Case {
    const char* name;
    Steps reach;                       // from the menu to the screen of the action (store writes here are not counted)
    Action act;                        // the action, played out to its end
    bool hasShownPoint = false;        // also killed while the reward it shows is on screen
    const char* alsoAllowed = nullptr; // a case whose "after" is a sound state of this one too
};

bool Shop(Game& g) { return g.Tap("ShopButton") && (g.host.Step(kSecond / 2), true); }
bool Wheel(Game& g) { return g.Tap("LuckyWheelButton") && (g.host.Step(kSecond / 2), true); }

// A level of "Sunny Sidewalk" started as the song list starts one, at its first played frame.
bool StartLevel(Game& g) {
    std::optional<Song> loaded = Song::Load("Song/sunny-sidewalk");
    if (!loaded) return false;
    LevelManager::Instance().ForcePlay(std::make_shared<Song>(*loaded));
    g.host.Step(kSecond);
    g.host.Tap({540, 1500});
    return g.host.StepUntil([&] { return g.InScene("Gameplay") && GameManager::Instance().isPlay; }, 5 * kSecond);
}

// Plays the level to its end out of harm's way, then presses `claim` on the win popup.
Action WinAndClaim(const char* claim) {
    return [claim](Game& g, Progress&) {
        GameManager& level = GameManager::Instance();
        level.character->invisibleTime = 1e9f;
        if (!g.host.StepUntil([&] { return !level.isPlay; }, 300 * kSecond)) return false;
        auto* popup = g.host.GetScene().FindObjectOfType<WinPopup>(true);
        if (!g.host.StepUntil([&] { return popup && popup->GetGameObject().ActiveInHierarchy(); }, 3 * kSecond))
            return false;
        // The win popup opens with an interstitial over it.
        if (!g.host.StepUntil([&] { return !g.AdOnScreen(); }, 5 * kSecond)) return false;
        g.host.Step(kSecond / 2);
        if (!g.Tap(claim)) return false;
        return g.host.StepUntil([&] { return g.InScene("Menu"); }, 10 * kSecond) && (g.host.Step(kSecond), true);
    };
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"character purchase", Shop,
         [](Game& g, Progress&) { return g.Tap("Slot surfer") && (g.host.Step(kSecond), true); }},
        {"weapon purchase", [](Game& g) { return Shop(g) && g.Tap("WeaponsTab"); },
         [](Game& g, Progress&) { return g.Tap("Slot mic") && (g.host.Step(kSecond), true); }},
        {"song purchase", [](Game& g) { return g.Tap("PlayButton") && (g.host.Step(2), true); },
         [](Game& g, Progress&) { return g.Tap("BuyButton") && (g.host.Step(kSecond), true); }},
        {"daily claim", [](Game& g) { return g.Tap("DailyRewardButton") && (g.host.Step(kSecond / 2), true); },
         [](Game& g, Progress&) { return g.Tap("Day1") && (g.host.Step(3 * kSecond), true); }},
        {"free wheel spin", Wheel,
         [](Game& g, Progress&) { return g.Tap("SpinButton") && (g.host.Step(6 * kSecond), true); }},
        {"wheel spin for an ad", Wheel,
         [](Game& g, Progress& progress) {
             if (!g.Tap("AdSpinButton") || !g.AdOnScreen()) return false;
             auto* popup = g.host.GetScene().FindObjectOfType<LuckyPopup>();
             if (!popup || !g.host.StepUntil([&] { return !g.AdOnScreen(); }, 5 * kSecond)) return false;
             // With the disk full the prize cannot be kept, and the wheel does not turn.
             if (!g.host.StepUntil([&] { return !popup->canPlay; }, kSecond)) return true;
             progress.Shown(g);
             return g.host.StepUntil([&] { return popup->canPlay; }, 5 * kSecond) && (g.host.Step(2 * kSecond), true);
         },
         true},
        {"win, claim", StartLevel, WinAndClaim("ClaimButton")},
        // Killed before the ad's reward is kept, the win is still a win: paid once, unmultiplied.
        {"win, claim x5 for an ad", StartLevel, WinAndClaim("ClaimX5Button"), false, "win, claim"},
    };
    return cases;
}

const Case& CaseNamed(std::string_view name) {
    for (const Case& c : Cases())
        if (c.name == name) return c;
    ADD_FAILURE() << "no case " << name;
    return Cases().front();
}

// The stored progress: every key with its kind and value, apart from the ad request counters
// (they count requests handed to an ad network, which happen before any action is done).
using State = std::map<std::string, std::string>;

State ReadState(const fs::path& folder) {
    State state;
    engine::SqliteStore store(engine::SqliteStore::PathIn(folder), engine::SqliteStore::Access::ReadOnly);
    for (const auto& entry : store.Entries()) {
        if (entry.key == AdsManager::InterPassKey || entry.key == AdsManager::RewardPassKey) continue;
        state[entry.key] = entry.isInt ? std::to_string(entry.intValue) : '"' + entry.textValue + '"';
    }
    return state;
}

std::string Shown(const State& state, const std::string& key) {
    auto it = state.find(key);
    return it == state.end() ? std::string("absent") : it->second;
}

// Where `state` stands between `before` and `after`, key by key: which of the values the
// action changes it holds as before and which as after, and any value that is neither.
std::string Placement(const State& state, const State& before, const State& after) {
    std::map<std::string, bool> keys;
    for (const State* s : {&state, &before, &after})
        for (const auto& [key, value] : *s) keys[key] = true;
    std::string asBefore, asAfter, neither;
    auto add = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; };
    for (const auto& [key, unused] : keys) {
        const std::string value = Shown(state, key), old = Shown(before, key), now = Shown(after, key);
        if (value == old && value == now) continue;
        const std::string item = fmt::format("{} {}", key, value);
        if (value == now)
            add(asAfter, item);
        else if (value == old)
            add(asBefore, item);
        else
            add(neither, fmt::format("{} (before {}, after {})", item, old, now));
    }
    std::string text;
    if (!asBefore.empty()) text += "as before: " + asBefore;
    if (!asAfter.empty()) text += (text.empty() ? "" : "; ") + std::string("as after: ") + asAfter;
    if (!neither.empty()) text += (text.empty() ? "" : "; ") + std::string("neither: ") + neither;
    return text;
}

// How a child is stopped.
struct Plan {
    enum Kind { BeforeAction, Untouched, Kill, DiskFull, KillWhileShown } kind;
    int nthWrite = 0;
};

struct ChildEnd {
    bool killed = false;
    int exit = -1;
    bool shown = false; // it reported its reward on screen before it ended
};

[[noreturn]] void RunAction(const Case& c, const fs::path& folder, Plan plan, int reportFd) {
    engine::Log::SetEcho(false);
    Game game(folder);
    game.OpenMenuWithAds();
    if (!c.reach(game)) _exit(kStepsFailed);
    if (plan.kind == Plan::BeforeAction) _exit(kDone);
    engine::Random::Seed(7); // the same prize in every run
    if (plan.kind == Plan::Kill) engine::StoreFaults::Arm(engine::StoreFaults::Fault::Kill, plan.nthWrite);
    if (plan.kind == Plan::DiskFull) engine::StoreFaults::Arm(engine::StoreFaults::Fault::DiskFull, plan.nthWrite);
    Progress progress(reportFd, plan.kind == Plan::KillWhileShown);
    if (!c.act(game, progress)) _exit(kStepsFailed);
    _exit(engine::StoreFaults::Fired() ? kDiskFailed : kDone);
}

// The player starts the game again: the loading screen, then the main menu for a while.
[[noreturn]] void RunRestart(const fs::path& folder) {
    engine::Log::SetEcho(false);
    Game game(folder);
    test::StartAtTheMainMenu(game.host);
    game.host.Step(3 * kSecond);
    _exit(game.InScene("Menu") ? kDone : kStepsFailed);
}

template <typename Run>
ChildEnd InChild(Run run) {
    int report[2];
    EXPECT_EQ(pipe(report), 0);
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        run(report[1]);
    }
    close(report[1]);
    ChildEnd end;
    for (char mark; read(report[0], &mark, 1) == 1;) end.shown = end.shown || mark == 'S';
    close(report[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    end.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

// A fresh data folder holding a returning player's progress: the tutorial played, 1000
// diamonds, the rainbow offer just shown (so it covers no menu).
void Seed(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    engine::SqliteStore store(engine::SqliteStore::PathIn(folder));
    store.SetInt("TutorialKey", 1);
    store.SetInt("DiamondKey", kDiamonds);
    store.SetString("rainbowTime", std::to_string(FixedWallClock(kNow).UnixSeconds()));
}

struct Outcome {
    ChildEnd action;
    State state; // after the restart
};

Outcome Play(const Case& c, const fs::path& folder, Plan plan) {
    Seed(folder);
    Outcome outcome;
    outcome.action = InChild([&](int fd) { RunAction(c, folder, plan, fd); });
    EXPECT_NE(outcome.action.exit, kStepsFailed) << c.name << ": the steps of the case failed";
    ChildEnd restart = InChild([&](int) { RunRestart(folder); });
    EXPECT_EQ(restart.exit, kDone) << c.name << ": the game did not start again";
    outcome.state = ReadState(folder);
    return outcome;
}

class CompoundChangeKillTest : public ::testing::TestWithParam<Case> {
protected:
    ::test::TempDir dir;
};

TEST_P(CompoundChangeKillTest, EveryKillPointLeavesTheProgressOfBeforeOrAfter) {
    const Case& c = GetParam();
    const fs::path folder = dir.Path() / "data";
    const State before = Play(c, folder, {Plan::BeforeAction}).state;
    const State after = Play(c, folder, {Plan::Untouched}).state;
    ASSERT_NE(before, after) << "the action changes progress";
    std::vector<State> sound = {before, after};
    if (c.alsoAllowed) sound.push_back(Play(CaseNamed(c.alsoAllowed), folder, {Plan::Untouched}).state);

    int points = 0, failures = 0;
    std::string failed;
    // A reward on screen must be kept unless the disk was already full when it was won.
    auto check = [&](const std::string& point, const Outcome& outcome, bool diskFull = false) {
        ++points;
        const bool mustBeAfter = outcome.action.shown && !diskFull;
        bool ok = outcome.state == after;
        for (const State& s : sound) ok = ok || (!mustBeAfter && outcome.state == s);
        if (ok) return;
        ++failures;
        failed += fmt::format("\n  {}: {}{}", point, Placement(outcome.state, before, after),
                              mustBeAfter ? " (its reward was on screen)" : "");
    };
    int killPoints = 0, diskPoints = 0;
    for (int n = 1; n <= kMaxWrites; ++n) {
        Outcome outcome = Play(c, folder, {Plan::Kill, n});
        if (!outcome.action.killed) break; // the action makes fewer writes than n
        killPoints = n;
        check(fmt::format("killed before write {}", n), outcome);
    }
    for (int n = 1; n <= kMaxWrites; ++n) {
        Outcome outcome = Play(c, folder, {Plan::DiskFull, n});
        if (outcome.action.exit != kDiskFailed) break;
        diskPoints = n;
        check(fmt::format("disk full from write {}", n), outcome, true);
    }
    if (c.hasShownPoint) check("killed while its reward is on screen", Play(c, folder, {Plan::KillWhileShown}));
    EXPECT_GT(killPoints, 0);
    EXPECT_LT(killPoints, kMaxWrites);
    std::printf("kill table | %s | killed before write 1..%d, disk full from write 1..%d%s | %d of %d points between "
                "or paid twice%s\n",
                c.name, killPoints, diskPoints, c.hasShownPoint ? ", killed while shown" : "", failures, points,
                failed.c_str());
    EXPECT_EQ(failures, 0) << "progress left between before and after:" << failed;
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Actions, CompoundChangeKillTest, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
} // namespace game
