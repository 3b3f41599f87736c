#pragma once
// Builds the notice popup (game/common/NoticePopup.h) of a scene under its canvas, hidden;
// the scene registers it with its UIManager. Build it after the scene's other popups so that
// it is drawn above them. Canvas units of the 1080x1920 reference canvas.

#include "game/common/NoticePopup.h"
#include "game/scenes/UiFactory.h"

namespace game {

class NoticePopupBuilder {
public:
    static NoticePopup& Build(UiFactory& ui, engine::GameObject& canvas);
};

} // namespace game
