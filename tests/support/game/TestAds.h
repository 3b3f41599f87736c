#pragma once
// An ad adapter for tests of the ad facade's callers: interstitials and rewarded videos are
// ready or not by setting; a shown ad stays on screen until the test closes it, watched to the
// end or closed early. Counts what it was asked to show.

#include "game/ads/IGameAds.h"

#include <string>
#include <utility>

namespace game::test {

class TestAds : public IGameAds {
public:
    bool interstitialReady = false;
    bool rewardedReady = false;
    int interstitialShows = 0;
    int rewardedShows = 0;

    void Init() override {}
    void Update() override {}
    void ShowMediationDebugger() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    bool IsRewardedReady() override { return rewardedReady; }
    void LoadRewardedVideo() override {}
    void ShowRewardedVideo(const std::string&, double) override {}
    void ShowRewardedVideo(engine::Action finished, engine::Action failed) override {
        ++rewardedShows;
        showingRewarded_ = true;
        pendingFinished_ = std::move(finished);
        pendingFailed_ = std::move(failed);
    }
    bool IsInterstitialReady() override { return interstitialReady; }
    void LoadInterstitial() override {}
    void ShowInterstitial(engine::Action finished) override {
        ++interstitialShows;
        showingRewarded_ = false;
        pendingFinished_ = std::move(finished);
        pendingFailed_ = nullptr;
    }
    void ShowOpenAdIfAvailable() override {}

    bool IsShowing() const { return static_cast<bool>(pendingFinished_) || static_cast<bool>(pendingFailed_); }

    // The viewer closes the ad on screen: a rewarded video runs `finished` only when watched
    // to the end, `watchFailed` otherwise; an interstitial runs `finished` either way.
    void Close(bool watched) {
        engine::Action run = watched || !showingRewarded_ ? std::move(pendingFinished_) : std::move(pendingFailed_);
        pendingFinished_ = nullptr;
        pendingFailed_ = nullptr;
        if (run) run();
    }

    // An SDK that reports one reward twice (the reward event and the close both call back).
    void RewardTwice() {
        engine::Action copy = pendingFinished_;
        Close(true);
        if (copy) copy();
    }

private:
    engine::Action pendingFinished_;
    engine::Action pendingFailed_;
    bool showingRewarded_ = false;
};

} // namespace game::test
