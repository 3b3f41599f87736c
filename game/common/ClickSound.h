#pragma once
// The click of a button: when it starts (and autoInit is on), it adds Click to the clicks of
// the button on the same object.

#include "engine/core/Component.h"

namespace game {

class ClickSound : public engine::Component {
public:
    bool autoInit = true;

    void Start() override;
    static void Click();
};

} // namespace game
