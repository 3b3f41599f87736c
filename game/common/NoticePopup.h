#pragma once
// A popup that tells the player something they should know and need not act on: a title, a
// line saying what it means for them, a line saying why, and an OK button that closes it.
// Arguments of Init: [0] title, [1] what it means, [2] why. `onClosed` runs when the player
// closes it with OK. Main thread only.

#include "game/common/UIPopup.h"

#include "engine/ui/Text.h"

#include <functional>

namespace game {

class NoticePopup : public UIPopup {
public:
    // Set by the scene.
    engine::Text* title = nullptr;
    engine::Text* meaning = nullptr;
    engine::Text* reason = nullptr;

    std::function<void()> onClosed;

    UIPopup* Init(const PopupArgs& param) override;
    // The OK button.
    void Close();
};

} // namespace game
