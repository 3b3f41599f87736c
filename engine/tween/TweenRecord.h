#pragma once
// One tween as the TweenManager keeps it: a pooled record with its settings, its timeline
// position (integer nanoseconds of its clock, delay included), the values it blends and the
// callbacks it runs. Records are reused: Reset() returns one to its blank state while its
// generation keeps counting, so old handles never name the new tween. Owned and stepped by
// TweenManager on the main thread; nothing else holds a record.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/SmallFunction.h"
#include "engine/core/Vector3.h"
#include "engine/time/Clock.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Fadeable.h"
#include "engine/tween/ShakePath.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenId.h"

#include <cstdint>
#include <limits>

namespace engine {

class Transform;

enum class TweenKind : uint8_t {
    Value,      // float from → to, given to a callback
    Property,   // float field through a getter and a setter
    ColorValue, // colour from → to, given to a callback
    Move,       // position, world or local, some axes
    Rotate,     // rotation, world or local
    Scale,      // local scale
    Fade,       // FadeValue of a Fadeable
    Jump,       // world position along |sin| arcs
    Shake,      // local position around its start
    Empty,      // time only
    Callback,   // a zero-length part of a sequence that runs its action
    Sequence,   // drives its parts
};

enum class TweenSpace : uint8_t { World, Local };

inline constexpr uint32_t kNoTweenSlot = std::numeric_limits<uint32_t>::max();
inline constexpr uint8_t kAxisX = 1;
inline constexpr uint8_t kAxisY = 2;
inline constexpr uint8_t kAxisZ = 4;
inline constexpr uint8_t kAllAxes = kAxisX | kAxisY | kAxisZ;

// Seconds of a duration, delay or interval as the timeline counts them; negative is 0.
inline Nanos TweenNanos(float seconds) { return seconds > 0 ? SecondsToNanos(seconds) : 0; }

struct TweenRecord {
    // Life.
    uint32_t generation = 1;
    bool inUse = false;     // taken from the pool (until freed after it ended)
    bool alive = false;     // not yet killed or auto-killed
    bool playing = false;   // not paused (and not completed)
    bool started = false;   // start values captured
    bool completed = false; // reached the end of its last loop

    // Settings.
    TweenKind kind = TweenKind::Empty;
    TweenSpace space = TweenSpace::World;
    RotateMode rotateMode = RotateMode::Fast;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Default;
    uint8_t axes = kAllAxes;
    bool autoKill = true;
    bool unscaled = false;
    bool relative = false;
    bool hasFrom = false;
    bool ownsTarget = false; // the target is what it animates (not set by SetTarget)
    int loops = 1;           // -1: without end
    Nanos delay = 0;
    Nanos duration = 0;
    Nanos position = 0;        // timeline position, delay included
    int64_t loopsReported = 0; // loops whose end OnStepComplete has announced
    int64_t createdFrame = 0;
    TweenId id;
    ObjectId target; // lifetime (and kill-by-target); index 0: none

    // Sequence links: a sequence's parts, sorted by insertAt, in a doubly linked list.
    uint32_t parent = kNoTweenSlot;
    uint32_t firstChild = kNoTweenSlot;
    uint32_t lastChild = kNoTweenSlot;
    uint32_t nextSibling = kNoTweenSlot;
    uint32_t previousSibling = kNoTweenSlot;
    Nanos insertAt = 0;     // as a part: start in the sequence's loop timeline
    Nanos lastInsertAt = 0; // as a sequence: start of the last part added (for Join)

    // Values: `from*`/`to*` as given, `start*`/`end*` as resolved when the tween starts.
    Vector3 fromVector;
    Vector3 toVector;
    Vector3 startVector;
    Vector3 endVector;
    Quaternion startRotation;
    Quaternion endRotation;
    float fromFloat = 0;
    float toFloat = 0;
    float startFloat = 0;
    float endFloat = 0;
    Color startColor;
    Color endColor;
    float jumpPower = 0;
    int jumpCount = 1;
    ShakePath shake;
    Fadeable* fadeTarget = nullptr;

    Action onComplete;
    Action onStepComplete;
    Action onUpdate;
    Action onKill;
    SmallFunction<void(float)> floatSetter;
    SmallFunction<float()> floatGetter;
    SmallFunction<void(Color)> colorSetter;

    bool HasEndlessLoops() const { return loops < 0; }
    // Whether it ever completes: a zero-length tween does, whatever its loops.
    bool Ends() const { return duration == 0 || loops >= 0; }
    // Delay plus every loop; a zero-length tween does not loop.
    Nanos TotalLength() const;
    bool TargetAlive() const { return target.index == 0 || Object::Resolve(target) != nullptr; }

    // Captures the start values (and resolves relative ends). Runs the getter of a Property.
    void CaptureStart();
    // Writes the value for eased progress e (1: exactly the end value, 0: exactly the start).
    // Runs the setter of a Value, Property or ColorValue.
    void Apply(float eased);

    void Reset();

private:
    Transform& TargetTransform() const;
};

} // namespace engine
