/*
 * Runs tweens as pooled records whose positions move along a timeline of integer nanoseconds. A
 * new record waits in pending_ until the next Update, which merges it into active_, steps the
 * playing tweens there and afterwards gives dead records back to the free list. A sequence links
 * its parts as siblings and drives them through the same Goto that moves a standalone tween, so
 * parts stay out of active_. User callbacks may kill or rewind the very tween being handled, so
 * code that continues after one first compares the record's generation. A kill just marks the
 * record; its slot is reused after a later merge or compaction.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/time/FrameTime.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {
namespace {

// Slots are numbered across all blocks: the block is slot / 64 and the record slot % 64, so slot
// 130 is record 2 of block 2.
constexpr uint32_t kBlockSize = 64;

// Without a FrameTime service the result is the lowest int64, which matches no ordinary frame
// count, so such a tween does not get the zero first delta that Update gives to tweens made in the
// current frame.
int64_t CurrentFrame() {
    const FrameTime* time = Service<FrameTime>::TryGet();
    return time ? time->FrameCount() : std::numeric_limits<int64_t>::min();
}

// Packs both halves of the id into one comparable number, index on top: index 3 with generation 5
// gives 3 * 2^32 + 5 = 12884901893.
uint64_t TargetKey(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

} // namespace

// Records live in fixed blocks so that their addresses never move while callbacks create
// tweens in the middle of a step.
struct TweenManager::Block {
    std::array<TweenRecord, kBlockSize> records;
};

// Constructor and destructor are defined here, below Block, because destroying the owned blocks
// needs the complete type.
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// --- Pool ------------------------------------------------------------------------------

TweenRecord& TweenManager::At(uint32_t slot) const { return blocks_[slot / kBlockSize]->records[slot % kBlockSize]; }

// Gives null for a default handle, a slot beyond the pool, or a record killed or reused since the
// handle was made. The range test has to come before At, which indexes without checking.
TweenRecord* TweenManager::Find(TweenHandle tween) const {
    if (tween.generation_ == 0 || tween.slot_ >= blocks_.size() * kBlockSize) return nullptr;
    TweenRecord& r = At(tween.slot_);
    return r.inUse && r.alive && r.generation == tween.generation_ ? &r : nullptr;
}

// Control calls go through this so that a handle to a part acts on its whole sequence; a
// standalone tween is its own root.
uint32_t TweenManager::RootOf(uint32_t slot) const {
    while (At(slot).parent != kNoTweenSlot) slot = At(slot).parent;
    return slot;
}

// One lost target among the parts is enough to make this false, and Update then kills the whole
// sequence.
bool TweenManager::TargetsAlive(uint32_t slot) const {
    const TweenRecord& r = At(slot);
    if (!r.TargetAlive()) return false;
    for (uint32_t part = r.firstChild; part != kNoTweenSlot; part = At(part).nextSibling)
        if (!At(part).TargetAlive()) return false;
    return true;
}

// The test to make after anything that may run user code. The slot can still be read after a kill,
// because records are freed during Update's merge and compaction and not inside the callback.
bool TweenManager::IsSame(uint32_t slot, uint32_t generation) const {
    const TweenRecord& r = At(slot);
    return r.alive && r.generation == generation;
}

// Grows by whole blocks until `count` records fit: Reserve(65) on an empty pool makes two blocks,
// 128 records.
void TweenManager::Reserve(size_t count) {
    while (blocks_.size() * kBlockSize < count) {
        // Must be read before the new block is pushed, while the pool size still equals the
        // block's first slot number.
        auto first = static_cast<uint32_t>(blocks_.size() * kBlockSize);
        blocks_.push_back(std::make_unique<Block>());
        size_t capacity = blocks_.size() * kBlockSize;
        // Every list can hold every record, so no list grows in a steady frame.
        freeSlots_.reserve(capacity);
        active_.reserve(capacity);
        pending_.reserve(capacity);
        // Pushed from high to low because Take pops from the back: the block starting at slot 64
        // pushes 127 down to 64, and 64 is handed out first.
        for (uint32_t i = kBlockSize; i > 0; --i) freeSlots_.push_back(first + i - 1);
    }
}

// Claims a free slot, adding one block if there is none. Just the fields below are set, so the
// Reset in Free has to leave the others ready for a new tween.
uint32_t TweenManager::Take(TweenKind kind, float duration) {
    if (freeSlots_.empty()) Reserve(blocks_.size() * kBlockSize + 1);
    uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    TweenRecord& r = At(slot);
    r.inUse = true;
    r.alive = true;
    r.playing = true;
    r.kind = kind;
    r.duration = TweenNanos(duration);
    r.createdFrame = CurrentFrame();
    // Goes to pending_ even outside Update, since a callback may create a tween while active_ is
    // being walked.
    pending_.push_back(slot);
    return slot;
}

TweenHandle TweenManager::Create(TweenKind kind, float duration) { return HandleOf(Take(kind, duration)); }

void TweenManager::AttachTarget(uint32_t slot, const Object& target) {
    TweenRecord& r = At(slot);
    r.target = target.Id();
    r.ownsTarget = true;
}

// Frees the parts before their sequence, so a part must not be freed separately as well. The next
// link is read first because freeing a part resets its record.
void TweenManager::Free(uint32_t slot) {
    TweenRecord& r = At(slot);
    for (uint32_t part = r.firstChild; part != kNoTweenSlot;) {
        uint32_t next = At(part).nextSibling;
        Free(part);
        part = next;
    }
    r.Reset();
    freeSlots_.push_back(slot);
}

void TweenManager::MergePending() {
    for (uint32_t slot : pending_) {
        TweenRecord& r = At(slot);
        if (!r.inUse) continue;                 // a part freed with its sequence just before
        if (r.parent != kNoTweenSlot) continue; // a part: its sequence steps it
        // A tween killed before it was merged goes straight back to the pool. For a killed
        // sequence this frees its parts too, whether they stand before or after it in pending_;
        // the two tests above skip them either way.
        if (r.alive)
            active_.push_back(slot);
        else
            Free(slot);
    }
    pending_.clear();
}

// Closes the gaps in place and keeps the order, so tweens go on being stepped in the order they
// were merged: {4, 7, 9} with 7 dead becomes {4, 9}.
void TweenManager::Compact() {
    size_t kept = 0;
    for (uint32_t slot : active_) {
        if (At(slot).alive)
            active_[kept++] = slot;
        else
            Free(slot);
    }
    active_.resize(kept);
}

// --- Making tweens ---------------------------------------------------------------------

TweenHandle TweenManager::Value(float from, float to, float duration, SmallFunction<void(float)> onValue) {
    // Both ends are known here and stored at once, unlike To and the object tweens, which store
    // the goal and take their start when they begin.
    uint32_t slot = Take(TweenKind::Value, duration);
    TweenRecord& r = At(slot);
    r.startFloat = from;
    r.endFloat = to;
    r.floatSetter = std::move(onValue);
    return HandleOf(slot);
}

TweenHandle TweenManager::Value(Color from, Color to, float duration, SmallFunction<void(Color)> onValue) {
    uint32_t slot = Take(TweenKind::ColorValue, duration);
    TweenRecord& r = At(slot);
    r.startColor = from;
    r.endColor = to;
    r.colorSetter = std::move(onValue);
    return HandleOf(slot);
}

TweenHandle TweenManager::To(SmallFunction<float()> getter, SmallFunction<void(float)> setter, float to,
                             float duration) {
    uint32_t slot = Take(TweenKind::Property, duration);
    TweenRecord& r = At(slot);
    r.floatGetter = std::move(getter);
    r.floatSetter = std::move(setter);
    r.toFloat = to;
    return HandleOf(slot);
}

// The mask says which components of `to` count. MoveX to 5 passes {5, 0, 0} with kAxisX, and its
// zeros are placeholders.
TweenHandle TweenManager::CreateMove(GameObject& target, TweenSpace space, uint8_t axes, Vector3 to, float duration) {
    uint32_t slot = Take(TweenKind::Move, duration);
    TweenRecord& r = At(slot);
    r.space = space;
    r.axes = axes;
    r.toVector = to;
    AttachTarget(slot, target);
    return HandleOf(slot);
}

TweenHandle TweenManager::Move(GameObject& t, Vector3 to, float d) {
    return CreateMove(t, TweenSpace::World, kAllAxes, to, d);
}
TweenHandle TweenManager::MoveX(GameObject& t, float x, float d) {
    return CreateMove(t, TweenSpace::World, kAxisX, {x, 0, 0}, d);
}
TweenHandle TweenManager::MoveZ(GameObject& t, float z, float d) {
    return CreateMove(t, TweenSpace::World, kAxisZ, {0, 0, z}, d);
}
TweenHandle TweenManager::LocalMove(GameObject& t, Vector3 to, float d) {
    return CreateMove(t, TweenSpace::Local, kAllAxes, to, d);
}
TweenHandle TweenManager::LocalMoveX(GameObject& t, float x, float d) {
    return CreateMove(t, TweenSpace::Local, kAxisX, {x, 0, 0}, d);
}
TweenHandle TweenManager::LocalMoveY(GameObject& t, float y, float d) {
    return CreateMove(t, TweenSpace::Local, kAxisY, {0, y, 0}, d);
}

// The goal stays in Euler degrees because FastBeyond360 needs the full turns: as a rotation, 1125
// degrees could not be told from 45.
TweenHandle TweenManager::CreateRotate(GameObject& target, TweenSpace space, Vector3 eulerDegrees, float duration,
                                       RotateMode mode) {
    uint32_t slot = Take(TweenKind::Rotate, duration);
    TweenRecord& r = At(slot);
    r.space = space;
    r.rotateMode = mode;
    r.toVector = eulerDegrees;
    AttachTarget(slot, target);
    return HandleOf(slot);
}

TweenHandle TweenManager::Rotate(GameObject& target, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return CreateRotate(target, TweenSpace::World, eulerDegrees, duration, mode);
}

TweenHandle TweenManager::LocalRotate(GameObject& target, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return CreateRotate(target, TweenSpace::Local, eulerDegrees, duration, mode);
}

TweenHandle TweenManager::Scale(GameObject& target, Vector3 to, float duration) {
    uint32_t slot = Take(TweenKind::Scale, duration);
    At(slot).toVector = to;
    AttachTarget(slot, target);
    return HandleOf(slot);
}

TweenHandle TweenManager::Jump(GameObject& target, Vector3 to, float jumpPower, int numJumps, float duration) {
    uint32_t slot = Take(TweenKind::Jump, duration);
    TweenRecord& r = At(slot);
    r.toVector = to;
    r.jumpPower = jumpPower;
    // A count of zero or less is raised to one jump.
    r.jumpCount = std::max(1, numJumps);
    AttachTarget(slot, target);
    return HandleOf(slot);
}

TweenHandle TweenManager::ShakePosition(GameObject& target, float duration, Vector3 strength, int vibrato,
                                        float randomness, bool fadeOut) {
    uint32_t slot = Take(TweenKind::Shake, duration);
    TweenRecord& r = At(slot);
    r.ease = Ease::Linear; // the waypoints are spread evenly over the shake
    r.shake.Configure(strength, vibrato, randomness, fadeOut);
    AttachTarget(slot, target);
    return HandleOf(slot);
}

TweenHandle TweenManager::ShakePosition(GameObject& target, float duration, float strength, int vibrato,
                                        float randomness, bool fadeOut) {
    return ShakePosition(target, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

TweenHandle TweenManager::Fade(Fadeable& target, float to, float duration) {
    uint32_t slot = Take(TweenKind::Fade, duration);
    TweenRecord& r = At(slot);
    r.fadeTarget = &target;
    r.toFloat = to;
    // When the Fadeable is also an Object its id is recorded, so killing by target finds the tween
    // and the target checks cover it.
    if (const auto* object = dynamic_cast<const Object*>(&target)) AttachTarget(slot, *object);
    return HandleOf(slot);
}

TweenHandle TweenManager::Empty(float duration) { return Create(TweenKind::Empty, duration); }

// The wait is the duration of an empty tween on app time. Holding the action in onStepComplete
// leaves onComplete free for the caller, and makes the action repeat if loops are set.
TweenHandle TweenManager::DelayedCall(float seconds, Action action) {
    uint32_t slot = Take(TweenKind::Empty, seconds);
    TweenRecord& r = At(slot);
    r.unscaled = true;
    r.onStepComplete = std::move(action);
    return HandleOf(slot);
}

// Starts with zero length; LinkPart and AddInterval extend it while the sequence is being built.
TweenHandle TweenManager::Sequence() { return Create(TweenKind::Sequence, 0); }

// --- Sequences -------------------------------------------------------------------------

TweenRecord* TweenManager::FindSequence(TweenHandle sequence) const {
    // An inactive handle gives null and the callers then do nothing, whereas a live tween of the
    // wrong kind, or a sequence that has already started, is a programming error and asserts.
    TweenRecord* s = Find(sequence);
    if (!s) return nullptr;
    BR_ASSERT(s->kind == TweenKind::Sequence, "Append, Join, Insert and intervals are made on a Sequence()");
    BR_ASSERT(!s->started, "a sequence is built before its first step");
    return s;
}

void TweenManager::AddPart(TweenHandle sequence, TweenHandle part, Placement placement, Nanos at) {
    TweenRecord* s = FindSequence(sequence);
    TweenRecord* p = Find(part);
    if (!s || !p) return;
    BR_ASSERT(p->kind != TweenKind::Sequence, "sequences do not nest");
    BR_ASSERT(p->parent == kNoTweenSlot && !p->started, "a tween joins one sequence, before its first step");
    BR_ASSERT(p->Ends(), "a tween with endless loops never lets its sequence go on");
    // Append starts at the current end, Join at the start of the part linked last. Append 1 s,
    // Append 0.5 s, Join 2 s puts them at 0, 1 and 1, and the sequence becomes 3 s long.
    p->insertAt = placement == Placement::Append ? s->duration : placement == Placement::Join ? s->lastInsertAt : at;
    LinkPart(sequence.slot_, part.slot_);
}

void TweenManager::AddCallbackPart(TweenHandle sequence, Action action, Placement placement, Nanos at) {
    TweenRecord* s = FindSequence(sequence);
    if (!s) return;
    // Take may add a block here, yet `s` stays valid because existing records do not move. The
    // part has no length; its action runs as the part's completion.
    uint32_t slot = Take(TweenKind::Callback, 0);
    TweenRecord& p = At(slot);
    p.onComplete = std::move(action);
    p.insertAt = placement == Placement::Append ? s->duration : at;
    LinkPart(sequence.slot_, slot);
}

void TweenManager::LinkPart(uint32_t sequence, uint32_t part) {
    TweenRecord& s = At(sequence);
    TweenRecord& p = At(part);
    // Only tweens made since the last Update are parts: they are still in pending_, never in
    // active_, and MergePending drops them from the lists once they have a parent.
    BR_ASSERT(std::find(pending_.begin(), pending_.end(), part) != pending_.end(),
              "a tween joins a sequence in the frame that makes it");
    // From here on the lists skip the part, and control calls on its handle go to the sequence.
    p.parent = sequence;
    // Sorted by start; parts that start together keep the order in which they were added.
    uint32_t after = s.lastChild;
    while (after != kNoTweenSlot && At(after).insertAt > p.insertAt) after = At(after).previousSibling;
    // `after` is the last part that starts no later than the new one, or none if the new one goes
    // first. With parts at 0 and 2, another one at 0 lands between them.
    p.previousSibling = after;
    p.nextSibling = after == kNoTweenSlot ? s.firstChild : At(after).nextSibling;
    if (after == kNoTweenSlot)
        s.firstChild = part;
    else
        At(after).nextSibling = part;
    if (p.nextSibling == kNoTweenSlot)
        s.lastChild = part;
    else
        At(p.nextSibling).previousSibling = part;
    s.lastInsertAt = p.insertAt;
    // The part's delay and loops count with the values they have now. A part that ends before the
    // current end leaves the length alone.
    s.duration = std::max(s.duration, p.insertAt + p.TotalLength());
}

// Adds empty time without adding a part: the next Append starts later, while Join still lines up
// with the last part because lastInsertAt is unchanged.
void TweenManager::AddInterval(TweenHandle sequence, Nanos length) {
    if (TweenRecord* s = FindSequence(sequence)) s->duration += length;
}

// --- Timeline --------------------------------------------------------------------------

// Which loop a timeline position (after the delay) falls in, and how far into it. The end of
// the last loop counts as the end of that loop, not as the start of one more.
TweenManager::LoopPoint TweenManager::LoopAt(const TweenRecord& r, Nanos position) {
    // Needs a position at or past the delay and a nonzero duration. With delay 1 s, duration 2 s
    // and 3 loops, position 4 s is loop 1 at 1 s, and position 3 s is already loop 1 at 0. The
    // end, 7 s, would divide to loop 3 and is turned into loop 2 at 2 s.
    Nanos played = position - r.delay;
    LoopPoint point{played / r.duration, 0};
    point.local = played - point.loop * r.duration;
    if (!r.HasEndlessLoops() && point.loop >= r.loops) {
        point.loop = r.loops - 1;
        point.local = r.duration;
    }
    return point;
}

float TweenManager::EasedProgressAt(const TweenRecord& r, Nanos position) {
    // A zero-length tween shows its end value at once; this also keeps LoopAt from dividing by
    // zero.
    if (r.duration == 0) return 1;
    LoopPoint point = LoopAt(r, position);
    float t = static_cast<float>(static_cast<double>(point.local) / static_cast<double>(r.duration));
    // Time is mirrored before easing, so the way back retraces the same curve: 0.5 s into a 2 s
    // odd loop gives 0.75. A Yoyo tween with 2 loops therefore finishes on its start value.
    bool backwards = r.loopType == LoopType::Yoyo && point.loop % 2 == 1;
    return EvaluateEase(r.ease, backwards ? 1 - t : t);
}

// A loop counts as done as soon as its end is reached: with delay 1 s and duration 2 s, position 3
// s gives 1. A tween without duration has one loop end, whatever its loop count.
int64_t TweenManager::LoopsDoneAt(const TweenRecord& r, Nanos position) {
    if (position < r.delay) return 0;
    if (r.duration == 0) return 1;
    int64_t done = (position - r.delay) / r.duration;
    return r.HasEndlessLoops() ? done : std::min<int64_t>(done, r.loops);
}

bool TweenManager::Step(uint32_t slot, Nanos delta) { return Goto(slot, At(slot).position + delta); }

// Moves a tween to a timeline position and applies its value there. Forward moves report
// loop ends and the completion; backward moves (a sequence playing a yoyo loop) only apply.
// False once the tween (or the sequence it belongs to) has ended during the call.
bool TweenManager::Goto(uint32_t slot, Nanos position) {
    TweenRecord& r = At(slot);
    const uint32_t generation = r.generation;
    const Nanos total = r.TotalLength();
    const Nanos from = r.position;
    const Nanos to = std::clamp<Nanos>(position, 0, total);
    // Stored before any callback runs, so callbacks see the new time and a rewind made inside one
    // is not overwritten afterwards.
    r.position = to;
    // Leaving the end arms the completion again.
    if (to < total) r.completed = false;
    // Going back lowers the count so that loop ends passed again are reported again; going forward
    // leaves it as it is.
    r.loopsReported = std::min(r.loopsReported, LoopsDoneAt(r, to));

    // A part cannot end by itself, so a lost target kills the root, without completing it.
    if (!r.TargetAlive()) {
        KillRecord(RootOf(slot), false);
        return false;
    }
    // A move that stays inside the delay captures nothing, so the start value is taken when the
    // delay is over and not when the tween is made.
    if (to < r.delay) {
        // Back into the delay (a part of a yoyo sequence): the start values show again.
        if (r.started && from >= r.delay) r.Apply(0);
        return IsSame(slot, generation);
    }

    const bool wasStarted = r.started;
    if (!wasStarted) {
        r.CaptureStart();
        if (!IsSame(slot, generation)) return false;
    }
    if (r.kind == TweenKind::Sequence) {
        // Time spent in the delay must not reach the parts: a first step from 0.9 s to 1.2 s with
        // a 1 s delay plays them for 0.2 s. The max does the same for a sequence rewound into its
        // delay.
        if (!AdvanceSequence(slot, wasStarted ? std::max(from, r.delay) : r.delay, to)) return false;
    } else {
        // Just the value at the final position is applied, even if the move passed several loops.
        // The setter is user code and may kill the tween.
        r.Apply(EasedProgressAt(r, to));
        if (!IsSame(slot, generation)) return false;
    }

    if (r.onUpdate) {
        r.onUpdate();
        if (!IsSame(slot, generation)) return false;
    }
    int64_t loopsDone = LoopsDoneAt(r, to);
    // Several loop ends passed in one move give a single call: moving 0.35 s through 0.1 s loops
    // reports once and records 3. The count is stored before the call, so a callback that rewinds
    // keeps its reset.
    if (loopsDone > r.loopsReported) {
        r.loopsReported = loopsDone;
        if (r.onStepComplete) {
            r.onStepComplete();
            if (!IsSame(slot, generation)) return false;
        }
    }
    // The completed flag keeps a tween without auto-kill from finishing again while it stays at
    // its end.
    if (to == total && r.Ends() && !r.completed) Finish(slot, generation);
    return IsSame(slot, generation);
}

// The flags are set before onComplete so that completing from inside it does nothing and a restart
// can clear them. A finished part is not killed here: its sequence may still rewind it for another
// loop.
void TweenManager::Finish(uint32_t slot, uint32_t generation) {
    TweenRecord& r = At(slot);
    r.completed = true;
    r.playing = false;
    if (r.onComplete) {
        r.onComplete();
        if (!IsSame(slot, generation)) return;
    }
    // A completion callback that rewound or restarted its own tween keeps it.
    if (r.parent == kNoTweenSlot && r.autoKill && r.completed) MarkKilled(slot);
}

// Plays a sequence's loop timeline from `from` to `to` (timeline positions, delay included),
// loop by loop, so that a Restart loop rewinds the parts and a Yoyo loop plays them backwards.
bool TweenManager::AdvanceSequence(uint32_t slot, Nanos from, Nanos to) {
    TweenRecord& s = At(slot);
    const uint32_t generation = s.generation;
    const Nanos length = s.duration;
    // Everything in the sequence sits at time 0, so one forward pass is enough, and the loop
    // arithmetic below would divide by zero.
    if (length == 0) return DriveParts(slot, 0, true);

    const LoopPoint first = LoopAt(s, from);
    const LoopPoint last = LoopAt(s, to);
    // Moving a 2 s sequence from 1.5 s to 4.5 s drives loop 0 to 2 s, loop 1 over its full length
    // and loop 2 to 0.5 s. Restart rewinds the parts before loops 1 and 2; Yoyo instead drives
    // loop 1 back down to 0. The first loop is not rewound because it continues from the previous
    // step.
    for (int64_t loop = first.loop; loop <= last.loop; ++loop) {
        if (loop != first.loop && s.loopType == LoopType::Restart) {
            RewindParts(slot);
            if (!IsSame(slot, generation)) return false;
        }
        bool forward = s.loopType == LoopType::Restart || loop % 2 == 0;
        Nanos local = loop == last.loop ? last.local : length;
        if (!DriveParts(slot, forward ? local : length - local, forward)) return false;
    }
    return true;
}

// Brings every part of a sequence to where the sequence's loop time `localTime` puts it.
// Forward: in start order, parts not yet reached stay untouched (their start values are
// captured when they are reached). Backward: in reverse order, started parts only.
bool TweenManager::DriveParts(uint32_t sequence, Nanos localTime, bool forward) {
    const uint32_t generation = At(sequence).generation;
    if (forward) {
        for (uint32_t slot = At(sequence).firstChild; slot != kNoTweenSlot; slot = At(slot).nextSibling) {
            TweenRecord& p = At(slot);
            // Parts are sorted by start, so none of the later ones has been reached either.
            if (localTime < p.insertAt) break;
            const Nanos total = p.TotalLength();
            const Nanos target = std::min(localTime - p.insertAt, total);
            // Position alone is not enough. A part reached exactly at its start still has to
            // capture its start value, and a zero-length callback has target and position both 0
            // but still has to fire.
            bool due = target != p.position || (!p.started && target >= p.delay) || (target == total && !p.completed);
            if (!due) continue;
            // The result is ignored because a part's own end does not stop the walk; what matters
            // is whether the sequence survived.
            Goto(slot, target);
            if (!IsSame(sequence, generation)) return false;
        }
        return true;
    }
    // Last to first, so that when two parts move the same object the earlier one writes last and
    // its value stays.
    for (uint32_t slot = At(sequence).lastChild; slot != kNoTweenSlot; slot = At(slot).previousSibling) {
        TweenRecord& p = At(slot);
        const Nanos target = std::clamp<Nanos>(localTime - p.insertAt, 0, p.TotalLength());
        if (!p.started || target == p.position) {
            if (target < p.TotalLength()) p.completed = false; // a callback part fires again
            continue;
        }
        Goto(slot, target);
        if (!IsSame(sequence, generation)) return false;
    }
    return true;
}

// Runs backwards so that the oldest start values win: after moves from 0 to 5 and from 5 to 10,
// the second part puts back 5 and then the first puts back 0.
void TweenManager::RewindParts(uint32_t sequence) {
    const uint32_t generation = At(sequence).generation;
    for (uint32_t slot = At(sequence).lastChild; slot != kNoTweenSlot; slot = At(slot).previousSibling) {
        RewindRecord(slot, true);
        if (!IsSame(sequence, generation)) return;
    }
}

// Shows the start value and leaves the tween paused. The started flag is kept, so playing again
// reuses the captured start. A tween that never started has nothing to put back.
void TweenManager::RewindRecord(uint32_t slot, bool includeDelay) {
    TweenRecord& r = At(slot);
    const uint32_t generation = r.generation;
    if (r.kind == TweenKind::Sequence) {
        RewindParts(slot);
    } else if (r.started) {
        r.Apply(0);
    }
    if (!IsSame(slot, generation)) return;
    r.position = includeDelay ? 0 : std::min(r.delay, r.TotalLength());
    r.completed = false;
    r.loopsReported = 0;
    r.playing = false;
}

void TweenManager::CompleteRecord(uint32_t slot) {
    TweenRecord& r = At(slot);
    if (!r.alive || r.completed) return;
    if (!r.Ends()) {
        // Endless loops: finish the loop being played.
        int64_t loop = r.position < r.delay ? 0 : (r.position - r.delay) / r.duration;
        // Gives an endless tween an end: during loop 3, counted from 0, the count becomes 4 and
        // the Goto below finishes that loop.
        r.loops = static_cast<int>(std::min<int64_t>(loop + 1, std::numeric_limits<int>::max()));
    }
    Goto(slot, r.TotalLength());
}

// With `complete` the tween first jumps to its end. If auto-kill ended it there the generation has
// changed and the work is done; otherwise it is killed here.
void TweenManager::KillRecord(uint32_t slot, bool complete) {
    TweenRecord& r = At(slot);
    if (!r.alive) return;
    const uint32_t generation = r.generation;
    if (complete && !r.completed) {
        CompleteRecord(slot);
        if (!IsSame(slot, generation)) return; // auto-killed after its completion
    }
    MarkKilled(slot);
}

void TweenManager::MarkKilled(uint32_t slot) {
    TweenRecord& r = At(slot);
    if (!r.alive) return;
    // Cleared before onKill runs, so a kill made from inside that callback finds no live tween and
    // does not recurse.
    r.alive = false;
    r.playing = false;
    // Makes every existing handle inactive at once. On wrapping round it skips 0, which is
    // reserved for handles that name no tween.
    if (++r.generation == 0) r.generation = 1;
    // The parts' onKill callbacks run before the sequence's own.
    for (uint32_t part = r.firstChild; part != kNoTweenSlot; part = At(part).nextSibling) MarkKilled(part);
    if (r.onKill) r.onKill();
}

void TweenManager::PauseRecord(uint32_t slot) { At(slot).playing = false; }

// A completed tween has to be rewound before it can play again.
void TweenManager::PlayRecord(uint32_t slot) {
    TweenRecord& r = At(slot);
    if (!r.completed) r.playing = true;
}

// Rewinding leaves the tween paused, so it is started separately, unless a setter killed it while
// the start value was applied.
void TweenManager::RestartRecord(uint32_t slot) {
    const uint32_t generation = At(slot).generation;
    RewindRecord(slot, true);
    if (IsSame(slot, generation)) PlayRecord(slot);
}

// --- Control ---------------------------------------------------------------------------

int TweenManager::ForEachSelected(Selector selector, uint64_t key, void (TweenManager::*op)(uint32_t)) {
    int count = 0;
    // Tweens that the operation's callbacks create are left for the next call: both lists are
    // walked only as far as they reached before the first callback.
    const size_t activeSize = active_.size();
    const size_t pendingSize = pending_.size();
    // Walks by index because a callback may append to pending_ and move its storage, which would
    // invalidate iterators.
    auto visit = [&](const std::vector<uint32_t>& list, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            uint32_t slot = list[i];
            const TweenRecord& r = At(slot);
            // Checked when the slot is reached, since an earlier callback may have killed it.
            // Parts are skipped, so an id or target set on a part does not select its sequence.
            if (!r.alive || r.parent != kNoTweenSlot) continue;
            bool selected = (selector == Selector::Id && r.id.value == key) ||
                            (selector == Selector::Target && TargetKey(r.target) == key && r.target.index != 0);
            if (!selected) continue;
            (this->*op)(slot);
            ++count;
        }
    };
    visit(active_, activeSize);
    visit(pending_, pendingSize);
    return count;
}

void TweenManager::Kill(TweenHandle tween, bool complete) {
    if (Find(tween)) KillRecord(RootOf(tween.slot_), complete);
}
int TweenManager::Kill(TweenId id, bool complete) {
    // KillComplete and KillKeep fix the `complete` argument, because ForEachSelected takes
    // operations that receive nothing but a slot.
    return ForEachSelected(Selector::Id, id.value, complete ? &TweenManager::KillComplete : &TweenManager::KillKeep);
}
int TweenManager::Kill(ObjectId target, bool complete) {
    return ForEachSelected(Selector::Target, TargetKey(target),
                           complete ? &TweenManager::KillComplete : &TweenManager::KillKeep);
}

void TweenManager::Complete(TweenHandle tween) {
    if (Find(tween)) CompleteRecord(RootOf(tween.slot_));
}
int TweenManager::Complete(TweenId id) {
    return ForEachSelected(Selector::Id, id.value, &TweenManager::CompleteRecord);
}

void TweenManager::Goto(TweenHandle tween, float seconds) {
    if (!Find(tween)) return;
    const uint32_t root = RootOf(tween.slot_);
    const Nanos to = TweenNanos(seconds);
    // Moves forward only; a time at or before the current position does nothing.
    if (to > At(root).position) Goto(root, to);
}

void TweenManager::Pause(TweenHandle tween) {
    if (Find(tween)) PauseRecord(RootOf(tween.slot_));
}
int TweenManager::Pause(TweenId id) { return ForEachSelected(Selector::Id, id.value, &TweenManager::PauseRecord); }
int TweenManager::Pause(ObjectId target) {
    return ForEachSelected(Selector::Target, TargetKey(target), &TweenManager::PauseRecord);
}

void TweenManager::Play(TweenHandle tween) {
    if (Find(tween)) PlayRecord(RootOf(tween.slot_));
}
int TweenManager::Play(TweenId id) { return ForEachSelected(Selector::Id, id.value, &TweenManager::PlayRecord); }
int TweenManager::Play(ObjectId target) {
    return ForEachSelected(Selector::Target, TargetKey(target), &TweenManager::PlayRecord);
}

void TweenManager::Rewind(TweenHandle tween, bool includeDelay) {
    if (Find(tween)) RewindRecord(RootOf(tween.slot_), includeDelay);
}
int TweenManager::Rewind(TweenId id, bool includeDelay) {
    return ForEachSelected(Selector::Id, id.value,
                           includeDelay ? &TweenManager::RewindWithDelay : &TweenManager::RewindAfterDelay);
}

void TweenManager::Restart(TweenHandle tween) {
    if (Find(tween)) RestartRecord(RootOf(tween.slot_));
}
int TweenManager::Restart(TweenId id) { return ForEachSelected(Selector::Id, id.value, &TweenManager::RestartRecord); }

bool TweenManager::IsActive(TweenHandle tween) const { return Find(tween) != nullptr; }

// Answers for the whole sequence when given a part. A tween waiting out its delay counts as
// playing.
bool TweenManager::IsPlaying(TweenHandle tween) const {
    if (!Find(tween)) return false;
    const TweenRecord& root = At(RootOf(tween.slot_));
    return root.playing && !root.completed;
}

// Reads the tween's own record, so a part reports its own time and not its sequence's. With a 2 s
// delay, position 1.5 s gives 0.
float TweenManager::Elapsed(TweenHandle tween) const {
    const TweenRecord* r = Find(tween);
    if (!r) return 0;
    return static_cast<float>(NanosToSeconds(std::max<Nanos>(0, r->position - r->delay)));
}

// Counts paused and not yet merged tweens too; a sequence counts as one, whatever its parts.
int TweenManager::ActiveCount() const {
    auto live = [this](uint32_t slot) { return At(slot).alive && At(slot).parent == kNoTweenSlot; };
    return static_cast<int>(std::count_if(active_.begin(), active_.end(), live) +
                            std::count_if(pending_.begin(), pending_.end(), live));
}

// --- Frame -----------------------------------------------------------------------------

void TweenManager::Update() {
    // A nested call would merge and compact the lists while the outer walk still indexes them.
    BR_ASSERT(!updating_, "TweenManager::Update is the frame loop's; callbacks must not call it");
    const FrameTime& time = Time();
    const Nanos gameDelta = time.GameClock().FrameDelta();
    const Nanos appDelta = time.AppClock().FrameDelta();
    const int64_t frame = time.FrameCount();

    // Tweens made before this call get their first step now; those made by callbacks during the
    // walk wait for the next Update.
    MergePending();
    updating_ = true;
    // New tweens go to pending_, so active_ keeps its size through the walk.
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t slot = active_[i];
        const TweenRecord& r = At(slot);
        if (!r.alive) continue;
        // Paused tweens too: an arrow paused with the level must not outlive its scene.
        if (!TargetsAlive(slot)) {
            KillRecord(slot, false);
            continue;
        }
        if (!r.playing) continue;
        // A tween made this frame takes a zero step, which shows its start value without skipping
        // time. One made by a callback during frame 10's walk is first stepped in frame 11, with
        // the full delta.
        Nanos delta = r.createdFrame == frame ? 0 : (r.unscaled ? appDelta : gameDelta);
        Step(slot, delta);
    }
    updating_ = false;
    // Runs after the walk, because removing entries earlier would shift the slots still to be
    // visited.
    Compact();
}

} // namespace engine
