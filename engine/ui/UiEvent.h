#pragma once
// The listeners of a widget event (a button's click, a toggle's change): add, remove by the id
// AddListener returned, invoke. Listeners run in the order they were added; one may add or
// remove listeners (itself included) while the event runs: listeners added during an Invoke
// wait for the next one, removed ones are skipped at once. Main thread only.

#include "engine/core/SmallFunction.h"

#include <algorithm>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
public:
    using Listener = SmallFunction<void(Args...)>;

    // Returns the id to remove it with; empty listeners are not added (id 0).
    int AddListener(Listener listener) {
        if (!listener) return 0;
        int id = nextId_++;
        entries_.push_back({id, std::move(listener)});
        return id;
    }

    void RemoveListener(int id) {
        for (Entry& entry : entries_)
            if (entry.id == id && id != 0) entry.id = 0;
        if (invoking_ == 0) Compact();
    }

    int ListenerCount() const {
        return static_cast<int>(
            std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; }));
    }

    void Invoke(Args... args) {
        ++invoking_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].id == 0) continue;
            // A copy: the listener may add listeners, which can move the list while it runs.
            Listener listener = entries_[i].listener;
            listener(args...);
        }
        if (--invoking_ == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
    int invoking_ = 0;
};

} // namespace engine
