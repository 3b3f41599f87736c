#pragma once
// Builds a scene's short notice (game/common/Toast.h): its own canvas, drawn above the scene's
// popups and below a full-screen ad, holding a dark strip with one line just above the banner.
// Hidden until a notice is shown. Canvas units of the 1080x1920 reference canvas.

#include "game/common/Toast.h"
#include "game/scenes/UiFactory.h"

namespace game {

class ToastBuilder {
public:
    static constexpr int SortingOrder = 900; // the ad overlay is at 1000

    static Toast& Build(UiFactory& ui);
};

} // namespace game
