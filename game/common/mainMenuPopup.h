#pragma once
// The main menu's panel: the title, the hero, the diamond balance and the buttons that the
// scene binds to the menu controller (MenuController). It adds nothing to the popup base.

#include "game/common/UIPopup.h"

namespace game {

class mainMenuPopup : public UIPopup {};

} // namespace game
