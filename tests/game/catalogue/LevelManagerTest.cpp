/*
 * Plays songs through the level manager and a loading popup built for the tests, stepping a
 * headless engine frame by frame. A song's assets report progress into one list, the popup shows
 * their mean, and the gameplay scene opens once all are done. The tests cover that path,
 * cancelling with Back, retrying, and a table of server and disk faults served by scripted
 * servers. The level manager is one shared instance that outlives scene loads, while the popup and
 * hero belong to the menu scene and are replaced each time it loads.
 */
#include "DownloadFixture.h"
#include "LoopbackServers.h"

#include "game/catalogue/LevelManager.h"
#include "game/catalogue/Loading.h"
#include "game/catalogue/MenuHero.h"
#include "game/common/CurrentInstance.h"
#include "game/common/UIManager.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedServer.h"
#include "support/UiTest.h"

#include <functional>
#include <memory>
#include <optional>

namespace game::test {
namespace {

// Registers itself as the current menu hero while it is alive, which is how the code under test
// reaches it without a reference. It records only the last call: hidden is true after
// HideCharacter and false again after ShowCharacter.
class FakeMenuHero : public engine::Component, public MenuHero {
public:
    bool hidden = false;
    void Awake() override { CurrentInstance<MenuHero>::Set(*this, *this); }
    void OnDestroy() override { CurrentInstance<MenuHero>::Clear(*this); }
    void HideCharacter() override { hidden = true; }
    void ShowCharacter() override { hidden = false; }
};

// The rect transform with its size is added here; callers add the image, text or button they need
// on top.
engine::GameObject& UiObject(engine::Scene& scene, const char* name, engine::Transform& parent, engine::Vector2 size) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<engine::RectTransform>().SetSizeDelta(size);
    return object;
}

class LevelManagerTest : public DownloadFixture {
protected:
    // These two point into the menu scene and are set again each time BuildMenu runs. Once the
    // gameplay scene has replaced the menu they must not be read until the menu is loaded again.
    Loading* loading = nullptr;
    FakeMenuHero* hero = nullptr;

    LevelManagerTest() {
        engine::SceneManager& scenes = host_.GetEngine().Scenes();
        // Both scenes have to be registered before the first load. The menu's builder captures the
        // fixture, because it fills in the pointers above on every load.
        scenes.Register("Menu", [this](engine::Scene& scene) { BuildMenu(scene); });
        scenes.Register("Gameplay", [](engine::Scene& scene) { scene.CreateObject("level"); });
        scenes.LoadSceneNow("Menu");
        host_.Step();
    }

    // Builds the least the popup needs to work: its labels, bar and buttons, a manager that knows
    // it, and a hero. The object names matter where tests click, as they find "Back" and "Retry"
    // by name.
    void BuildMenu(engine::Scene& scene) {
        engine::GameObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<engine::Canvas>();
        canvasObject.AddComponent<engine::RectTransform>();
        engine::GameObject& popup = UiObject(scene, "Loading", canvasObject.GetTransform(), {1080, 1920});
        popup.AddComponent<engine::Image>(); // the backdrop catches taps
        loading = &popup.AddComponent<Loading>();
        loading->isInScene = true;
        loading->fill = &UiObject(scene, "Fill", popup.GetTransform(), {800, 40}).AddComponent<engine::Image>();
        loading->text = &UiObject(scene, "Percent", popup.GetTransform(), {200, 60}).AddComponent<engine::Text>();
        loading->message = &UiObject(scene, "Message", popup.GetTransform(), {800, 60}).AddComponent<engine::Text>();
        engine::GameObject& back = UiObject(scene, "Back", popup.GetTransform(), {200, 100});
        back.GetTransform().SetLocalPosition({0, -600, 0});
        back.AddComponent<engine::Image>();
        loading->backButton = &back.AddComponent<engine::Button>();
        engine::GameObject& retry = UiObject(scene, "Retry", popup.GetTransform(), {200, 100});
        // Retry lies 300 units to the right of Back and both are 200 wide, which leaves a gap of
        // 100, so a click on one cannot land on the other.
        retry.GetTransform().SetLocalPosition({300, -600, 0});
        retry.AddComponent<engine::Image>();
        loading->retryButton = &retry.AddComponent<engine::Button>();
        loading->title = &UiObject(scene, "Title", popup.GetTransform(), {800, 60}).AddComponent<engine::Text>();
        loading->songName = &UiObject(scene, "Song", popup.GetTransform(), {800, 60}).AddComponent<engine::Text>();
        // The popup starts closed, so a test that finds it active knows that playing a song opened
        // it.
        popup.SetActive(false);
        UIManager& ui = scene.CreateObject("UIManager").AddComponent<UIManager>();
        // The popup has to be listed before Init is called, and its fields are already filled by
        // then.
        ui.popupProperties.push_back(UIManager::PopupProperty::InScene(*loading));
        ui.Init(nullptr);
        hero = &scene.CreateObject("hero").AddComponent<FakeMenuHero>();
    }

