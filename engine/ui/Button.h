#pragma once
// A button: a tap on it (down and up on the button, see EventSystem) runs its click listeners
// while it is interactable. Game code adds its actions to onClick; a test may invoke them
// directly, or tap the button through the hit-test path with engine/ui/UiTest.h. Main thread.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick() override { onClick.Invoke(); }
};

} // namespace engine
