#pragma once
// The pause screen: back to the song, restart it, or go home. Opened by the play screen's
// pause button, which also freezes game time and the music.

#include "game/common/UIPopup.h"

namespace game {

class PausePopup : public UIPopup {
public:
    void Resume();
    void Restart();
    void Home();
};

} // namespace game
