#pragma once
// Binds a toggle widget to one of the player's settings (sound effects, music, vibration).
// Not reversed: toggle on means the feature is on; reversed: toggle on means it is muted.
// The `on` / `off` actions (set by the scene) run whenever the toggle ends up on / off.

#include "engine/core/Component.h"
#include "engine/core/SmallFunction.h"

#include <vector>

namespace engine {
class Toggle;
}

namespace game {

class EasySetting : public engine::Component {
public:
    enum class Type { Sfx = 0, Music = 1, Vibrate = 2 };

    Type type = Type::Sfx;
    bool reverse = false;
    std::vector<engine::Action> on;
    std::vector<engine::Action> off;

    void Start() override;
    void OnChangeValue(bool change);

    static const char* TypeName(Type type);

private:
    bool IsMuted() const;
    void SetMuted(bool muted) const;
    void RunOnOrOff() const;

    engine::Toggle* toggle_ = nullptr;
};

} // namespace game
