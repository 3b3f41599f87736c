#pragma once
// A marker on an object that shows an icon (the menu's diamond icon beside the balance); it has
// no fields and no behaviour of its own.

#include "engine/core/Component.h"

namespace game {

class TakeIcon : public engine::Component {};

} // namespace game
