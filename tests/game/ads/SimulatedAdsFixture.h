#pragma once
// A headless run with the simulated ad networks installed and a facade made from settings, as
// the desktop game makes it (mediation adapter on), in a scene of its own.
#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdManager.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/assets/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"

#include <memory>

namespace game {

struct SimulatedAdsFixture {
    engine::HeadlessHost host;
    engine::SimulatedMediationSdk* mediation = nullptr;
    engine::SimulatedAdNetwork* network = nullptr;
    AdsManager* ads = nullptr;

    explicit SimulatedAdsFixture(engine::SimulatedAdSettings settings = Quick(),
                                 const engine::Settings& deployment = engine::Settings()) {
        auto m = std::make_unique<engine::SimulatedMediationSdk>(settings, host.GetEngine().Ads());
        auto n = std::make_unique<engine::SimulatedAdNetwork>(settings, host.GetEngine().Ads());
        mediation = m.get();
        network = n.get();
        host.GetEngine().SetMediationSdk(std::move(m));
        host.GetEngine().SetAdNetworkSdk(std::move(n));
        host.GetEngine().Scenes().Register("Menu", [this, &deployment](engine::Scene& scene) {
            ads = &scene.CreateObject("Ads").AddComponent<AdsManager>();
            ads->ApplySettings(deployment);
        });
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        host.Step(); // the facade's first frame
    }

    // Loads take half a second, ads run 3 s (rewarded 5 s); no frequency cap, so the adapters'
    // own reloads show.
    static engine::SimulatedAdSettings Quick() {
        engine::SimulatedAdSettings s;
        s.interstitialCapSeconds = 0;
        s.loadSeconds = 0.5;
        s.interstitialSeconds = 3;
        s.rewardedSeconds = 5;
        s.appOpenSeconds = 2;
        return s;
    }

    engine::AdScreen& Screen() { return host.GetEngine().Ads(); }
    // Until the SDK is up and both full-screen kinds are loaded.
    bool WaitForAds() {
        return host.StepUntil([this] { return ads->IsInterstitialReady() && ads->IsRewardedReady(); }, 60 * 5);
    }
    bool WaitUntilNoAdOnScreen() {
        return host.StepUntil([this] { return !Screen().IsShowing(); }, 60 * 30);
    }
};

} // namespace game