    // The custom level stays unset, so a song has one asset to load, or two when an opponent is
    // given.
    SongRef MakeSong(AssetPath music, std::optional<AssetPath> enemy = std::nullopt) {
        auto song = std::make_shared<Song>();
        song->nameSong = "Test Song";
        song->music = std::move(music);
        song->enemyAnimator = std::move(enemy);
        return song;
    }
    std::string Scene() { return host_.GetEngine().Scenes().ActiveSceneName(); }
    std::string Percent() { return std::string(loading->text->GetText()); }
};

TEST_F(LevelManagerTest, RemoteMusicIsDownloadedThenTheLevelOpens) {
    AssetPath music = Remote("Music", "songs/track");
    // The payload is 200,000 bytes before packing, and the entry is named after the remote path
    // with .mp3 added.
    Publish(music, {{"songs/track.mp3", std::string(200000, 'x')}});
    LevelManager::Instance().PlayNewSong(MakeSong(music));
    EXPECT_TRUE(loading->GetGameObject().ActiveSelf());
    EXPECT_TRUE(hero->hidden);
    // One slot for each asset of the song, and this one has music only.
    EXPECT_EQ(LevelManager::Instance().percentDown.size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return Scene() == "Gameplay"; }));
    EXPECT_TRUE(music.IsDownloaded());
}

TEST_F(LevelManagerTest, BuiltInAndRemoteAssetsShareTheBarEqually) {
    AssetPath builtIn{true, "Music", "local-track", ""};
    AssetPath enemy = Remote("Animator", "dj-bot");
    Publish(enemy, {{"dj-bot.overrideController", "{}"}});
    LevelManager::Instance().PlayNewSong(MakeSong(builtIn, enemy));
    // A built-in asset has nothing to fetch but still fills its share over a number of frames,
    // which gives the test a moment when one is finished and the other is not.
    host_.Step(30); // the remote one is whole, the built-in run is half way
    LevelManager& levels = LevelManager::Instance();
    ASSERT_EQ(levels.percentDown.size(), 2u);
    EXPECT_FLOAT_EQ(levels.percentDown[1], 1.0f);
    // With the remote share at 1, a built-in share of 0.5 gives (0.5 + 1) / 2 = 0.75. The mean
    // lies strictly between 0.5 and 1 exactly when the built-in run has started but not ended.
    float mean = (levels.percentDown[0] + levels.percentDown[1]) / 2;
    EXPECT_GT(mean, 0.5f);
    EXPECT_LT(mean, 1.0f);
    EXPECT_EQ(Scene(), "Menu");
    // Stops on the frame when both are done, while the popup still exists; waiting for the scene
    // change instead would leave nothing to read the label from.
    ASSERT_TRUE(StepUntil([&] { return levels.totalDone[0] && levels.totalDone[1]; }, 60));
    EXPECT_EQ(Percent(), "100%") << "read before the level replaces the menu and its popup";
    ASSERT_TRUE(StepUntil([&] { return Scene() == "Gameplay"; }, 3));
}

