#pragma once
// A handle to a tween of the TweenManager service: its pool slot and the generation of the
// record in it, 8 bytes, copied freely. Once the tween is killed or completed (and auto-killed)
// the generation moves on and every copy of the handle reads as inactive; calls through an
// inactive handle do nothing. The setters return the handle, so a tween is set up in one line:
//
//   Tweens().MoveZ(arrow, 0, duration).SetEase(Ease::Linear).OnComplete([this] { Arrive(); });
//   Tweens().Value(0, 1, 0.25f, [this](float w) { weight = w; }).SetId("SplashDone");
//
// Set a tween up in the frame that creates it: delay, loops, relative, From and the clock only
// matter before its first step. Times are in seconds of the tween's clock (game time unless
// SetUnscaled). Main thread only; every call goes to engine::Tweens().

#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

#include <cstdint>

namespace engine {

struct TweenRecord;

enum class LoopType {
    Restart, // every loop runs from the start value to the end value
    Yoyo,    // odd loops run back from the end value to the start value
};

enum class RotateMode {
    Fast,          // the shortest turn to the target rotation (spherical blend of rotations)
    FastBeyond360, // blends the Euler angles themselves: 0 → 1125 turns three times and a bit
};

class TweenHandle {
public:
    TweenHandle() = default;

    // --- Setup -------------------------------------------------------------------------
    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetDelay(float seconds) const;
    // loops: how many times it runs (-1: without end); a completion comes after the last one.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    TweenHandle SetId(TweenId id) const;
    // Ties a tween that has no target of its own (a value, an empty tween, a sequence) to an
    // object: killing by target reaches it, and it stops silently once the object is destroyed.
    TweenHandle SetTarget(const Object& target) const;
    // The end value is an offset from the start value captured when the tween starts.
    TweenHandle SetRelative(bool relative = true) const;
    // Runs on app time (real seconds, unaffected by the time scale, standing still behind a
    // full-screen ad) instead of game time.
    TweenHandle SetUnscaled(bool unscaled = true) const;
    // false: the tween stays alive after completing, to be rewound and played again.
    TweenHandle SetAutoKill(bool autoKill) const;
    // An explicit start value instead of the one captured when the tween starts.
    TweenHandle From(Vector3 start) const; // move, rotate (Euler degrees), scale, jump
    TweenHandle From(float start) const;   // fade, getter/setter value

    TweenHandle OnComplete(Action action) const;     // once, after the last loop
    TweenHandle OnStepComplete(Action action) const; // after each step that ended a loop
    TweenHandle OnUpdate(Action action) const;       // after every step that applied a value
    TweenHandle OnKill(Action action) const;         // once, when it ends: completed or killed

    // --- Sequences (this handle is a Sequence()) -----------------------------------------
    // Built in the frame that creates the sequence; the added tweens become parts of it.
    TweenHandle Append(TweenHandle tween) const; // after everything so far
    TweenHandle Join(TweenHandle tween) const;   // with the last appended/inserted
    TweenHandle Insert(float atSeconds, TweenHandle tween) const;
    TweenHandle AppendInterval(float seconds) const;
    TweenHandle AppendCallback(Action action) const;
    TweenHandle InsertCallback(float atSeconds, Action action) const;

    // --- Control (on a part of a sequence: acts on the whole sequence) --------------------
    void Kill(bool complete = false) const;
    void Complete() const;
    TweenHandle Pause() const;
    TweenHandle Play() const;
    void Rewind(bool includeDelay = true) const;
    void Restart() const;
    // Moves the tween (its sequence, for a part) forward at once to `seconds` of its timeline,
    // delay included, applying its value and running the callbacks it passes, as a step would.
    // Made this frame, it starts part-way: a flight that really began before the frame.
    TweenHandle Goto(float seconds) const;

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played after the delay, over all loops; 0 while waiting out the delay.
    float Elapsed() const;

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenManager;
    TweenHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    template <typename Change>
    TweenHandle Modify(Change change) const;

    uint32_t slot_ = 0;
    uint32_t generation_ = 0; // 0 names no tween
};

} // namespace engine
