#pragma once
// Test double of an ad adapter, installed as the ad facade's mediation adapter.

#include "game/ads/IGameAds.h"

#include <string>
#include <utility>

namespace game::test {

// A mediation adapter whose rewarded video is ready or not by setting, and whose shown video
// the test ends: watched to the end, closed early, or never displayed.
class FakeRewardedAds : public IGameAds {
public:
    bool rewardedReady = false;
    int shows = 0;
    engine::Action pendingFinished;
    engine::Action pendingFailed;

    void Init() override {}
    void Update() override {}
    void ShowMediationDebugger() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    bool IsRewardedReady() override { return rewardedReady; }
    void LoadRewardedVideo() override {}
    void ShowRewardedVideo(const std::string&, double) override {}
    void ShowRewardedVideo(engine::Action finished, engine::Action failed) override {
        ++shows;
        pendingFinished = std::move(finished);
        pendingFailed = std::move(failed);
    }
    bool IsInterstitialReady() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial(engine::Action) override {}
    void ShowOpenAdIfAvailable() override {}

    // The viewer closes the video; only a rewarded viewing runs finished.
    void Close(bool rewarded) {
        engine::Action run = rewarded ? pendingFinished : pendingFailed;
        pendingFinished = nullptr;
        pendingFailed = nullptr;
        if (run) run();
    }
    // An SDK that reports one reward twice (the reward event and the close both call back).
    void RewardTwice() {
        engine::Action copy = pendingFinished;
        if (pendingFinished) pendingFinished();
        if (copy) copy();
    }
};

} // namespace game::test
