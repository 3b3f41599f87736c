#pragma once
// State shared with the app-open ads: whether the next return to the game comes from one of
// the game's own full-screen ads (then no app-open ad is shown on that return).

namespace game {

class AppOpenAdManager {
public:
    static inline bool ConfigOpenApp = true;
    static inline bool ConfigResumeApp = true;
    static inline bool ResumeFromAds = false;
};

} // namespace game
