#pragma once
// Finds the buttons a player sees, for scripted input and tests: among the active objects of
// the active scene's canvases, the topmost (drawn last) active Button that matches. A button
// is named by its visible label (the text of a Text on it or under it) or, written "#Name",
// by its object's name (icon buttons have no text). Main thread only.

#include "engine/core/Vector2.h"

#include <optional>
#include <string_view>

namespace engine {

class Button;
class Component;

class ButtonLocator {
public:
    // "#Name": by the object's name; anything else: by the label. Null when none is shown.
    static Button* Find(std::string_view target);
    static Button* FindByName(std::string_view name);
    static Button* FindByLabel(std::string_view label);
    // The centre of a widget's drawn rectangle in screen pixels; none if it is not on a canvas.
    static std::optional<Vector2> ScreenCenter(const Component& widget);
};

} // namespace engine
