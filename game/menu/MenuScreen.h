#pragma once
// The song menu popup of the menu scene, opened by the main menu's Play button and hidden by
// its Back button (MenuController). It holds the song menu page: the mod tabs (ModMenu) and
// the song list (SongMenu), which start the first time the popup is shown in a scene, so
// "New Hot" is made or restored then, before the tabs are filled.

#include "game/common/UIPopup.h"

namespace game {

class MenuScreen : public UIPopup {};

} // namespace game
