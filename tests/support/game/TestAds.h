#pragma once
// An ad adapter for tests of the ad facade and its callers: interstitials and rewarded videos
// are ready or not by setting; a shown ad stays on screen until the test closes it, watched to
// the end or closed early. Counts the ads it was asked to show and, given a journal, writes
// down every call the facade makes ("Init", "ShowBanner", "ShowRewardedVideo", ...).

#include "game/ads/IGameAds.h"

#include <string>
#include <utility>
#include <vector>

namespace game::test {

class TestAds : public IGameAds {
public:
    explicit TestAds(std::vector<std::string>* journal = nullptr) : journal_(journal) {}

    bool interstitialReady = false;
    bool rewardedReady = false;
    int interstitialShows = 0;
    int rewardedShows = 0;

    void Init() override { Note("Init"); }
    void Update() override { Note("Update"); }
    void ShowMediationDebugger() override { Note("ShowMediationDebugger"); }
    void ShowBanner() override { Note("ShowBanner"); }
    void HideBanner() override { Note("HideBanner"); }
    bool IsRewardedReady() override { return rewardedReady; }
    void LoadRewardedVideo() override {}
    void ShowRewardedVideo(const std::string&, double) override { Note("ShowRewardedVideo(type)"); }
    void ShowRewardedVideo(engine::Action finished, engine::Action failed) override {
        Note("ShowRewardedVideo");
        ++rewardedShows;
        showingRewarded_ = true;
        pendingFinished_ = std::move(finished);
        pendingFailed_ = std::move(failed);
    }
    bool IsInterstitialReady() override { return interstitialReady; }
    void LoadInterstitial() override { Note("LoadInterstitial"); }
    void ShowInterstitial(engine::Action finished) override {
        Note("ShowInterstitial");
        ++interstitialShows;
        showingRewarded_ = false;
        pendingFinished_ = std::move(finished);
        pendingFailed_ = nullptr;
    }
    void ShowOpenAdIfAvailable() override { Note("ShowOpenAdIfAvailable"); }

    bool IsShowing() const { return static_cast<bool>(pendingFinished_) || static_cast<bool>(pendingFailed_); }

    // The viewer closes the ad on screen: a rewarded video runs `finished` only when watched
    // to the end, `watchFailed` otherwise; an interstitial runs `finished` either way. With no
    // ad on screen nothing runs.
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
    void Note(const char* call) {
        if (journal_) journal_->push_back(call);
    }

    std::vector<std::string>* journal_;
    engine::Action pendingFinished_;
    engine::Action pendingFailed_;
    bool showingRewarded_ = false;
};

} // namespace game::test
