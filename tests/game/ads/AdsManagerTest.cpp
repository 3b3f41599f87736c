/*
 * Runs the ad facade inside a headless engine with fake adapters in its slots, and checks where
 * requests go, what gets counted and when the caller's callbacks run. A test builds a Fixture,
 * which loads a scene holding the facade and steps one frame so that the facade and its adapter
 * start up. The test then sets readiness on the fake, calls the facade and ends the viewing by
 * hand with Close. The pass counters and the resume-from-ads flag are static, so tests read them
 * through the classes and set the flag to a known value where its change matters.
 */
#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdManager.h"
#include "support/game/TestAds.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

struct Fixture {
    // Declared before host, so it is destroyed after it: the fake adapter keeps a pointer to this
    // list and lives in the facade that the host's scene owns.
    std::vector<std::string> calls;
    engine::HeadlessHost host;
    AdsManager* ads = nullptr;
    test::TestAds* mediation = nullptr;
    int finished = 0;
    int failed = 0;

    explicit Fixture(bool withMediation = true) {
        // This builder runs on each load of "Menu", so a second load makes another facade and
        // points ads and mediation at the new pair.
        host.GetEngine().Scenes().Register("Menu", [this, withMediation](engine::Scene& scene) {
            AdsManager& created = scene.CreateObject("Ads").AddComponent<AdsManager>();
            if (withMediation) {
                created.mediationSupport = true;
                auto adapter = std::make_unique<test::TestAds>(&calls);
                // Ownership moves into the facade below; this raw pointer is for steering the fake
                // and is good only while that facade exists.
                mediation = adapter.get();
                created._mediation = std::move(adapter);
            }
            ads = &created;
        });
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        // The flag and the adapter are in place before this first frame, which is when the facade
        // calls Init on what it finds in its slots.
        host.Step();
    }
    engine::Action CountFinished() {
        return [this] { ++finished; };
    }
    engine::Action CountFailed() {
        return [this] { ++failed; };
    }
};

TEST(AdsManagerTest, FirstFrameMakesTheFacadeAndInitsItsAdapter) {
    Fixture f;
    EXPECT_EQ(AdsManager::Instance(), f.ads);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"Init"}));
    EXPECT_TRUE(f.ads->GetGameObject().SurvivesSceneLoads());
}

TEST(AdsManagerTest, ASecondFacadeDestroysItsOwnObject) {
    Fixture f;
    // Remembered now because the scene builder overwrites f.ads when the second facade is made.
    AdsManager* first = f.ads;
    f.host.GetEngine().Scenes().LoadScene("Menu"); // the new Menu brings another facade
    f.host.Step(2);
    EXPECT_EQ(AdsManager::Instance(), first);
    std::vector<AdsManager*> all;
    f.host.GetScene().FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
}

TEST(AdsManagerTest, NoInterstitialReadyRunsFinishedAtOnceAndCountsNothing) {
    Fixture f;
    // Raised beforehand so that the check for false below proves that the facade cleared it.
    AppOpenAdManager::SetResumeFromAds(true);
    f.ads->ShowInterstitial(f.CountFinished());
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(AdsManager::InterPass(), 0);
    EXPECT_FALSE(AppOpenAdManager::ResumeFromAds());
    EXPECT_TRUE(f.host.Analytics().Events().empty());
}

TEST(AdsManagerTest, ReadyInterstitialIsCountedBeforeItShowsAndReported) {
    Fixture f;
    f.mediation->interstitialReady = true;
    f.ads->ShowInterstitial(f.CountFinished());
    // The pass is counted when the request is made: the count is already 1 while finished is still
    // 0 and the ad is open.
    EXPECT_EQ(AdsManager::InterPass(), 1);
    EXPECT_EQ(f.finished, 0) << "finished waits for the ad to close";
    EXPECT_TRUE(AppOpenAdManager::ResumeFromAds());
    ASSERT_EQ(f.host.Analytics().Events().size(), 1u);
    const auto& event = f.host.Analytics().Events()[0];
    EXPECT_EQ(event.name, "impdau_inter_passed");
    EXPECT_EQ(event.parameters, (std::vector<std::pair<std::string, int64_t>>{{"ImpdauPassed", 1}}));
    f.mediation->Close(false);
    EXPECT_EQ(f.finished, 1);
    // A second showing with no callback is accepted and raises the stored count from 1 to 2.
    f.ads->ShowInterstitial(nullptr);
    EXPECT_EQ(engine::Store().GetInt("InterPassKey"), 2);
}

