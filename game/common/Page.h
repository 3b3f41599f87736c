#pragma once
// A page of a paged view that lays its children out in a grid: `row` children per row, from
// `start` and stepping by `space` (canvas units; rows usually step down, space.y < 0). The
// first row lies at start.y + space.y. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace game {

class Page : public engine::Component {
public:
    engine::Vector2 start;
    engine::Vector2 space;
    int row = 1; // at least 1

    void SortChild();
};

} // namespace game
