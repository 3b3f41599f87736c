/*
 * Keeps the state of each ad unit in sets of keys: a load moves a key from loading to ready, and a
 * show takes it out again before the ad goes to the supply. Results reach the game through events,
 * which the supply runs from its Update or the screen runs as an ad appears and leaves. The end
 * time of the last full-screen ad, of either format, is shared state that holds back interstitials
 * only.
 */
#include "engine/ads/SimulatedMediationSdk.h"

namespace engine {

SimulatedMediationSdk::SimulatedMediationSdk(SimulatedAdSettings settings, AdScreen& screen)
    : supply_(NetworkName, settings, screen), screen_(screen) {}

// The format is part of the key, so one unit id used for both formats has separate loading and
// ready entries.
std::string SimulatedMediationSdk::Key(AdFormat format, const std::string& adUnitId) {
    return std::string(AdFormatName(format)) + "/" + adUnitId;
}

void SimulatedMediationSdk::InitializeSdk() {
    supply_.Post([this] {
        initialized_ = true;
        OnSdkInitializedEvent.Invoke();
    });
}

void SimulatedMediationSdk::CreateBanner(const std::string& adUnitId) {
    // A second create for the same unit does nothing and raises no second loaded event.
    if (!banners_.insert(adUnitId).second) return;
    supply_.Post([this] { OnBannerLoadedEvent.Invoke(); });
}

void SimulatedMediationSdk::ShowBanner(const std::string& adUnitId) {
    if (banners_.count(adUnitId)) screen_.ShowBanner(NetworkName);
}

void SimulatedMediationSdk::HideBanner(const std::string& adUnitId) {
    if (banners_.count(adUnitId)) screen_.HideBanner();
}

void SimulatedMediationSdk::Load(AdFormat format, const std::string& adUnitId) {
    const std::string key = Key(format, adUnitId);
    // One ad per unit: a unit that is loading or ready ignores further loads.
    if (ready_.count(key) || !loading_.insert(key).second) return;
    supply_.Load(format, [this, format, key](const std::string& error) {
        // Cleared before the events go out, so a listener can ask for another load from inside the
        // failure event.
        loading_.erase(key);
        const bool interstitial = format == AdFormat::Interstitial;
        if (!error.empty()) {
            (interstitial ? OnInterstitialLoadFailedEvent : OnRewardedAdLoadFailedEvent).Invoke(error);
            return;
        }
        // Marked ready before the loaded event, so a listener can show the ad straight away.
        ready_.insert(key);
        (interstitial ? OnInterstitialLoadedEvent : OnRewardedAdLoadedEvent).Invoke();
    });
}

void SimulatedMediationSdk::LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
void SimulatedMediationSdk::LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }

bool SimulatedMediationSdk::IsInterstitialReady(const std::string& adUnitId) {
    return ready_.count(Key(AdFormat::Interstitial, adUnitId)) > 0 && !InsideInterstitialCap();
}

bool SimulatedMediationSdk::InsideInterstitialCap() const {
    const double cap = supply_.GetSettings().interstitialCapSeconds;
    // Measured on the clock of the last Update. With a cap of 60 and an ad that ended at 100 s,
    // 130 s is still inside the cap and 160 s is not.
    return cap > 0 && lastFullScreenEnd_ && supply_.Now() - *lastFullScreenEnd_ < SecondsToNanos(cap);
}

bool SimulatedMediationSdk::TakeReady(AdFormat format, const std::string& adUnitId) {
    const bool capped = format == AdFormat::Interstitial && InsideInterstitialCap();
    // Under the cap the erase is not reached, so the loaded interstitial is kept and can show once
    // the cap has passed.
    if (!capped && ready_.erase(Key(format, adUnitId))) return true;
    supply_.Post([this, format] {
        if (format == AdFormat::Interstitial)
            OnInterstitialDisplayFailedEvent.Invoke("Ad not ready");
        else
            OnRewardedAdDisplayFailedEvent.Invoke("Ad not ready");
    });
    return false;
}

void SimulatedMediationSdk::ShowInterstitial(const std::string& adUnitId) {
    if (!TakeReady(AdFormat::Interstitial, adUnitId)) return;
    std::string error = supply_.Show(
        AdFormat::Interstitial, [this] { OnInterstitialDisplayedEvent.Invoke(); },
        [this](bool) {
            // The end time is stored before the hidden event, so a listener that asks for
            // readiness there already sees the cap.
            FullScreenAdEnded();
            OnInterstitialHiddenEvent.Invoke();
        });
    if (!error.empty()) supply_.Post([this, error] { OnInterstitialDisplayFailedEvent.Invoke(error); });
}

void SimulatedMediationSdk::ShowRewardedAd(const std::string& adUnitId) {
    // The ad is used up from here on: if the display then fails, the unit needs a new load.
    if (!TakeReady(AdFormat::Rewarded, adUnitId)) return;
    std::string error = supply_.Show(
        AdFormat::Rewarded,
        [this] {
            OnRewardedAdDisplayedEvent.Invoke();
            OnRewardedAdRevenuePaidEvent.Invoke();
        },
        [this](bool watched) {
            FullScreenAdEnded();
            // The setting is read when the ad ends, not when it was shown. The reward comes before
            // the hidden event, so a listener to the latter knows whether it was earned.
            if (watched && supply_.GetSettings().rewardOnCompletion) OnRewardedAdReceivedRewardEvent.Invoke("coins", 1);
            OnRewardedAdHiddenEvent.Invoke();
        });
    if (!error.empty()) supply_.Post([this, error] { OnRewardedAdDisplayFailedEvent.Invoke(error); });
}

} // namespace engine
