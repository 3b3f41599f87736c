/*
 * Plays the part of an ad server in memory: a load waits in a queue until its time has come, and a
 * show is handed to the AdScreen or refused with an error text. Scripted results queue up per
 * format and override the random draws, which all come from one seeded generator. Nothing
 * completes by itself: Update moves the clock, finishes the due loads and then runs the posted
 * events, so the owner has to keep calling it.
 */
#include "engine/ads/SimulatedAdSupply.h"

#include "engine/assets/Settings.h"

#include <algorithm>

namespace engine {

// The struct's own defaults serve as fallbacks. viewerClosesAfterSeconds has no key and stays
// empty, so ads run to their end unless a script or SetSettings says otherwise.
SimulatedAdSettings SimulatedAdSettings::FromSettings(const Settings& settings) {
    SimulatedAdSettings s;
    auto seconds = [&settings](const char* key, double fallback) {
        return settings.GetNumberIn(key, fallback, 0, kMaxSettingSeconds);
    };
    auto rate = [&settings](const char* key, double fallback) { return settings.GetNumberIn(key, fallback, 0, 1); };
    s.loadSeconds = seconds("adsLoadSeconds", s.loadSeconds);
    s.fillRate = rate("adsFillRate", s.fillRate);
    s.loadFailureRate = rate("adsLoadFailureRate", s.loadFailureRate);
    s.displayFailureRate = rate("adsDisplayFailureRate", s.displayFailureRate);
    s.rewardOnCompletion = settings.GetBool("adsRewardOnCompletion", s.rewardOnCompletion);
    s.interstitialSeconds = seconds("adsInterstitialSeconds", s.interstitialSeconds);
    s.rewardedSeconds = seconds("adsRewardedSeconds", s.rewardedSeconds);
    s.appOpenSeconds = seconds("adsAppOpenSeconds", s.appOpenSeconds);
    s.interstitialCapSeconds = seconds("adsInterstitialCapSeconds", s.interstitialCapSeconds);
    s.seed = static_cast<uint32_t>(settings.GetNumberIn("adsSeed", s.seed, 0, UINT32_MAX));
    return s;
}

SimulatedAdSupply::SimulatedAdSupply(std::string network, SimulatedAdSettings settings, AdScreen& screen)
    : network_(std::move(network)), settings_(settings), screen_(screen), random_(settings.seed) {}

void SimulatedAdSupply::ScriptLoad(AdFormat format, bool fills) {
    loadScripts_[static_cast<int>(format)].push_back(fills);
}

void SimulatedAdSupply::ScriptShow(AdFormat format, ShowScript script) {
    showScripts_[static_cast<int>(format)].push_back(script);
}

bool SimulatedAdSupply::Chance(double rate) {
    // Rates of 0 and 1 are settled without a draw and leave the generator's sequence untouched.
    if (rate <= 0) return false;
    if (rate >= 1) return true;
    return std::uniform_real_distribution<double>(0, 1)(random_) < rate;
}

double SimulatedAdSupply::SecondsOf(AdFormat format) const {
    switch (format) {
    case AdFormat::Interstitial: return settings_.interstitialSeconds;
    case AdFormat::Rewarded: return settings_.rewardedSeconds;
    case AdFormat::AppOpen: return settings_.appOpenSeconds;
    }
    return settings_.interstitialSeconds;
}

std::string SimulatedAdSupply::DrawLoadError(AdFormat format) {
    std::deque<bool>& scripts = loadScripts_[static_cast<int>(format)];
    if (!scripts.empty()) {
        const bool fills = scripts.front();
        scripts.pop_front();
        return fills ? "" : "No fill";
    }
    // Fill is drawn only for loads that did not fail: a failure rate of 0.2 with a fill rate of
    // 0.5 gives 20% network errors, 40% no fill and 40% ads.
    if (Chance(settings_.loadFailureRate)) return "Network error";
    return Chance(settings_.fillRate) ? "" : "No fill";
}

void SimulatedAdSupply::Load(AdFormat format, LoadDone done) {
    ++loads_[static_cast<int>(format)];
    // The latency counts from the last Update. Even at 0 seconds the callback waits for the next
    // Update and never runs inside Load.
    pending_.push_back({now_ + SecondsToNanos(settings_.loadSeconds), format, std::move(done)});
}

std::string SimulatedAdSupply::Show(AdFormat format, std::function<void()> presented,
                                    std::function<void(bool watched)> ended) {
    ShowScript script{Chance(settings_.displayFailureRate), settings_.viewerClosesAfterSeconds};
    if (std::deque<ShowScript>& scripts = showScripts_[static_cast<int>(format)]; !scripts.empty()) {
        script = scripts.front();
        scripts.pop_front();
    }
    if (script.failToDisplay) return "Display failed";
    AdScreen::Presentation presentation{
        network_, format, SecondsOf(format), script.closeAfterSeconds, std::move(presented), std::move(ended)};
    if (!screen_.Present(std::move(presentation))) return "Another ad is on screen";
    return "";
}

void SimulatedAdSupply::Update(const Clock& realTime) {
    now_ = realTime.Now();
    // Loads finish in the order they were asked for; a callback may start new loads.
    std::vector<PendingLoad> due;
    auto split =
        std::stable_partition(pending_.begin(), pending_.end(), [this](const PendingLoad& p) { return p.due > now_; });
    std::move(split, pending_.end(), std::back_inserter(due));
    // Due loads leave the queue before their callbacks run, because a callback that calls Load
    // appends to pending_.
    pending_.erase(split, pending_.end());
    for (PendingLoad& load : due) load.done(DrawLoadError(load.format));
    // Taken after the load callbacks, so events they post still run in this Update, while events
    // posted by these events wait for the next one.
    std::vector<std::function<void()>> events = std::move(posted_);
    posted_.clear();
    for (auto& event : events) event();
}

} // namespace engine
