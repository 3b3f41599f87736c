#pragma once
// A notification badge on a menu button: `badge` is shown while `isClaimable` answers true
// (a login day to claim, a free spin due). It asks when enabled and then once per second of
// real time, since the answers follow the wall clock and the store, not the frames. Main thread.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <functional>

namespace game {

class ClaimBadge : public engine::Component {
public:
    static constexpr float kCheckSeconds = 1.0f;

    engine::GameObject* badge = nullptr;
    std::function<bool()> isClaimable;

    void OnEnable() override;
    void Update() override;

private:
    void Check();

    float sinceCheck_ = 0.0f; // real seconds
};

} // namespace game
