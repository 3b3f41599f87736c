#pragma once
// Run-long flags that are not stored: they start afresh with every run of the app (every
// host, so every test too) and keep their value across scene loads (the instance is created on
// first use, survives scene loads and goes with the engine). Their owners read and write them
// through their own static accessors (AppOpenAdManager::ResumeFromAds, DGManager::Showable);
// nothing needs to put them back by hand. Main thread only.

#include "game/common/Singleton.h"

namespace game {

class GlobalData : public Singleton<GlobalData> {
public:
    // True once the start-up sequence of this run has finished; the menu shows its loading
    // screen only while it is false.
    bool IsInit() const { return isInit_; }
    void SetIsInit(bool value) { isInit_ = value; }

    // The next return to the app comes from one of the game's own full-screen ads.
    bool ResumeFromAds() const { return resumeFromAds_; }
    void SetResumeFromAds(bool value) { resumeFromAds_ = value; }

    // The rainbow offer may be shown.
    bool RainbowShowable() const { return rainbowShowable_; }
    void SetRainbowShowable(bool value) { rainbowShowable_ = value; }

private:
    bool isInit_ = false;
    bool resumeFromAds_ = false;
    bool rainbowShowable_ = false;
};

} // namespace game