TEST(AdsManagerTest, RewardIsPaidOnlyInsideFinishedAndOnlyOnce) {
    Fixture f;
    // Not ready: nothing runs, nothing is counted, the flag is cleared.
    AppOpenAdManager::SetResumeFromAds(true);
    f.ads->ShowRewardedVideo(f.CountFinished(), f.CountFailed());
    EXPECT_EQ(f.finished + f.failed, 0);
    EXPECT_EQ(AdsManager::RewardPass(), 0);
    EXPECT_FALSE(AppOpenAdManager::ResumeFromAds());

    // Ready and watched to the end: finished once, never watchFailed.
    f.mediation->rewardedReady = true;
    f.ads->ShowRewardedVideo(f.CountFinished(), f.CountFailed());
    EXPECT_EQ(AdsManager::RewardPass(), 1);
    EXPECT_EQ(f.host.Analytics().Events().back().name, "impdau_reward_passed");
    f.mediation->Close(true);
    // The second close stands for an SDK that reports the same viewing twice; finished must stay
    // at 1.
    f.mediation->Close(true);
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(f.failed, 0);

    // Closed early: watchFailed, no reward.
    f.ads->ShowRewardedVideo(f.CountFinished(), f.CountFailed());
    f.mediation->Close(false);
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(f.failed, 1);
}

TEST(AdsManagerTest, WithoutAdaptersNothingRunsAndNothingIsReady) {
    Fixture f(false);
    AppOpenAdManager::SetResumeFromAds(true);
    // Unlike an adapter that is not ready, which lets finished run at once, an empty slot runs no
    // callback at all.
    f.ads->ShowInterstitial(f.CountFinished());
    f.ads->ShowRewardedVideo(f.CountFinished(), f.CountFailed());
    EXPECT_EQ(f.finished + f.failed, 0);
    EXPECT_EQ(AdsManager::InterPass() + AdsManager::RewardPass(), 0);
    EXPECT_TRUE(AppOpenAdManager::ResumeFromAds()) << "left untouched";
    EXPECT_FALSE(f.ads->IsInterstitialReady());
    EXPECT_FALSE(f.ads->IsRewardedReady());
}

TEST(AdsManagerTest, TestModeFlagOffMeansTheSlotIsIgnored) {
    Fixture f;
    // Switched off after start-up, so the adapter still sits in its slot and is ready; the flag
    // alone keeps the request from it.
    f.ads->mediationSupport = false;
    f.mediation->interstitialReady = true;
    f.ads->ShowInterstitial(f.CountFinished());
    EXPECT_EQ(f.finished, 0);
    EXPECT_EQ(AdsManager::InterPass(), 0);
}

TEST(AdsManagerTest, BannersAndLoadsGoToThePresentAdapters) {
    Fixture f;
    // Drops the "Init" recorded during start-up, so the list holds just the four calls made here.
    f.calls.clear();
    f.ads->ShowBanner();
    f.ads->HideBanner();
    f.ads->LoadInterstitial();
    f.ads->ShowMediationDebugger();
    EXPECT_EQ(f.calls,
              (std::vector<std::string>{"ShowBanner", "HideBanner", "LoadInterstitial", "ShowMediationDebugger"}));
}

TEST(AdsManagerTest, DirectAdapterIsAskedFirstAndOnResume) {
    std::vector<std::string> directCalls;
    Fixture f;
    auto direct = std::make_unique<test::TestAds>(&directCalls);
    test::TestAds* d = direct.get();
    // Installed after the first frame, so the direct adapter's list starts without an "Init".
    f.ads->_direct = std::move(direct);
    f.ads->directSupport = true;
    d->interstitialReady = false;
    f.mediation->interstitialReady = true;
    EXPECT_FALSE(f.ads->IsInterstitialReady()) << "the direct adapter answers when present";
    f.ads->ShowInterstitial(f.CountFinished());
    // The direct adapter always gets the request; the mediation one is asked through the rule.
    EXPECT_EQ(directCalls, (std::vector<std::string>{"ShowInterstitial"}));
    EXPECT_EQ(AdsManager::InterPass(), 1);
    EXPECT_EQ(f.finished, 1) << "mediation not ready by the facade's rule: finished at once";
    // A pause followed by a resume makes the facade ask the direct adapter for an app-open ad; the
    // next frame then reaches it as "Update".
    f.host.GetEngine().SetApplicationPaused(true);
    f.host.GetEngine().SetApplicationPaused(false);
    EXPECT_EQ(directCalls.back(), "ShowOpenAdIfAvailable");
    f.host.Step();
    EXPECT_EQ(directCalls.back(), "Update");
}

} // namespace
} // namespace game
