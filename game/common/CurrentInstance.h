#pragma once
// The one live implementer of an interface that a later part of the game provides (the
// level's controller, the menu's hero model): the implementing component registers itself
// while it lives, callers ask Get() and get null when there is none. The component is held by
// handle, so an implementer whose scene was left reads as gone even if it never said so.
// Main thread only.

#include "engine/core/Component.h"

namespace game {

template <typename Interface>
class CurrentInstance {
public:
    static Interface* Get() { return owner_ ? current_ : nullptr; }

    static void Set(engine::Component& owner, Interface& implementer) {
        owner_ = &owner;
        current_ = &implementer;
    }
    static void Clear(engine::Component& owner) {
        if (owner_.Get() != &owner) return;
        owner_.Reset();
        current_ = nullptr;
    }

private:
    static inline engine::Handle<engine::Component> owner_;
    static inline Interface* current_ = nullptr;
};

} // namespace game
