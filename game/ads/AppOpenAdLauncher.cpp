/*
 * Starts the ad network and turns a return to the game into a request for an app-open ad. Loading
 * begins only in the SDK's initialisation callback, and AppOpenAdManager makes the final decision
 * on showing.
 */
#include "game/ads/AppOpenAdLauncher.h"

#include "game/ads/AppOpenAdManager.h"
#include "game/common/GlobalData.h"

#include "engine/ads/AdNetworkSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {

void AppOpenAdLauncher::Awake() {
    if (AppOpenAdLauncher* live = instance_.Get(); live && live != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(GetGameObject());
    engine::AdNetworkSdk* sdk = engine::Service<engine::AdNetworkSdk>::TryGet();
    if (!sdk) {
        engine::Log::Info("ads: no ad network on this platform; no app-open ads");
        return;
    }
    sdk->Initialize([] {
        AppOpenAdManager::Instance().LoadAd();
        engine::Log::Info("init open ads success");
    });
}

void AppOpenAdLauncher::OnApplicationPause(bool paused) {
    engine::Log::Info("PAUSE APP+ SHOW OPEN ADS");
    // The instance test silences a duplicate that has not been destroyed yet; otherwise one return
    // could ask twice.
    if (paused || instance_.Get() != this || !GlobalData::Instance().IsInit()) return;
    if (AppOpenAdManager::ConfigResumeApp && !AppOpenAdManager::ResumeFromAds()) {
        engine::Log::Info("trigger show Open ads");
        AppOpenAdManager::Instance().ShowAdIfAvailable();
    }
}

} // namespace game
