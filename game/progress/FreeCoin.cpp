#include "game/progress/FreeCoin.h"

#include "game/ads/RewardedVideo.h"
#include "game/progress/DiamondLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

#include <memory>

namespace game {

void FreeCoin::Start() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warning("diamonds: the free-diamond button \"{}\" has no button", GetGameObject().Name());
        return;
    }
    button->onClick.AddListener([this] { AddCoin(); });
}

void FreeCoin::AddCoin() {
    // One flag per request, shared by every copy of the callback an adapter may keep.
    auto paid = std::make_shared<bool>(false);
    RewardedVideo::Offer([paid] {
        if (*paid) return;
        *paid = true;
        DiamondLabel::Add(kReward);
    });
}

} // namespace game
