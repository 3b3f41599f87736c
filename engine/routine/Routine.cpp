/*
 * Owns and frees coroutine frames, and records in the promise what a suspended routine waits for,
 * which RoutineRunner::IsDue later reads.
 */
#include "engine/routine/Routine.h"

#include "engine/time/FrameTime.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Exceptions never cross a frame: the routine ends here.
    try {
        // Rethrowing the current exception lets the handlers below sort it by type; returning
        // normally then takes the coroutine to its final suspend, where done() is true.
        throw;
    } catch (const std::exception& e) {
        Log::Error("engine: a routine failed and was ended: {}", e.what());
    } catch (...) {
        Log::Error("engine: a routine failed and was ended");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace detail {

void SuspendOn(Routine::promise_type& promise, WaitKind kind, Nanos until) {
    promise.wait = kind;
    promise.until = until;
    promise.suspendFrame = Time().FrameCount();
}

Nanos GameNow() { return Time().GameClock().Now(); }
Nanos AppNow() { return Time().AppClock().Now(); }

} // namespace detail
} // namespace engine
