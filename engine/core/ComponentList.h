#pragma once
// The components a per-frame engine system steps (animators, particle systems, colliders,
// renderers): components add themselves when enabled and remove themselves when disabled.
// ForEach visits the components listed when it starts; a component removed while the walk
// runs (a callback deactivated its object) is skipped, one added waits for the next walk. The
// storage only grows, so steady frames allocate nothing. Main thread only.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace engine {

template <typename T>
class ComponentList {
public:
    void Add(T& component) { items_.push_back(&component); }

    void Remove(T& component) {
        auto it = std::find(items_.begin(), items_.end(), &component);
        if (it == items_.end()) return;
        if (walking_ > 0) {
            *it = nullptr; // compacted when the walk ends
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }

    template <typename F>
    void ForEach(F&& visit) {
        ++walking_;
        const size_t count = items_.size();
        for (size_t i = 0; i < count; ++i)
            if (T* item = items_[i]) visit(*item);
        if (--walking_ == 0 && holes_) {
            std::erase(items_, nullptr);
            holes_ = false;
        }
    }

    // Listed components in the order they were added (no holes outside a walk).
    std::span<T* const> Items() const { return items_; }
    size_t Size() const { return items_.size(); }
    void Reserve(size_t count) { items_.reserve(count); }

private:
    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

} // namespace engine
