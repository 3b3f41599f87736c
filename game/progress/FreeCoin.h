#pragma once
// The free-diamond button: a tap asks for a rewarded video (RewardedVideo), and only a video
// the facade reports as watched to the end pays 100 diamonds (DiamondLabel::Add). A video
// closed early, one that fails, or no video ready pays nothing (with none ready the player is
// told so); the reward of one request is paid at most once, even if an adapter reports it
// twice. Sits on the object of an engine::Button and binds AddCoin to its clicks when it
// starts. Main thread only; the reward arrives from the ad adapter's callbacks on the main
// thread.

#include "engine/core/Component.h"

#include <cstdint>

namespace game {

class FreeCoin : public engine::Component {
public:
    static constexpr int32_t kReward = 100; // diamonds per watched video

    void AddCoin();

    void Start() override;
};

} // namespace game