TEST_F(LevelManagerTest, BackCancelsAndLateReportsAreDropped) {
    AssetPath builtIn{true, "Music", "local-track", ""};
    LevelManager::Instance().PlayNewSong(MakeSong(builtIn));
    // The built-in run is about half way after 30 frames, so after 10 it is still going when Back
    // is clicked.
    host_.Step(10);
    ASSERT_TRUE(::test::UiTest::ClickButton(host_, "Back"));
    host_.Step(20);
    EXPECT_FALSE(hero->hidden);
    EXPECT_FALSE(loading->GetGameObject().ActiveSelf());
    // Taken after the popup has closed, as the value that late reports must not change.
    std::string shown = Percent();
    // Altogether 120 frames have passed since the start, about twice what the built-in run takes,
    // so it would have opened the level by now had it not been cancelled.
    host_.Step(90);
    EXPECT_EQ(Scene(), "Menu") << "the cancelled loading never opens the level";
    EXPECT_EQ(Percent(), shown) << "its tween's reports are dropped";
}

TEST_F(LevelManagerTest, FailedDownloadStopsTheLoadingAndALaterTryDownloadsAgain) {
    // Nothing is published under this name yet, so the first try has to fail.
    AssetPath music = Remote("Music", "missing-track");
    LevelManager::Instance().PlayNewSong(MakeSong(music));
    ASSERT_TRUE(StepUntil([&] { return LevelManager::Instance().Failed(); }));
    // Extra frames after the failure, to show that the popup stays open and no level follows
    // later.
    host_.Step(30);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_TRUE(loading->GetGameObject().ActiveSelf());
    EXPECT_EQ(loading->title->GetText(), "Download failed");
    EXPECT_EQ(loading->songName->GetText(), "Test Song");
    // A file:// server without the file: curl cannot tell that from an unreachable one.
    EXPECT_EQ(loading->message->GetText(), Loading::FailureText(DownloadFailure::NoConnection));
    EXPECT_EQ(loading->text->GetText(), "") << "no percentage beside a failure";
    EXPECT_FALSE(music.IsDownloaded());

    // The file appears only now. Retry must therefore start a new download and not repeat the
    // stored failure, and the popup must drop its failure texts.
    Publish(music, {{"missing-track.mp3", "now here"}});
    ASSERT_TRUE(::test::UiTest::ClickButton(host_, "Retry"));
    EXPECT_EQ(loading->title->GetText(), "Loading");
    EXPECT_EQ(std::string(loading->message->GetText()), "");
    ASSERT_TRUE(StepUntil([&] { return Scene() == "Gameplay"; }));
}

