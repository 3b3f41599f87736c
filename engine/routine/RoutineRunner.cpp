/*
 * Keeps started coroutines in slots of entries_ and resumes each when the wait recorded in its
 * promise is over. Start fills a slot and runs the first stretch through ResumeSlot; later Update
 * and RunEndOfFrame scan the slots and resume those that IsDue accepts. Finish frees a slot for
 * reuse and raises its generation, so old handles stop matching.
 */
#include "engine/routine/RoutineRunner.h"

#include "engine/core/GameObject.h"
#include "engine/time/FrameTime.h"

namespace engine {

RoutineRunner::~RoutineRunner() {
    for (Entry& e : entries_)
        if (e.inUse && e.coroutine) e.coroutine.destroy();
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    Routine::CoroutineHandle coroutine = routine.Release();
    BR_ASSERT(coroutine, "Start of an empty routine");
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.coroutine = coroutine;
    e.owner = Handle<Component>(owner);
    e.stopRequested = false;
    e.inUse = true;
    // Made before the resume, which may grow entries_ and leave e dangling, or finish the routine:
    // a generation of 1 then becomes 2 and the returned handle already reads as not running.
    RoutineHandle handle{slot, e.generation};
    ResumeSlot(slot);
    return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    // A coroutine must not be destroyed while it executes, so ResumeSlot finishes it once control
    // comes back.
    if (running_ == static_cast<int64_t>(handle.slot)) {
        entries_[handle.slot].stopRequested = true; // ended when it next suspends
        return;
    }
    Finish(handle.slot);
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return handle.generation != 0 && handle.slot < entries_.size() && entries_[handle.slot].inUse &&
           entries_[handle.slot].generation == handle.generation && !entries_[handle.slot].stopRequested;
}

size_t RoutineRunner::RunningCount() const { return entries_.size() - freeSlots_.size(); }

bool RoutineRunner::IsDue(const Routine::promise_type& promise, bool endOfFrame) const {
    if (endOfFrame) return promise.wait == WaitKind::EndOfFrame;
    if (promise.wait == WaitKind::EndOfFrame) return false;
    // A wait begun in frame 10 is first tested in frame 11, even for zero seconds.
    if (Time().FrameCount() <= promise.suspendFrame) return false;
    switch (promise.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return Time().GameClock().Now() >= promise.until;
    case WaitKind::AppTime: return Time().AppClock().Now() >= promise.until;
    case WaitKind::Until: return promise.predicate && promise.predicate();
    case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void RoutineRunner::ResumeSlot(uint32_t slot) {
    // A resumed routine may start another, which nests this call.
    int64_t outer = running_;
    running_ = slot;
    Routine::CoroutineHandle coroutine = entries_[slot].coroutine;
    coroutine.promise().wait = WaitKind::None;
    coroutine.promise().predicate = nullptr;
    coroutine.resume();
    running_ = outer;
    // entries_ may have grown during the resume: index again.
    if (coroutine.done() || entries_[slot].stopRequested) Finish(slot);
}

void RoutineRunner::Finish(uint32_t slot) {
    Entry& e = entries_[slot];
    Routine::CoroutineHandle coroutine = e.coroutine;
    e.coroutine = nullptr;
    e.inUse = false;
    e.stopRequested = false;
    e.owner.Reset();
    ++e.generation;
    freeSlots_.push_back(slot);
    // Comes last, with the slot already released, because destructors in the frame may call back
    // into the runner and move entries_.
    if (coroutine) coroutine.destroy();
}

void RoutineRunner::Update() {
    // Slots appended during the pass are left for the next one; entries_ never shrinks, so indices
    // stay valid.
    const size_t count = entries_.size();
    for (uint32_t slot = 0; slot < count; ++slot) {
        if (!entries_[slot].inUse) continue;
        Component* owner = entries_[slot].owner.Get();
        if (!owner || !owner->GetGameObject().ActiveInHierarchy()) {
            Finish(slot);
            continue;
        }
        if (IsDue(entries_[slot].coroutine.promise(), false)) ResumeSlot(slot);
    }
}

void RoutineRunner::RunEndOfFrame() {
    const size_t count = entries_.size();
    for (uint32_t slot = 0; slot < count; ++slot) {
        // An entry whose owner is gone is only skipped here; the next Update ends it.
        if (!entries_[slot].inUse || !entries_[slot].owner) continue;
        if (IsDue(entries_[slot].coroutine.promise(), true)) ResumeSlot(slot);
    }
}

} // namespace engine
