/*
 * Drives AssetPath::Download from start to cache file, over loopback HTTP and file addresses, with
 * good, failing, cut-off and stalled transfers. A test publishes an archive into the server
 * folder, points the remote base at a server where it needs one, starts the download and steps
 * frames until the shared Reports has a completion. It then compares the order of the callbacks,
 * the cache file and the log. Records that are already cached or refused are the exception: they
 * answer inside the call and send no request.
 */
#include "game/catalogue/AssetPath.h"

#include "DownloadFixture.h"
#include "LoopbackServers.h"
#include "support/ScriptedServer.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class AssetPathDownloadTest : public DownloadFixture {
protected:
    void Download(const AssetPath& record) { record.Download(reports_.Complete(), reports_.Progress()); }
    // Returns as soon as one completion is on record, so a count left from an earlier download
    // would end the wait at once. Tests that download twice therefore clear reports_ in between.
    bool StepUntilReported(int maxFrames = 600) {
        return StepUntil([this] { return reports_.completions > 0; }, maxFrames);
    }

    Reports reports_;
};

TEST_F(AssetPathDownloadTest, HttpDownloadStreamsTheArchiveIntoTheCacheAndReportsProgressThenSuccess) {
    AssetPath record = Remote("Music", "boss/track");
    std::string archive = Publish(record, {{"track.mp3", std::string(300'000, 'm')}});
    ::test::FolderServer server(server_.Path());
    SetRemoteBase(server.Url("/Android/"));
    // The record was made before the base was set, yet its address follows the new base: it is put
    // together when asked for, as base, root folder and remote path.
    EXPECT_EQ(record.RemoteUrl(), server.Url("/Android/Music/boss/track"));
    EXPECT_FALSE(record.IsDownloaded());

    LogCapture log;
    Download(record);
    ASSERT_TRUE(StepUntilReported());
    EXPECT_EQ(reports_.completions, 1);
    EXPECT_TRUE(reports_.inCache);
    // For a real transfer the full bar comes before the completion. A cached archive reports the
    // two the other way round.
    EXPECT_EQ(reports_.Ending(), (std::vector<std::string>{"progress 1", "complete true"}));
    EXPECT_TRUE(std::is_sorted(reports_.progress.begin(), reports_.progress.end())) << "progress never goes back";

    // The slash in "boss/track" becomes a subfolder, so the file lies at Music/boss/track under
    // the cache folder.
    fs::path cache = CacheFolder() / "Music" / "boss" / "track";
    EXPECT_EQ(*record.CacheFile(), cache);
    EXPECT_TRUE(record.IsDownloaded());
    EXPECT_EQ(ReadText(cache), archive);
    EXPECT_TRUE(LeftOverFiles(data_.Path()).empty());
    EXPECT_TRUE(log.Contains("StartDownload At: " + record.RemoteUrl()));
    EXPECT_TRUE(log.Contains("DownloadAsset progress: "));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "catalogue: AssetBundleManager > DownloadAsset_WWW : download success"));
    EXPECT_TRUE(log.Contains("save ok: " + cache.string()));
    EXPECT_EQ(record.LoadObject<std::string>("track.mp3"), std::string(300'000, 'm'));
}

TEST_F(AssetPathDownloadTest, FileAddressesDownloadWithoutAServer) {
    AssetPath record = Remote("Animator", "dj-bot");
    std::string archive = Publish(record, {{"dj-bot.overrideController", R"({"Idle": "dj-bot/idle"})"}});
    // No remote base is set in this test, so the record uses the one the fixture leaves in place,
    // a file address that reaches the published tree.
    Download(record);
    ASSERT_TRUE(StepUntilReported());
    EXPECT_EQ(reports_.Ending(), (std::vector<std::string>{"progress 1", "complete true"}));
    EXPECT_EQ(ReadText(*record.CacheFile()), archive);
    EXPECT_EQ(record.LoadObject<nlohmann::json>("dj-bot.overrideController"),
              nlohmann::json({{"Idle", "dj-bot/idle"}}));
}

// Every way a transfer can fail: complete(false) and no file in the cache. A failure tells no
// progress of its own: a bar stays where the bytes that arrived left it.
TEST_F(AssetPathDownloadTest, FailedTransfersReportFailureWithoutAFullBarAndWriteNothing) {
    AssetPath record = Remote("Music", "boss");
    // This archive does exist on disk, so the failure in the "500" case comes from the server's
    // answer and not from a missing file. The "404" and "missing file" cases name a record that
    // was not published.
    Publish(Remote("Broken", "boss"), {{"boss.mp3", "x"}});
    ::test::FolderServer folder(server_.Path());
    ::test::RefusingPort closed;
    struct Case {
        const char* name;
        AssetPath record;
        std::string base;
    };
    const Case cases[] = {
        {"404", Remote("Music", "missing"), folder.Url("/Android/")},
        {"500", Remote("Broken", "boss"), folder.Url("/Android/")},
        {"refused", record, closed.Url("/Android/")},
        {"missing file", Remote("Music", "missing"), "file://" + (server_.Path() / "Android").string() + "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRemoteBase(c.base);
        // Without this reset the completion of the previous case would satisfy the wait below. The
        // log capture is made anew inside the loop for the same reason: an old error line must not
        // count for the next case.
        reports_ = {};
        LogCapture log;
        Download(c.record);
        ASSERT_TRUE(StepUntilReported());
        EXPECT_EQ(reports_.completions, 1);
        EXPECT_EQ(reports_.events.back(), "complete false");
        EXPECT_EQ(std::count(reports_.events.begin(), reports_.events.end(), "progress 1"), 0);
        EXPECT_FALSE(c.record.IsDownloaded());
        EXPECT_TRUE(LeftOverFiles(data_.Path()).empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetBundleManager > DownloadAsset_WWW : Failed to download asset " +
                                                      c.record.RemoteUrl()));
        EXPECT_FALSE(log.Contains("save ok"));
    }
}

TEST_F(AssetPathDownloadTest, AFailedDownloadIsTriedAgainByTheNextDownload) {
    AssetPath record = Remote("Music", "late");
    ::test::FolderServer server(server_.Path());
    SetRemoteBase(server.Url("/Android/"));
    Download(record);
    ASSERT_TRUE(StepUntilReported());
    // Nothing is published yet, so the first try has to fail; the archive appears on the server
    // only after that.
    ASSERT_FALSE(reports_.inCache);
    std::string archive = Publish(record, {{"late.mp3", "music"}});
    reports_ = {};
    Download(record);
    ASSERT_TRUE(StepUntilReported());
    EXPECT_TRUE(reports_.inCache);
    // Two requests for two calls: a failure is neither remembered as final nor repeated by the
    // client on its own.
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(ReadText(*record.CacheFile()), archive);
}

TEST_F(AssetPathDownloadTest, ABodyCutByAResetIsAFailure) {
    ::test::ScriptedServer server(
        {::test::ScriptedServer::Head(100'000), std::string(30'000, 'x'), ::test::ScriptedServer::After::Reset, {}});
    SetRemoteBase(server.Url("/Android/"));
    AssetPath record = Remote("Music", "reset");
    Download(record);
    ASSERT_TRUE(StepUntilReported());
    EXPECT_TRUE(server.FirstPartSent());
    // The bar's last report is a partial one, unlike the "progress 1" that ends a good transfer.
    EXPECT_EQ(reports_.Ending(), (std::vector<std::string>{"progress", "complete false"}));
    // The head announces 100,000 bytes and 30,000 are sent before the reset, so the bar stops at
    // 30,000 / 100,000 = 0.3.
    EXPECT_NEAR(reports_.progress.back(), 0.3f, 0.01f) << "the bar keeps what arrived";
    EXPECT_FALSE(record.IsDownloaded());
    EXPECT_TRUE(LeftOverFiles(data_.Path()).empty());
}

TEST_F(AssetPathDownloadTest, AStalledBodyEndsAsAFailureOnTheClientsStallTimeout) {
    ::test::ScriptedServer server(
        {::test::ScriptedServer::Head(100'000), std::string(30'000, 'x'), ::test::ScriptedServer::After::Stall, {}});
    SetRemoteBase(server.Url("/Android/"));
    // Changes a copy of the current settings, so the client's other values stay as they were.
    engine::HttpClientSettings quick = engine::Http().Settings();
    quick.stallTimeoutSeconds = 0.5; // real seconds: the test waits them out
    engine::Http().SetSettings(quick);
    AssetPath record = Remote("Music", "stall");
    Download(record);
    // Wait on the network until the first part arrived, then let the headless clock run: the
    // stall timeout counts real-clock seconds, and the headless clock moves 1/60 s per frame.
    ASSERT_TRUE(StepUntil(
        [&] { return server.FirstPartSent() && !reports_.progress.empty() && reports_.progress.back() > 0; }));
    // The transfer must still be open here; otherwise the wait below would pass without the stall
    // timeout having done anything.
    ASSERT_EQ(reports_.completions, 0);
    double timeout = engine::Http().Settings().stallTimeoutSeconds;
    // With the timeout at 0.5 s this is 30 + 120 = 150 frames: 30 cover the timeout at 60 frames a
    // second, and the other 120 are slack.
    int frames = static_cast<int>(timeout * 60) + 120;
    ASSERT_TRUE(host_.StepUntil([this] { return reports_.completions > 0; }, frames));
    EXPECT_EQ(reports_.Ending(), (std::vector<std::string>{"progress", "complete false"}));
    EXPECT_NEAR(reports_.progress.back(), 0.3f, 0.01f) << "the bar keeps what arrived";
    EXPECT_FALSE(record.IsDownloaded());
    EXPECT_TRUE(LeftOverFiles(data_.Path()).empty());
}

TEST_F(AssetPathDownloadTest, SeveralTransfersRunAtOnceAndReportInAnyOrder) {
    AssetPath music = Remote("Music", "trio");
    AssetPath animator = Remote("Animator", "trio-set");
    AssetPath stage = Remote("CustomLevel", "trio/stage");
    std::string musicArchive = Publish(music, {{"trio.mp3", std::string(200'000, 'a')}});
    std::string animatorArchive = Publish(animator, {{"trio-set.overrideController", "{}"}});
    std::string stageArchive = Publish(stage, {{"stage", "{}"}});
    ::test::FolderServer server(server_.Path());
    SetRemoteBase(server.Url("/Android/"));
    server.Hold("/Android/Music/trio"); // the first one started finishes last

    std::vector<std::string> order;
    // The name is copied into the callback because the parameter is gone by the time a transfer
    // completes. The order list is shared by reference and must outlive the three downloads.
    auto completeAs = [&order](std::string name) {
        return [&order, name](bool ok) { order.push_back(name + (ok ? " ok" : " failed")); };
    };
    music.Download(completeAs("music"), nullptr);
    animator.Download(completeAs("animator"), nullptr);
    stage.Download(completeAs("stage"), nullptr);
    // The held music cannot complete before Release, so the list stops at exactly two entries.
    // Which of the other two comes first is left open, and the checks below only look for their
    // presence.
    ASSERT_TRUE(StepUntil([&] { return order.size() == 2; }));
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order.back(), "music ok");
    EXPECT_NE(std::find(order.begin(), order.end(), "animator ok"), order.end());
    EXPECT_NE(std::find(order.begin(), order.end(), "stage ok"), order.end());
    EXPECT_EQ(ReadText(*music.CacheFile()), musicArchive);
    EXPECT_EQ(ReadText(*animator.CacheFile()), animatorArchive);
    EXPECT_EQ(ReadText(*stage.CacheFile()), stageArchive);
}

TEST_F(AssetPathDownloadTest, ACachedArchiveReportsAtOnceWithoutARequest) {
    AssetPath record = Remote("Music", "cached");
    // The text is no archive at all, which shows that Download asks only whether the file is there
    // and does not open it.
    WriteText(*record.CacheFile(), "any content: the cache is trusted");
    ::test::FolderServer server(server_.Path());
    SetRemoteBase(server.Url("/Android/"));
    LogCapture log;
    Download(record);
    EXPECT_EQ(reports_.events, (std::vector<std::string>{"complete true", "progress 1"})) << "inside the call";
    host_.Step(3);
    // Three frames later there are still just the two events, so nothing was queued to report a
    // second time.
    EXPECT_EQ(reports_.events.size(), 2u);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_FALSE(log.Contains("StartDownload At: "));
}

TEST_F(AssetPathDownloadTest, RecordsWhoseCachePathWouldLeaveTheCacheAreRefused) {
    // Something outside the cache that a bad record could name.
    WriteText(data_.Path() / "store.db", "the player's progress");
    ::test::FolderServer server(server_.Path());
    SetRemoteBase(server.Url("/Android/"));
    // The first three climb out with "..": AssetBundles/Music/../../store.db, for one, is the
    // store.db beside the cache folder. The next two bring an absolute path, which replaces the
    // folder in front of it when paths are joined. The last two leave one part empty, so they name
    // no proper place below a root folder.
    const AssetPath records[] = {
        Remote("..", "store.db"),
        Remote("Music", "../../store.db"),
        Remote("Music", "a/../../../store.db"),
        Remote("Music", (data_.Path() / "store.db").string()),
        Remote("/tmp", "x"),
        Remote("", "x"),
        Remote("Music", ""),
    };
    for (const AssetPath& record : records) {
        SCOPED_TRACE(record.rootFolder + " | " + record.remotePath);
        reports_ = {};
        LogCapture log;
        // The first four records lead to a store.db that really exists, so a plain existence check
        // would answer true here. The refusal has to come before the disk is asked.
        EXPECT_FALSE(record.IsDownloaded());
        Download(record);
        // The refusal arrives inside the call, with no progress before it.
        EXPECT_EQ(reports_.events, (std::vector<std::string>{"complete false"}));
        EXPECT_TRUE(record.LoadObject<std::string>("store.db").empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "catalogue: refused asset record"));
    }
    host_.Step(3);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(ReadText(data_.Path() / "store.db"), "the player's progress");
}

TEST_F(AssetPathDownloadTest, ABuiltInRecordIsAlwaysDownloaded) {
    AssetPath local{true, "Music", "sunny-sidewalk", ""};
    EXPECT_TRUE(local.IsDownloaded());
    // The answer does not depend on the cache, and asking does not create the folder.
    EXPECT_FALSE(fs::exists(CacheFolder()));
}

TEST_F(AssetPathDownloadTest, DownloadWithoutCallbacksLogsTheResult) {
    AssetPath record = Remote("Music", "logged");
    Publish(record, {{"logged.mp3", "m"}});
    LogCapture log;
    record.Download();
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Save: "); }));
    EXPECT_TRUE(log.Contains("Save: True"));
    // A second capture is needed because the first already holds "Save: True", which would end the
    // next wait at once.
    LogCapture failed;
    // The record is a temporary that ends with this statement, so the running transfer must not
    // refer back to it.
    Remote("Music", "absent").Download();
    ASSERT_TRUE(StepUntil([&] { return failed.Contains("Save: "); }));
    EXPECT_TRUE(failed.Contains("Save: False"));
}

// A killed run leaves its half-written files behind; the next start-up removes them and
// nothing else.
TEST_F(AssetPathDownloadTest, UnfinishedDownloadsOfAKilledRunAreRemovedAtStartUp) {
    const fs::path cache = CacheFolder();
    WriteText(cache / "Music" / "song", "a whole archive");
    WriteText(cache / "Music" / "song.part-00ab12cd34ef5678", "half a download");
    WriteText(cache / "CustomLevel" / "deep" / "stage.part-1", "half");
    WriteText(cache / "Animator" / "dj-bot.save-0123456789abcdef", "half a save");
    WriteText(cache / "Music" / "song.corrupt", "kept for a look");

    engine::LogCapture log;
    // The three are the two ".part-" files, one of them in a nested folder, and the ".save-" file.
    // The whole archive and the ".corrupt" one stay.
    EXPECT_EQ(AssetPath::RemoveUnfinishedDownloads(), 3u);
    EXPECT_TRUE(LeftOverFiles(cache).empty());
    EXPECT_EQ(ReadText(cache / "Music" / "song"), "a whole archive");
    EXPECT_TRUE(fs::exists(cache / "Music" / "song.corrupt"));
    EXPECT_TRUE(log.Contains("removed 3 unfinished downloads"));
}

} // namespace
} // namespace game::test
