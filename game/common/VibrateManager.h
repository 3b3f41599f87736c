#pragma once
// Haptic feedback of the game, unless the player turned vibration off (stored "vibrate" = 1).
// Plays one pattern of a kind through the platform's haptics service; no plain vibration and
// no controller rumble. Main thread only.

#include "game/common/Singleton.h"

#include "engine/platform/Haptics.h"

namespace game {

class VibrateManager : public Singleton<VibrateManager> {
public:
    static constexpr const char* VibrateKey = "vibrate";

    static bool IsMute();
    static void SetIsMute(bool mute);
    void Haptic(engine::HapticKind kind);
};

} // namespace game
