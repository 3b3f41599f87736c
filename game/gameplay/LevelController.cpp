#include "game/gameplay/LevelController.h"

namespace game {
namespace {

// The component that carries the controller, so a controller whose scene was left reads as
// gone even if it never said so.
engine::Handle<engine::Component> currentOwner;
LevelController* current = nullptr;

} // namespace

LevelController* LevelController::Current() { return currentOwner ? current : nullptr; }

void LevelController::BecomeCurrent(engine::Component& self) {
    currentOwner = &self;
    current = this;
}

void LevelController::StopBeingCurrent(engine::Component& self) {
    if (currentOwner.Get() != &self) return;
    currentOwner.Reset();
    current = nullptr;
}

} // namespace game
