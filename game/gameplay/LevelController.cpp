/*
 * Keeps the current level controller in CurrentInstance under the interface type, so stage code
 * can reach it without knowing the concrete class.
 */
#include "game/gameplay/LevelController.h"

#include "game/common/CurrentInstance.h"

namespace game {

LevelController* LevelController::Current() { return CurrentInstance<LevelController>::Get(); }
void LevelController::BecomeCurrent(engine::Component& self) { CurrentInstance<LevelController>::Set(self, *this); }
void LevelController::StopBeingCurrent(engine::Component& self) { CurrentInstance<LevelController>::Clear(self); }

} // namespace game
