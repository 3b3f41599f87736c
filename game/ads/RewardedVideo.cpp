/*
 * Checks that no ad is on screen and that a rewarded one is ready, then hands the request to
 * AdsManager or shows a toast.
 */
#include "game/ads/RewardedVideo.h"

#include "game/ads/AdsManager.h"
#include "game/common/Strings.h"
#include "game/common/Toast.h"

#include "engine/ads/AdScreen.h"
#include "engine/core/Service.h"

namespace game {

bool RewardedVideo::Offer(engine::Action finished) {
    if (const engine::AdScreen* screen = engine::Service<engine::AdScreen>::TryGet(); screen && screen->IsShowing())
        return false; // the facade ignores it too: one ad at a time
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->IsRewardedReady()) {
        Toast::Show(Strings::Get("toast.noVideo"));
        return false;
    }
    // No watchFailed is passed: a viewing without reward reports nothing back.
    ads->ShowRewardedVideo(std::move(finished), nullptr);
    return true;
}

} // namespace game
