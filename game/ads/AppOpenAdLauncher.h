#pragma once
// Starts the ad-network SDK and has the first app-open ads loaded (AppOpenAdManager), and on
// every return to the game asks for an app-open ad, unless the start-up has not finished yet
// (GlobalData.IsInit) or the return comes from one of the game's own interstitial or rewarded
// ads (AppOpenAdManager::ResumeFromAds). It never resets ResumeFromAds. One launcher per run: it
// survives scene loads, and a second one destroys its own object. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class AppOpenAdLauncher : public engine::Component {
public:
    static AppOpenAdLauncher* Instance() { return instance_.Get(); }

    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    static inline engine::Handle<AppOpenAdLauncher> instance_;
};

} // namespace game
