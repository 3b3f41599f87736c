#pragma once
// The menu's audio calibration screen, built hidden into a canvas: the beat light, the count,
// the ±150 ms scale with a mark per tap, the proposed offset and its buttons.

#include "engine/core/GameObject.h"

namespace game {

class CalibrationPopup;
class UiFactory;

class CalibrationBuilder {
public:
    static CalibrationPopup& Build(UiFactory& ui, engine::GameObject& canvas);
};

} // namespace game
