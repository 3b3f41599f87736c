#pragma once
// The tweens of the game: value, move, rotate, scale, fade, jump, shake and empty tweens,
// delayed calls and sequences, kept in a pool of records and stepped once per frame by the
// frame loop's tween phase (Update). Reached through engine::Tweens(); the host installs it.
//
// Clocks. A tween runs on game time (the time scale applies; 0 freezes it) unless it was set
// SetUnscaled(), then on app time: real seconds that stand still while a full-screen ad covers
// the app, so nothing animates or fires behind the ad. Update() reads both from
// engine::Time(). A tween's time is the time since it was made: one made during a frame,
// before the tween phase, takes its first step in that frame's Update with no time passed (its
// start values are captured and applied then); one made between frames (a test, a host) gets
// the next frame's whole step.
//
// Start values are captured at a tween's first step after its delay (or given with From).
// A tween always ends in one of two ways, and always reports it with OnKill:
//   completed  its last loop reached the end: end value applied, OnComplete, then OnKill
//              (unless SetAutoKill(false): it then stays, paused at its end, until killed);
//   killed     Kill(..., false), or its target was destroyed: no value jump, no OnComplete,
//              OnKill only. Kill(..., true) completes it first.
// A zero-length tween (or DelayedCall(0)) completes in its first step.
//
// Changes during the tween phase: callbacks may create, kill, pause, complete or rewind any
// tween, including their own. Tweens created during Update() wait in a queue and take their
// first step in the next Update() (with that frame's whole step). Killed tweens read as
// inactive at once; their records return to the pool at the end of Update().
//
// Targets are held by object id, never by pointer: a tween whose GameObject (or SetTarget
// object, or Fadeable component) is destroyed stops silently in the next Update, paused or
// not — killed, no completion. A sequence whose part loses its target is killed the same way,
// since its later steps usually act on the same objects. A Fadeable that is not an engine
// Object is not watched: kill its fades before it goes. Kill, pause, play, complete and rewind
// by id or by target act on whole tweens: a part of a sequence belongs to its sequence and is
// not reached. Destroying the manager (the host shutting down) drops every tween unreported.
//
// Sequences play their parts on one linear timeline (their own ease is not used); a part's
// start values are captured when the sequence reaches it. Yoyo loops play the parts backwards
// without their callbacks. Sequences do not nest, and a part cannot loop without end.
//
// Steady frames allocate nothing: records, lists and callbacks (engine::Action, SmallFunction)
// are reused once the pool has grown to the game's peak (Reserve warms it). Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/core/SmallFunction.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Fadeable.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // --- Values ------------------------------------------------------------------------
    TweenHandle Value(float from, float to, float duration, SmallFunction<void(float)> onValue);
    TweenHandle Value(Color from, Color to, float duration, SmallFunction<void(Color)> onValue);
    // A float field of a live object: the getter is read once when the tween starts.
    TweenHandle To(SmallFunction<float()> getter, SmallFunction<void(float)> setter, float to, float duration);

    // --- Transforms (world units, Euler angles in degrees) -------------------------------
    TweenHandle Move(GameObject& target, Vector3 to, float duration);
    TweenHandle MoveX(GameObject& target, float to, float duration);
    TweenHandle MoveZ(GameObject& target, float to, float duration);
    TweenHandle LocalMove(GameObject& target, Vector3 to, float duration);
    TweenHandle LocalMoveX(GameObject& target, float to, float duration);
    TweenHandle LocalMoveY(GameObject& target, float to, float duration);
    TweenHandle Rotate(GameObject& target, Vector3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    TweenHandle LocalRotate(GameObject& target, Vector3 eulerDegrees, float duration,
                            RotateMode mode = RotateMode::Fast);
    TweenHandle Scale(GameObject& target, Vector3 to, float duration); // local scale
    // World position to `to` in x/z (and y) while y adds numJumps |sin| arcs of jumpPower.
    TweenHandle Jump(GameObject& target, Vector3 to, float jumpPower, int numJumps, float duration);
    // Local position shakes around where it is and comes back to it exactly. vibrato: waypoints
    // per second; randomness: 0..180 degrees of turn between waypoints; ease Linear.
    TweenHandle ShakePosition(GameObject& target, float duration, Vector3 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);
    TweenHandle ShakePosition(GameObject& target, float duration, float strength = 1, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);

    // --- Fades -------------------------------------------------------------------------
    TweenHandle Fade(Fadeable& target, float to, float duration);

    // --- Time only ---------------------------------------------------------------------
    TweenHandle Empty(float duration);
    // Runs `action` after `seconds` of APP time (SetUnscaled(false) for game time), once per
    // loop: SetLoops(-1) repeats it without end.
    TweenHandle DelayedCall(float seconds, Action action);
    TweenHandle Sequence();

    // --- Control: by handle, by id, by target (an object id or the object) -----------------
    // The counting forms return how many tweens they reached.
    void Kill(TweenHandle tween, bool complete = false);
    int Kill(TweenId id, bool complete = false);
    int Kill(ObjectId target, bool complete = false);
    int Kill(const Object& target, bool complete = false) { return Kill(target.Id(), complete); }
    void Complete(TweenHandle tween);
    int Complete(TweenId id);
    void Pause(TweenHandle tween);
    int Pause(TweenId id);
    int Pause(ObjectId target);
    int Pause(const Object& target) { return Pause(target.Id()); }
    void Play(TweenHandle tween);
    int Play(TweenId id);
    int Play(ObjectId target);
    int Play(const Object& target) { return Play(target.Id()); }
    // Back to the start values (before the delay, or just after it), paused.
    void Rewind(TweenHandle tween, bool includeDelay = true);
    int Rewind(TweenId id, bool includeDelay = true);
    // Rewind, then play.
    void Restart(TweenHandle tween);
    // Forward to `seconds` of the timeline (delay included) at once; see TweenHandle::Goto.
    void Goto(TweenHandle tween, float seconds);
    int Restart(TweenId id);

    bool IsActive(TweenHandle tween) const;
    bool IsPlaying(TweenHandle tween) const;
    float Elapsed(TweenHandle tween) const;
    // Live tweens, parts of sequences not counted.
    int ActiveCount() const;

    // Grows the pool and the lists to hold `count` tweens without allocating later.
    void Reserve(size_t count);

    // The tween phase of the frame loop: steps every playing tween by its clock's delta.
    void Update();

private:
    friend class TweenHandle;

    struct Block;
    enum class Selector { Id, Target };
    enum class Placement { Append, Join, At };

    TweenRecord& At(uint32_t slot) const;
    TweenRecord* Find(TweenHandle tween) const;
    uint32_t RootOf(uint32_t slot) const;
    TweenHandle HandleOf(uint32_t slot) const { return {slot, At(slot).generation}; }
    bool IsSame(uint32_t slot, uint32_t generation) const;
    bool TargetsAlive(uint32_t slot) const; // its own target and its parts'

    uint32_t Take(TweenKind kind, float duration);
    TweenHandle Create(TweenKind kind, float duration);
    TweenHandle CreateMove(GameObject& target, TweenSpace space, uint8_t axes, Vector3 to, float duration);
    TweenHandle CreateRotate(GameObject& target, TweenSpace space, Vector3 eulerDegrees, float duration,
                             RotateMode mode);
    void AttachTarget(uint32_t slot, const Object& target);
    void Free(uint32_t slot);
    void MergePending();
    void Compact();

    // Timeline.
    bool Step(uint32_t slot, Nanos delta);
    bool Goto(uint32_t slot, Nanos position);
    bool DriveParts(uint32_t sequence, Nanos localTime, bool forward);
    bool AdvanceSequence(uint32_t slot, Nanos from, Nanos to);
    void RewindParts(uint32_t sequence);
    void RewindRecord(uint32_t slot, bool includeDelay);
    struct LoopPoint {
        int64_t loop;
        Nanos local;
    };
    static LoopPoint LoopAt(const TweenRecord& r, Nanos position);
    static float EasedProgressAt(const TweenRecord& r, Nanos position);
    static int64_t LoopsDoneAt(const TweenRecord& r, Nanos position);
    void Finish(uint32_t slot, uint32_t generation);
    void KillRecord(uint32_t slot, bool complete);
    void MarkKilled(uint32_t slot);
    void CompleteRecord(uint32_t slot);

    // Sequence building.
    TweenRecord* FindSequence(TweenHandle sequence) const;
    void AddPart(TweenHandle sequence, TweenHandle part, Placement placement, Nanos at);
    void AddCallbackPart(TweenHandle sequence, Action action, Placement placement, Nanos at);
    void AddInterval(TweenHandle sequence, Nanos length);
    void LinkPart(uint32_t sequence, uint32_t part);

    int ForEachSelected(Selector selector, uint64_t key, void (TweenManager::*op)(uint32_t));
    void PauseRecord(uint32_t slot);
    void PlayRecord(uint32_t slot);
    void KillKeep(uint32_t slot) { KillRecord(slot, false); }
    void KillComplete(uint32_t slot) { KillRecord(slot, true); }
    void RewindWithDelay(uint32_t slot) { RewindRecord(slot, true); }
    void RewindAfterDelay(uint32_t slot) { RewindRecord(slot, false); }
    void RestartRecord(uint32_t slot);

    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> active_;  // top-level tweens being stepped, in creation order
    std::vector<uint32_t> pending_; // made since the last merge; stepped from the next Update
    bool updating_ = false;
};

inline TweenManager& Tweens() { return Service<TweenManager>::Get(); }

} // namespace engine