// Every way a song download goes wrong, through the menu's loading popup: the failure is
// shown, nothing partial stays in the cache, Back leads out, and once the server is good
// again the next try downloads the song and opens the level.
TEST_F(LevelManagerTest, DownloadFaultMatrix) {
    using ::test::ScriptedServer;
    // Keeps the exact bytes of the served archive, both to cut it in pieces for the faults and to
    // compare the cache with it at the end.
    const std::string good = Publish(Remote("Music", "track"), {{"track.mp3", "music"}});
    // Starts from a valid archive and changes only the declared uncompressed size, which sits 22
    // bytes into a ZIP local header and 24 bytes into a central directory record. The bytes are
    // little-endian, so they read 0xFFFFFFF0, that is 4,294,967,280. Both places are changed so
    // that the two headers agree.
    const std::string bomb = [&] {
        std::string bytes = Publish(Remote("Music", "bomb"), {{"track.mp3", "tiny"}});
        // One entry that declares 4 GiB, in its local header and its central directory.
        for (size_t at : {size_t{22}, bytes.find("PK\x01\x02") + 24}) bytes.replace(at, 4, "\xF0\xFF\xFF\xFF");
        return bytes;
    }();
    ::test::FolderServer folder(server_.Path());
    // One row of the fault table. Most rows give only the first few fields and rely on the
    // defaults, so a new field belongs at the end.
    struct Case {
        const char* name;
        std::function<std::string()> serve; // sets up the fault; gives the base address
        long fileLimit = 0;                 // bytes a file may grow to (a full disk); 0: no limit
        bool stalls = false;                // ends on the stall timeout of the frames' clock
        DownloadFailure why = DownloadFailure::NoConnection;
        float arrived = -1; // the share of the body that came; < 0: not checked
    };
    // The servers live outside the table because a row starts one when it is served, and it has to
    // keep answering after that call has returned.
    std::unique_ptr<ScriptedServer> scripted;
    std::unique_ptr<::test::RefusingPort> refusing;
    // Starting a new scripted server replaces the one before it, so only one is alive at a time.
    auto script = [&](ScriptedServer::Script s) {
        scripted = std::make_unique<ScriptedServer>(std::move(s));
        return scripted->Url("/Android/");
    };
    // Writes the bytes to a separate "Odd" tree, so the good archive under Android stays intact
    // for the second try of each case.
    auto serveFile = [&](const std::string& bytes) {
        WriteText(server_ / "Odd" / "Android" / "Music" / "track", bytes);
        return folder.Url("/Odd/Android/");
    };
    const std::string half = good.substr(0, good.size() / 2);
    const Case cases[] = {
        {"not_found", [&] { return folder.Url("/Missing/Android/"); }, 0, false, DownloadFailure::ServerError},
        {"server_error", [&] { return folder.Url("/Android/Broken/"); }, 0, false, DownloadFailure::ServerError},
        {"refused",
         [&] {
             // The port object is kept for the whole test. Nothing arrives in this case, so the
             // bar is expected at exactly the empty end, 0.
             refusing = std::make_unique<::test::RefusingPort>();
             return refusing->Url("/Android/");
         },
         0, false, DownloadFailure::NoConnection, 0},
        {"reset_mid_body",
         [&] {
             // 30,000 of the 100,000 announced bytes arrive before the reset, so the bar should
             // stop at 0.3.
             return script({ScriptedServer::Head(100'000), std::string(30'000, 'x'), ScriptedServer::After::Reset, {}});
         },
         0, false, DownloadFailure::NoConnection, 0.3f},
        {"truncated_with_length",
         [&] {
             // The header promises the full size but only half is sent, so the shortfall shows in
             // the transfer itself.
             return script(
                 {ScriptedServer::Head(static_cast<long>(good.size())), half, ScriptedServer::After::Close, {}});
         },
         0, false, DownloadFailure::ServerError},
        {"truncated_without_length",
         [&] {
             // Without an announced length, a closed connection reads as the normal end of a
             // response, so the cut has to be noticed from the archive's content.
             return script({ScriptedServer::Head(-1), half, ScriptedServer::After::Close, {}});
         },
         0, false, DownloadFailure::ServerError},
        {"stall",
         [&] {
             return script({ScriptedServer::Head(100'000), std::string(30'000, 'x'), ScriptedServer::After::Stall, {}});
         },
         0, true, DownloadFailure::NoConnection, 0.3f},
        {"redirect_loop", [&] { return folder.Url("/Android/Loop/"); }, 0, false, DownloadFailure::ServerError},
        {"redirect_to_file",
         [&] {
             // A server must not be able to send the download to a local file: the redirect has to
             // count as a server error and not be followed.
             return script(
                 {"HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                  {},
                  ScriptedServer::After::Close,
                  {}});
         },
         0, false, DownloadFailure::ServerError},
        {"negative_length",
         [&] {
             return script({"HTTP/1.1 200 OK\r\nContent-Length: -5\r\nConnection: close\r\n\r\n",
                            half,
                            ScriptedServer::After::Close,
                            {}});
         },
         0, false, DownloadFailure::ServerError},
        {"huge_length",
         [&] {
             // Announces 2 to the power of 50 bytes, far beyond what is sent or could be stored;
             // it has to end as an ordinary server error.
             return script({ScriptedServer::Head(1L << 50), half, ScriptedServer::After::Close, {}});
         },
         0, false, DownloadFailure::ServerError},
        {"disk_full", [&] { return folder.Url("/Android/"); }, 16, false, DownloadFailure::NoSpace},
        {"wrong_content", [&] { return serveFile("<html><body>Welcome to our CDN</body></html>"); }, 0, false,
         DownloadFailure::ServerError},
        {"bomb", [&] { return serveFile(bomb); }, 0, false, DownloadFailure::ServerError},
    };
    // The stall timeout is in seconds and the frames' clock runs 60 to the second, with 600 frames
    // to spare. A timeout of 30 seconds, for instance, would give 30 * 60 + 600 = 2400 frames.
    const int stallFrames = static_cast<int>(engine::Http().Settings().stallTimeoutSeconds * 60) + 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetPath music = Remote("Music", "track");
        SetRemoteBase(c.serve());
        {
            // Lives only inside this block. The limit must be lifted before the second try, which
            // has to write the whole archive to the cache.
            std::optional<::test::FileSizeLimit> full;
            // The row that uses this allows 16 bytes. Even an empty ZIP archive takes 22, so the
            // write is bound to run out of room.
            if (c.fileLimit > 0) full.emplace(c.fileLimit);
            LevelManager::Instance().PlayNewSong(MakeSong(music));
            if (c.stalls) {
                // Once the first part is in, nothing more comes: only frames need to pass.
                ASSERT_TRUE(StepUntil([&] { return scripted->FirstPartSent() && engine::Http().ActiveCount() > 0; }));
                // Uses the host's own stepping and not the fixture's, which would wait up to 5
                // milliseconds for the network on each of these many frames.
                ASSERT_TRUE(host_.StepUntil([&] { return LevelManager::Instance().Failed(); }, stallFrames));
            } else {
                ASSERT_TRUE(StepUntil([&] { return LevelManager::Instance().Failed(); }));
            }
        }
        host_.Step(30);
        EXPECT_EQ(Scene(), "Menu");
        EXPECT_TRUE(loading->GetGameObject().ActiveSelf());
        EXPECT_EQ(loading->message->GetText(), Loading::FailureText(c.why)) << "the failure is shown";
        EXPECT_TRUE(loading->retryButton->GetGameObject().ActiveSelf());
        // Only rows that state a share are checked, since a negative value marks those where it is
        // not fixed by the script.
        if (c.arrived >= 0) {
            EXPECT_NEAR(loading->fill->FillAmount(), c.arrived, 0.01f) << "the bar shows what arrived";
        }
        EXPECT_FALSE(music.IsDownloaded());
        // Looks through the whole writable folder for names of unfinished writes, so a part file
        // left by the failed download is caught wherever it lies.
        EXPECT_TRUE(LeftOverFiles(data_.Path()).empty());
        ASSERT_TRUE(::test::UiTest::ClickButton(host_, "Back"));
        host_.Step(20);
        EXPECT_FALSE(loading->GetGameObject().ActiveSelf());

        // The same song is tried again from the good server, which shows that the failure left
        // nothing behind that blocks a later download.
        SetRemoteBase(folder.Url("/Android/"));
        LevelManager::Instance().PlayNewSong(MakeSong(music));
        ASSERT_TRUE(StepUntil([&] { return Scene() == "Gameplay"; }));
        EXPECT_EQ(ReadText(*music.CacheFile()), good);
        // All cases use the same asset, so a cached copy would let the next one succeed without
        // touching its faulty server.
        fs::remove(*music.CacheFile());
        // Builds a fresh menu, and with it new popup and hero pointers, before the next case reads
        // them.
        host_.GetEngine().Scenes().LoadSceneNow("Menu");
        host_.Step();
        scripted.reset();
    }
}

