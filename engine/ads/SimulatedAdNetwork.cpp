/*
 * Simulates an ad network's objects on top of a shared supply and the ad screen. Full-screen ads
 * load and show through the supply, where an empty error string means success, and its callbacks
 * are turned into each ad's events. Banners skip the supply and switch the screen's strip
 * directly. Each ad holds a plain reference to the network, so the network must outlive them.
 */
#include "engine/ads/SimulatedAdNetwork.h"

#include <fmt/format.h>

namespace engine {
namespace {

class SimulatedBannerView final : public BannerView {
public:
    explicit SimulatedBannerView(SimulatedAdNetwork& network) : network_(network) {}
    void LoadAd() override {
        loaded_ = true;
        // Raised inside the call, so handlers must be subscribed before LoadAd.
        OnAdLoaded.Invoke();
    }
    void Show() override {
        // A Show before LoadAd is dropped, not remembered for later.
        if (loaded_ && !destroyed_) network_.Screen().ShowBanner(SimulatedAdNetwork::NetworkName);
    }
    void Hide() override { network_.Screen().HideBanner(); }
    void Destroy() override {
        // A second Destroy must not hide a banner that another view has put up since.
        if (destroyed_) return;
        destroyed_ = true;
        network_.Screen().HideBanner();
    }

private:
    SimulatedAdNetwork& network_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

// Shared by the interstitial and the rewarded ad: one load at a time, used up when shown.
template <typename Base, AdFormat Format>
class SimulatedFullScreenAd final : public Base,
                                    public std::enable_shared_from_this<SimulatedFullScreenAd<Base, Format>> {
public:
    explicit SimulatedFullScreenAd(SimulatedAdNetwork& network) : network_(network) {}

    void LoadAd() override {
        if (loading_ || loaded_) return;
        loading_ = true;
        // Weak, so a pending load doesn't keep a dropped ad alive; its result is then ignored.
        std::weak_ptr<SimulatedFullScreenAd> self = this->weak_from_this();
        network_.Supply().Load(Format, [self](const std::string& error) {
            std::shared_ptr<SimulatedFullScreenAd> ad = self.lock();
            if (!ad) return;
            // Cleared before the events, so that a failure handler can call LoadAd again at once.
            ad->loading_ = false;
            ad->loaded_ = error.empty();
            if (ad->loaded_)
                ad->OnAdLoaded.Invoke();
            else
                ad->OnAdFailedToLoad.Invoke(error);
        });
    }
    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        if (!loaded_) return;
        // Used up even if the supply refuses the show below; another LoadAd is needed either way.
        loaded_ = false;
        // Strong, unlike in LoadAd: the callbacks keep the ad alive while it is shown, even if the
        // caller lets go of it.
        std::shared_ptr<SimulatedFullScreenAd> self = this->shared_from_this();
        std::string error = network_.Supply().Show(
            Format, [self] { self->OnAdOpening.Invoke(); },
            [self](bool watched) {
                if constexpr (Format == AdFormat::Rewarded) {
                    // The reward needs a full watch and the setting, and comes before the closed
                    // event.
                    if (watched && self->network_.Supply().GetSettings().rewardOnCompletion)
                        self->OnUserEarnedReward.Invoke();
                }
                self->OnAdClosed.Invoke();
            });
        if (error.empty()) return;
        // Only RewardedAd has a failed-to-show event, so a refused interstitial reports nothing.
        // The compile-time test keeps the missing member out of the interstitial's code.
        if constexpr (Format == AdFormat::Rewarded)
            network_.Supply().Post([self, error] { self->OnAdFailedToShow.Invoke(error); });
    }

private:
    SimulatedAdNetwork& network_;
    bool loading_ = false;
    bool loaded_ = false;
};

class SimulatedAppOpenAd final : public AppOpenAd, public std::enable_shared_from_this<SimulatedAppOpenAd> {
public:
    SimulatedAppOpenAd(SimulatedAdNetwork& network, std::string adUnitId, int serial)
        : network_(network), adUnitId_(std::move(adUnitId)), serial_(serial) {}

    void Show() override {
        if (shown_ || destroyed_) return;
        // Set before the attempt, so each ad gets a single try: a refused one can't be shown
        // again.
        shown_ = true;
        std::shared_ptr<SimulatedAppOpenAd> self = shared_from_this();
        std::string error = network_.Supply().Show(
            AdFormat::AppOpen,
            [self] {
                self->OnAdDidPresentFullScreenContent.Invoke();
                self->OnAdDidRecordImpression.Invoke();
                // The value is in micros: 1000 is 0.001 USD.
                self->OnAdPaid.Invoke("USD", 1000);
            },
            [self](bool) { self->OnAdDidDismissFullScreenContent.Invoke(); });
        if (!error.empty())
            network_.Supply().Post([self, error] { self->OnAdFailedToPresentFullScreenContent.Invoke(error); });
    }
    // Only blocks a later Show; an ad already on screen runs on and still raises its events.
    void Destroy() override { destroyed_ = true; }
    std::string ToString() const override { return fmt::format("AppOpenAd #{} ({})", serial_, adUnitId_); }

private:
    SimulatedAdNetwork& network_;
    std::string adUnitId_;
    int serial_;
    bool shown_ = false;
    bool destroyed_ = false;
};

} // namespace

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings, AdScreen& screen)
    : supply_(NetworkName, settings, screen), screen_(screen) {}

void SimulatedAdNetwork::Initialize(std::function<void()> completed) {
    supply_.Post([this, completed = std::move(completed)] {
        // Set before the callback, so code run by it already finds the network initialized.
        initialized_ = true;
        if (completed) completed();
    });
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(const std::string&, BannerSize) {
    return std::make_shared<SimulatedBannerView>(*this);
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitialAd(const std::string&) {
    return std::make_shared<SimulatedFullScreenAd<InterstitialAd, AdFormat::Interstitial>>(*this);
}

std::shared_ptr<RewardedAd> SimulatedAdNetwork::CreateRewardedAd(const std::string&) {
    return std::make_shared<SimulatedFullScreenAd<RewardedAd, AdFormat::Rewarded>>(*this);
}

void SimulatedAdNetwork::LoadAppOpenAd(const std::string& adUnitId, AppOpenLoaded completed) {
    supply_.Load(AdFormat::AppOpen, [this, adUnitId, completed = std::move(completed)](const std::string& error) {
        if (!completed) return;
        if (!error.empty()) return completed(nullptr, error);
        // The serial rises only when an ad is made, so failed loads leave no gaps in the numbers
        // that ToString prints.
        completed(std::make_shared<SimulatedAppOpenAd>(*this, adUnitId, ++appOpenLoaded_), "");
    });
}

} // namespace engine
