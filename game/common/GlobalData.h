#pragma once
// Run-long flags that are not stored: they start afresh at every start of the app and keep
// their value across scene loads (the instance is created on first use and survives them).

#include "game/common/Singleton.h"

namespace game {

class GlobalData : public Singleton<GlobalData> {
public:
    // True once the start-up sequence of this run has finished; the menu shows its loading
    // screen only while it is false.
    bool IsInit() const { return isInit_; }
    void SetIsInit(bool value) { isInit_ = value; }

private:
    bool isInit_ = false;
};

} // namespace game
