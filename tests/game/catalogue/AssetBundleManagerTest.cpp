/*
 * Runs AssetBundleManager transfers against a loopback folder server and checks where the body
 * lands, how progress is told and logged, and what is left when the manager is destroyed. A test
 * starts a transfer with a callback that fills a Result, then steps frames, since the transfer
 * reports from a routine that waits on them. Holding an address on the server freezes a transfer
 * midway until Release, so its unfinished state can be looked at.
 */
#include "game/catalogue/AssetBundleManager.h"

#include "DownloadFixture.h"
#include "LoopbackServers.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using engine::LogCapture;

class AssetBundleManagerTest : public DownloadFixture {
protected:
    AssetBundleManagerTest() {
        WriteText(server_.Path() / "Android" / "note.txt", "a small body");
        WriteText(server_.Path() / "Android" / "big.bin", std::string(400'000, 'b'));
    }

    struct Result {
        int calls = 0;
        bool success = false;
        AssetBundleManager::Received received;
    };
    // The callback writes through a reference, so the Result has to outlive the transfer. Counting
    // calls instead of setting a flag lets a test tell no report at all from a failed one.
    AssetBundleManager::ResultCallback Into(Result& result) {
        return [&result](bool success, const AssetBundleManager::Received& received) {
            ++result.calls;
            result.success = success;
            result.received = received;
        };
    }
};

TEST_F(AssetBundleManagerTest, WithoutADestinationTheBodyArrivesInMemory) {
    ::test::FolderServer server(server_.Path());
    Result result;
    int updates = 0;
    AssetBundleManager::Instance().StartDownloadAsset(server.Url("/Android/note.txt"), Into(result),
                                                      [&](float) { ++updates; });
    EXPECT_EQ(updates, 1) << "the routine reports at once, before its first frame wait";
    ASSERT_TRUE(StepUntil([&] { return result.calls > 0; }));
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.received.bytes, Bytes("a small body"));
    EXPECT_TRUE(result.received.file.empty());
}

TEST_F(AssetBundleManagerTest, WithADestinationTheBodyGoesToThatFileOnly) {
    ::test::FolderServer server(server_.Path());
    Result result;
    fs::path destination = data_.Path() / "AssetBundles" / "big.bin";
    LogCapture log;
    AssetBundleManager::Instance().StartDownloadAsset(server.Url("/Android/big.bin"), Into(result), nullptr,
                                                      destination);
    ASSERT_TRUE(StepUntil([&] { return result.calls > 0; }));
    EXPECT_TRUE(result.success);
    EXPECT_TRUE(result.received.bytes.empty());
    EXPECT_EQ(result.received.file, destination);
    EXPECT_EQ(ReadText(destination), std::string(400'000, 'b'));
    // Only a lower bound fits here: how many tenths get logged depends on how the 400,000 bytes
    // fall across frames.
    EXPECT_GE(log.Count("DownloadAsset progress: "), 1);
}

TEST_F(AssetBundleManagerTest, ProgressIsLoggedOncePerTenthNotEveryFrame) {
    ::test::FolderServer server(server_.Path());
    server.Hold("/Android/big.bin");
    Result result;
    int updates = 0;
    LogCapture log;
    AssetBundleManager::Instance().StartDownloadAsset(
        server.Url("/Android/big.bin"), Into(result), [&](float) { ++updates; }, data_.Path() / "big.bin");
    host_.Step(30); // the server holds the answer: progress stays at 0
    EXPECT_GE(updates, 30) << "the caller hears every frame";
    // Progress is 0 on these 30 or more updates, so they share one tenth and give one line.
    EXPECT_EQ(log.Count("DownloadAsset progress: "), 1);
    server.Release();
    ASSERT_TRUE(StepUntil([&] { return result.calls > 0; }));
    EXPECT_TRUE(result.success);
    // The tenths from 0.0 to 1.0 are eleven values, hence at most 11 lines. Fewer are fine, as a
    // quick body can pass several tenths between two frames.
    EXPECT_LE(log.Count("DownloadAsset progress: "), 11);
}

TEST_F(AssetBundleManagerTest, AnHttpErrorStatusIsAFailureWithNothingReceived) {
    ::test::FolderServer server(server_.Path());
    Result result;
    AssetBundleManager::Instance().StartDownloadAsset(server.Url("/Android/none.txt"), Into(result), nullptr);
    ASSERT_TRUE(StepUntil([&] { return result.calls > 0; }));
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.received.bytes.empty());
}

TEST_F(AssetBundleManagerTest, TransfersEndWithTheManagerWithoutReporting) {
    ::test::FolderServer server(server_.Path());
    server.Hold("/Android/big.bin");
    Result result;
    fs::path destination = data_.Path() / "AssetBundles" / "big.bin";
    AssetBundleManager& manager = AssetBundleManager::Instance();
    manager.StartDownloadAsset(server.Url("/Android/big.bin"), Into(result), nullptr, destination);
    host_.Step(2);
    // The order matters: the manager goes while the server still holds the answer, and Release
    // comes after. The five frames that follow give a stray callback or a late file time to show
    // up.
    engine::Destroy(manager.GetGameObject());
    host_.Step(2);
    server.Release();
    host_.Step(5);
    EXPECT_EQ(result.calls, 0);
    EXPECT_EQ(engine::Http().ActiveCount(), 0);
    EXPECT_FALSE(fs::exists(destination));
    EXPECT_TRUE(LeftOverFiles(data_.Path()).empty());
}

} // namespace
} // namespace game::test
