#pragma once
// Waiting routines on C++20 coroutines. A routine is a member function (or free function)
// returning Routine that co_awaits the waits below; it is started on a component and ends with
// it (destroyed or deactivated), or when stopped by its handle. Started routines run at once
// up to their first wait; after that the RoutineRunner resumes them once per frame in the
// routine phase (after Update), never in the frame in which they suspended.
//
//   Routine GameManager::StartSong() {
//       co_await WaitForSeconds(0.5f);                       // game time: frozen while paused
//       co_await WaitUntil([this] { return tapped_; });      // tested once per frame
//   }
//
// Pass arguments by value: a coroutine lambda's captures do not live in the coroutine frame.
// Main thread only.

#include "engine/core/Log.h"
#include "engine/core/SmallFunction.h"
#include "engine/time/Clock.h"

#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

enum class WaitKind { None, NextFrame, GameTime, AppTime, Until, EndOfFrame };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        Nanos until = 0;
        SmallFunction<bool()> predicate;
        int64_t suspendFrame = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    // The runner takes the coroutine over.
    CoroutineHandle Release() {
        CoroutineHandle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(CoroutineHandle h) : handle_(h) {}
    CoroutineHandle handle_;
};

namespace detail {
void SuspendOn(Routine::promise_type& promise, WaitKind kind, Nanos until);
Nanos GameNow();
Nanos AppNow();
} // namespace detail

// Awaiters have constructors on purpose: g++ 12 destroys a temporary twice in
// `co_await Aggregate{prvalue}`.
class WaitNextFrame {
public:
    WaitNextFrame() = default;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const { detail::SuspendOn(h.promise(), WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

// Seconds of game time (scaled; frozen while the time scale is 0).
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const {
        detail::SuspendOn(h.promise(), WaitKind::GameTime, detail::GameNow() + SecondsToNanos(seconds_));
    }
    void await_resume() const noexcept {}

private:
    float seconds_;
};

// Seconds of app time: real seconds, not affected by the time scale, that stand still while
// a full-screen ad covers the app (FrameTime::AppClock).
class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const {
        detail::SuspendOn(h.promise(), WaitKind::AppTime, detail::AppNow() + SecondsToNanos(seconds_));
    }
    void await_resume() const noexcept {}

private:
    float seconds_;
};

// Tested once per frame from the next frame on; resumes in the first frame it holds.
class WaitUntil {
public:
    explicit WaitUntil(SmallFunction<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) {
        h.promise().predicate = std::move(predicate_);
        detail::SuspendOn(h.promise(), WaitKind::Until, 0);
    }
    void await_resume() const noexcept {}

private:
    SmallFunction<bool()> predicate_;
};

// Resumes at the end of the current frame, after tweens and contacts, before destroys.
class WaitEndOfFrame {
public:
    WaitEndOfFrame() = default;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const { detail::SuspendOn(h.promise(), WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

} // namespace engine
