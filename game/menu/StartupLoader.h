#pragma once
// The start-up scene's only component: opens the menu.

#include "engine/core/Component.h"

namespace game {

class StartupLoader : public engine::Component {
public:
    void Start() override;
};

} // namespace game
