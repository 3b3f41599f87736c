/*
 * Forwards the calls made on a tween handle to the shared TweenManager. Setup calls go through
 * Modify, which finds the tween's record and edits it in place, while sequence building, playback
 * control and queries are passed on to the manager. Setup calls return the same handle by value,
 * so they can be chained even after the tween has ended.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Assert.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {
// Setup on an ended tween does nothing, like every call through an inactive handle.
template <typename Change>
TweenHandle TweenHandle::Modify(Change change) const {
    // The record is looked up on every call and its pointer is not kept, so a chain of setup calls
    // checks each time that the tween still exists.
    if (TweenRecord* r = Tweens().Find(*this)) change(*r);
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    return Modify([&](TweenRecord& r) { r.ease = ease; });
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    return Modify([&](TweenRecord& r) {
        // Runs only for a tween that is still found: on an ended one Modify skips the whole
        // change, this check included.
        BR_ASSERT(r.parent == kNoTweenSlot, "set a tween up before adding it to a sequence");
        r.delay = TweenNanos(seconds);
    });
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    return Modify([&](TweenRecord& r) {
        BR_ASSERT(r.parent == kNoTweenSlot, "set a tween up before adding it to a sequence");
        // Any negative count is stored as -1 and 0 is raised to 1, so SetLoops(-5) stores -1 and
        // SetLoops(0) stores 1.
        r.loops = loops < 0 ? -1 : std::max(1, loops);
        r.loopType = type;
    });
}

TweenHandle TweenHandle::SetId(TweenId id) const {
    return Modify([&](TweenRecord& r) { r.id = id; });
}

TweenHandle TweenHandle::SetTarget(const Object& target) const {
    return Modify([&](TweenRecord& r) {
        BR_ASSERT(!r.ownsTarget, "this tween already follows the object it animates");
        // Stores the object's id, not its address, so the record holds no pointer that could
        // dangle.
        r.target = target.Id();
    });
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    return Modify([&](TweenRecord& r) { r.relative = relative; });
}
TweenHandle TweenHandle::SetUnscaled(bool unscaled) const {
    return Modify([&](TweenRecord& r) { r.unscaled = unscaled; });
}
TweenHandle TweenHandle::SetAutoKill(bool autoKill) const {
    return Modify([&](TweenRecord& r) { r.autoKill = autoKill; });
}
// The flag marks that a start was given, so a start of zero counts like any other. The two
// overloads share the flag but fill different fields: a float leaves fromVector as it was.
TweenHandle TweenHandle::From(Vector3 start) const {
    return Modify([&](TweenRecord& r) {
        r.fromVector = start;
        r.hasFrom = true;
    });
}
TweenHandle TweenHandle::From(float start) const {
    return Modify([&](TweenRecord& r) {
        r.fromFloat = start;
        r.hasFrom = true;
    });
}

// A second call replaces the earlier action instead of adding to it; the three setters below do
// the same.
TweenHandle TweenHandle::OnComplete(Action action) const {
    return Modify([&](TweenRecord& r) { r.onComplete = std::move(action); });
}
TweenHandle TweenHandle::OnStepComplete(Action action) const {
    return Modify([&](TweenRecord& r) { r.onStepComplete = std::move(action); });
}
TweenHandle TweenHandle::OnUpdate(Action action) const {
    return Modify([&](TweenRecord& r) { r.onUpdate = std::move(action); });
}
TweenHandle TweenHandle::OnKill(Action action) const {
    return Modify([&](TweenRecord& r) { r.onKill = std::move(action); });
}

// Returns the sequence, not the added part, so the next call in a chain applies to the sequence:
// in s.Append(a).SetLoops(2) the loops are set on s.
TweenHandle TweenHandle::Append(TweenHandle tween) const {
    Tweens().AddPart(*this, tween, TweenManager::Placement::Append, 0);
    return *this;
}

TweenHandle TweenHandle::Join(TweenHandle tween) const {
    Tweens().AddPart(*this, tween, TweenManager::Placement::Join, 0);
    return *this;
}

// The position is converted to nanoseconds here, as in InsertCallback, whereas Goto hands its
// seconds to the manager unconverted.
TweenHandle TweenHandle::Insert(float atSeconds, TweenHandle tween) const {
    Tweens().AddPart(*this, tween, TweenManager::Placement::At, TweenNanos(atSeconds));
    return *this;
}

TweenHandle TweenHandle::AppendInterval(float seconds) const {
    Tweens().AddInterval(*this, TweenNanos(seconds));
    return *this;
}

TweenHandle TweenHandle::AppendCallback(Action action) const {
    Tweens().AddCallbackPart(*this, std::move(action), TweenManager::Placement::Append, 0);
    return *this;
}

TweenHandle TweenHandle::InsertCallback(float atSeconds, Action action) const {
    Tweens().AddCallbackPart(*this, std::move(action), TweenManager::Placement::At, TweenNanos(atSeconds));
    return *this;
}

void TweenHandle::Kill(bool complete) const { Tweens().Kill(*this, complete); }
void TweenHandle::Complete() const { Tweens().Complete(*this); }
// Pause and Play return the handle and can stand inside a chain; Kill, Complete, Rewind and
// Restart return nothing and end it.
TweenHandle TweenHandle::Pause() const {
    Tweens().Pause(*this);
    return *this;
}
TweenHandle TweenHandle::Play() const {
    Tweens().Play(*this);
    return *this;
}
void TweenHandle::Rewind(bool includeDelay) const { Tweens().Rewind(*this, includeDelay); }
void TweenHandle::Restart() const { Tweens().Restart(*this); }

bool TweenHandle::IsActive() const { return Tweens().IsActive(*this); }
bool TweenHandle::IsPlaying() const { return Tweens().IsPlaying(*this); }
float TweenHandle::Elapsed() const { return Tweens().Elapsed(*this); }
TweenHandle TweenHandle::Goto(float seconds) const {
    Tweens().Goto(*this, seconds);
    return *this;
}

} // namespace engine