// A server that sends the end of the archive a byte at a time is slow, not broken: the bar
// moves with the bytes and no stall ends it. Back only stops the waiting: the transfer runs
// on, saves the archive whole and leaves nothing else behind, and the next try finds it in the
// cache (the dripping server answers one connection only).
TEST_F(LevelManagerTest, ASlowDripMovesTheBarAndBackLetsItFinishIntoTheCache) {
    using ::test::ScriptedServer;
    const std::string good = Publish(Remote("Music", "track"), {{"track.mp3", "music"}});
    constexpr size_t kDripped = 20; // bytes, one every ScriptedServer::kTrickleInterval
    // Everything but the last 20 bytes is sent at once, so the bar jumps up first and then has 20
    // small steps left to make.
    const size_t head = good.size() - kDripped;
    ScriptedServer drip({ScriptedServer::Head(static_cast<long>(good.size())), good.substr(0, head),
                         ScriptedServer::After::Trickle, good.substr(head)});
    AssetPath music = Remote("Music", "track");
    SetRemoteBase(drip.Url("/Android/"));
    LevelManager& levels = LevelManager::Instance();
    levels.PlayNewSong(MakeSong(music));
    // The list is checked for being empty first, because its first element is read in the same
    // condition.
    ASSERT_TRUE(StepUntil([&] { return !levels.percentDown.empty() && levels.percentDown[0] > 0; }));
    // Remembered so that the next wait can only end when a later byte has raised the value; the
    // first burst alone is not enough.
    const float first = levels.percentDown[0];
    ASSERT_TRUE(StepUntil([&] { return levels.percentDown[0] > first; })) << "the drip keeps moving the bar";

    ASSERT_TRUE(::test::UiTest::ClickButton(host_, "Back"));
    host_.Step(20);
    EXPECT_FALSE(loading->GetGameObject().ActiveSelf());
    // The drip runs in real time, while a frame waits at most 5 milliseconds for the network. The
    // usual 600 frames cover at most 3 seconds of waiting, and 6000 cover up to 30.
    ASSERT_TRUE(StepUntil([&] { return music.IsDownloaded(); }, 6000)) << "the transfer runs on after Back";
    EXPECT_FALSE(levels.Failed());
    EXPECT_EQ(Scene(), "Menu") << "the cancelled loading never opens the level";
    EXPECT_EQ(ReadText(*music.CacheFile()), good);
    EXPECT_TRUE(LeftOverFiles(data_.Path()).empty());

    levels.PlayNewSong(MakeSong(music));
    ASSERT_TRUE(StepUntil([&] { return Scene() == "Gameplay"; }));
}

