#pragma once
// The level's opponent action: the handlers run when an opponent arrow reaches the hero's
// line, with the arrow's direction. The level controller replaces the handlers with its
// opponent's pose (Set); a skeletal opponent of a custom stage adds its own after it (Add),
// and both run. Main thread only.

#include "game/gameplay/ArrowDirection.h"

#include "engine/core/SmallFunction.h"

#include <vector>

namespace game {

class EnemyAction {
public:
    using Handler = engine::SmallFunction<void(ArrowDirection)>;

    void Set(Handler handler) {
        handlers_.clear();
        Add(std::move(handler));
    }
    void Add(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    void Clear() { handlers_.clear(); }
    bool IsSet() const { return !handlers_.empty(); }

    void Invoke(ArrowDirection direction) const {
        // Index loop: a handler may add another, which then waits for the next arrival.
        for (size_t i = 0, n = handlers_.size(); i < n; ++i) handlers_[i](direction);
    }

private:
    std::vector<Handler> handlers_;
};

} // namespace game
