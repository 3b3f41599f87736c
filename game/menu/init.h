#pragma once
// The start-up scene's only component: when it starts, it removes the unfinished downloads a
// killed run left in the cache, then loads the scene "Menu".

#include "engine/core/Component.h"

namespace game {

class init : public engine::Component {
public:
    void Start() override;
};

} // namespace game
