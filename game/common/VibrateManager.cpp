/*
 * Reads the stored switch at each haptic, so a change applies from the next one; any value but 1
 * leaves vibration on.
 */
#include "game/common/VibrateManager.h"

#include "engine/store/KeyValueStore.h"

namespace game {

bool VibrateManager::IsMute() { return engine::Store().GetInt(VibrateKey, 0) == 1; }
void VibrateManager::SetIsMute(bool mute) { engine::Store().SetInt(VibrateKey, mute ? 1 : 0); }

void VibrateManager::Haptic(engine::HapticKind kind) {
    if (IsMute()) return;
    engine::GetHaptics().Play(kind);
}

} // namespace game
