#pragma once
// Owns the running routines and resumes them in the frame's routine phase (and the
// end-of-frame phase for WaitEndOfFrame). A routine ends when its coroutine returns, when it
// is stopped, or when its owner component is destroyed or its object deactivated; an ended
// routine's coroutine frame is destroyed without resuming it. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Service.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {

struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0; // 0 names no routine
};

class RoutineRunner {
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    // Frame phases, called by the frame loop only.
    void Update();
    void RunEndOfFrame();

private:
    struct Entry {
        Routine::CoroutineHandle coroutine;
        Handle<Component> owner;
        uint32_t generation = 1;
        bool stopRequested = false;
        bool inUse = false;
    };

    bool IsDue(const Routine::promise_type& promise, bool endOfFrame) const;
    void ResumeSlot(uint32_t slot);
    void Finish(uint32_t slot);

    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
    int64_t running_ = -1; // slot being resumed, so a routine may stop itself safely
};

inline RoutineRunner& Routines() { return Service<RoutineRunner>::Get(); }
inline RoutineHandle StartRoutine(Component& owner, Routine routine) {
    return Routines().Start(owner, std::move(routine));
}
inline void StopRoutine(RoutineHandle handle) { Routines().Stop(handle); }

} // namespace engine
