#pragma once
// Base of every popup (the main menu panel, shop, loading screen, level HUD, pause, lose and
// win screens). A popup is opened only through UIManager::ShowPopup<T>(args), which runs
// Init(args) and then Show() on the popup Init returns; it closes with UIManager::HidePopup<T>()
// or its own Hide(). Derived popups read their arguments in Init and add their own work around
// the base Show and Hide.
//
// A scene popup (isInScene true) is an object of the scene that Show activates and Hide
// deactivates; it is never destroyed by the manager. A copy made from a template (isInScene
// false) is destroyed when its Hide completes. With a UIAnimation on the object, Show starts
// its show animation and Hide acts when the hide animation completes, 0.25 s later by default:
// a hide that completes deactivates or destroys the object even if the popup was shown again
// meanwhile. Main thread only; hide completions come from the tweens (real time).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/common/PopupArgs.h"

#include <string>

namespace game {

class UIManager;

class UIPopup : public engine::Component {
public:
    bool isInScene = false;

    // The popup's class name ("WinPopup"), the key of the manager's registry.
    const std::string& Type() const;

    // Receives the arguments of ShowPopup and returns the popup to show; the base ignores the
    // arguments and returns itself.
    virtual UIPopup* Init(const PopupArgs& param);
    virtual void Show();
    virtual void Hide();

private:
    friend class UIManager;

    // Deactivates a scene popup; takes a copy out of its manager and destroys it.
    void FinishHide();

    engine::Handle<UIManager> manager_; // the manager that made this copy
    mutable std::string type_;
};

} // namespace game