// The value 0.125 is exact in binary and gives 12.5 percent, a true half: rounding to the nearest
// even number would show 12%, and rounding away from zero shows 13%. The bar takes the fraction as
// it is, without rounding.
TEST_F(LevelManagerTest, PercentLabelRoundsHalvesAwayFromZero) {
    struct Case {
        float f;
        const char* shown;
    };
    for (Case c : {Case{0, "0%"}, Case{0.25f, "25%"}, Case{0.125f, "13%"}, Case{1, "100%"}}) {
        loading->UpdatePercent(c.f);
        EXPECT_EQ(Percent(), c.shown);
        EXPECT_FLOAT_EQ(loading->fill->FillAmount(), c.f);
    }
}

TEST_F(LevelManagerTest, ForcePlayReloadAndMenuMoveBetweenScenes) {
    LevelManager& levels = LevelManager::Instance();
    // No popup or progress is involved here: the level is open after a single frame, although the
    // song's music exists nowhere.
    levels.ForcePlay(MakeSong(AssetPath{true, "Music", "x", ""}));
    host_.Step();
    EXPECT_EQ(Scene(), "Gameplay");
    EXPECT_EQ(levels.currentSong->nameSong, "Test Song");
    levels.ReloadLevel();
    host_.Step();
    EXPECT_EQ(Scene(), "Gameplay");
    levels.LoadToSceneMenu();
    host_.Step();
    EXPECT_EQ(Scene(), "Menu");
    // The instance is fetched again after three scene changes, and the song set by ForcePlay is
    // still there.
    EXPECT_EQ(LevelManager::Instance().currentSong->nameSong, "Test Song") << "kept across scene loads";
}

} // namespace
} // namespace game::test
