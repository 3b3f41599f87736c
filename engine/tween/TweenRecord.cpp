/*
 * Turns eased progress into values on a tween's target. CaptureStart settles the start values and
 * any relative end, and Apply then blends between them, so a record is captured before it is
 * applied. Kinds that move a transform look it up again by object id on each use, so the target
 * must still be alive at both steps.
 */
#include "engine/tween/TweenRecord.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// A quarter of the largest Nanos, so that adding a delay or a frame's step to an endless length
// does not overflow.
constexpr Nanos kEndless = std::numeric_limits<Nanos>::max() / 4;

// Exact at both ends, so a tween lands on its end value and a rewind on its start value.
float Blend(float a, float b, float e) {
    if (e == 0) return a;
    // The formula below can miss b through rounding: from 1e8 to 1, b - a rounds to -1e8 and the
    // sum gives 0.
    if (e == 1) return b;
    // Progress is not clamped: from 10 to 20, an e of 1.1 gives 21.
    return a + (b - a) * e;
}

Vector3 Blend(Vector3 a, Vector3 b, float e) { return {Blend(a.x, b.x, e), Blend(a.y, b.y, e), Blend(a.z, b.z, e)}; }

Color Blend(Color a, Color b, float e) {
    return {Blend(a.r, b.r, e), Blend(a.g, b.g, e), Blend(a.b, b.b, e), Blend(a.a, b.a, e)};
}

// Spherical blend along the shorter arc that keeps going past the ends, so Back eases overshoot.
Quaternion BlendRotation(Quaternion a, Quaternion b, float e) {
    Quaternion delta = (b * a.Inverse()).Normalized();
    // q and -q are the same rotation, but a negative w means more than 180 degrees. A 270 degree
    // delta has w = -0.71; negated, it is 90 degrees the other way.
    if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
    // Rounding can push w just above 1, where acos returns NaN.
    float angle = 2 * std::acos(std::min(delta.w, 1.0f));
    Vector3 axis{delta.x, delta.y, delta.z};
    // With almost no angle between the two there is no usable axis to turn about.
    if (angle < 1e-6f || axis.SqrMagnitude() < 1e-12f) return b;
    float degrees = angle * e * 180.0f / std::numbers::pi_v<float>;
    return (Quaternion::AngleAxis(degrees, axis) * a).Normalized();
}

Vector3 ReadPosition(const Transform& t, TweenSpace space) {
    return space == TweenSpace::World ? t.Position() : t.LocalPosition();
}

void WritePosition(Transform& t, TweenSpace space, Vector3 p) {
    if (space == TweenSpace::World)
        t.SetPosition(p);
    else
        t.SetLocalPosition(p);
}

Quaternion ReadRotation(const Transform& t, TweenSpace space) {
    return space == TweenSpace::World ? t.Rotation() : t.LocalRotation();
}

void WriteRotation(Transform& t, TweenSpace space, Quaternion q) {
    if (space == TweenSpace::World)
        t.SetRotation(q);
    else
        t.SetLocalRotation(q);
}

} // namespace

Nanos TweenRecord::TotalLength() const {
    // Tested before the loops, so a zero-length tween set to loop without end still has a finite
    // length.
    if (duration == 0) return delay;
    if (HasEndlessLoops()) return kEndless;
    // The delay counts once, not per loop: delay 1 s, duration 2 s and 3 loops make 7 s.
    return delay + duration * loops;
}

Transform& TweenRecord::TargetTransform() const {
    // The id was taken from a GameObject, and a live slot with the same generation is that object.
    return static_cast<GameObject*>(Object::Resolve(target))->GetTransform();
}

void TweenRecord::CaptureStart() {
    started = true;
    auto resolveEnd = [this](Vector3 start) { return relative ? start + toVector : toVector; };
    switch (kind) {
    case TweenKind::Value:
        if (hasFrom) startFloat = fromFloat;
        break;
    case TweenKind::ColorValue:
    case TweenKind::Empty:
    case TweenKind::Callback:
    case TweenKind::Sequence: break;
    case TweenKind::Property:
        startFloat = hasFrom ? fromFloat : floatGetter();
        // A relative end counts from the From value if one was given: from 3 by 2 ends at 5.
        endFloat = relative ? startFloat + toFloat : toFloat;
        break;
    case TweenKind::Fade:
        startFloat = hasFrom ? fromFloat : fadeTarget->FadeValue();
        endFloat = relative ? startFloat + toFloat : toFloat;
        break;
    case TweenKind::Move:
    case TweenKind::Jump:
        startVector = hasFrom ? fromVector : ReadPosition(TargetTransform(), space);
        endVector = resolveEnd(startVector);
        break;
    case TweenKind::Scale:
        startVector = hasFrom ? fromVector : TargetTransform().LocalScale();
        endVector = resolveEnd(startVector);
        break;
    case TweenKind::Shake:
        startVector = TargetTransform().LocalPosition();
        // New random bits at each capture give each start its own path.
        shake.Begin(Random::NextBits(), static_cast<float>(NanosToSeconds(duration)));
        break;
    // Keeps both forms: Fast blends the quaternions, the other modes the Euler angles. From 0 to
    // 360 degrees the quaternions are the same rotation and Fast stands still, while the angles
    // pass 180 at half way.
    case TweenKind::Rotate: {
        Quaternion current = ReadRotation(TargetTransform(), space);
        startRotation = hasFrom ? Quaternion::Euler(fromVector) : current;
        startVector = hasFrom ? fromVector : current.EulerAngles();
        endVector = resolveEnd(startVector);
        endRotation = Quaternion::Euler(endVector);
        break;
    }
    }
}

void TweenRecord::Apply(float e) {
    switch (kind) {
    case TweenKind::Value:
    case TweenKind::Property: floatSetter(Blend(startFloat, endFloat, e)); break;
    case TweenKind::ColorValue: colorSetter(Blend(startColor, endColor, e)); break;
    case TweenKind::Fade: fadeTarget->SetFadeValue(Blend(startFloat, endFloat, e)); break;
    case TweenKind::Move: {
        Transform& t = TargetTransform();
        // Axes that are not tweened keep their current value, read at each step, so a MoveX and a
        // MoveZ can run together on one object.
        Vector3 p = axes == kAllAxes ? Vector3{} : ReadPosition(t, space);
        for (int axis = 0; axis < 3; ++axis)
            if (axes & (1 << axis)) p[axis] = Blend(startVector[axis], endVector[axis], e);
        WritePosition(t, space, p);
        break;
    }
    case TweenKind::Jump: {
        Vector3 p = Blend(startVector, endVector, e);
        // In floats the sine of a multiple of pi is not quite 0, so the arc is left out at the end
        // to land exactly. With 2 jumps the peaks are at e = 0.25 and 0.75, and it touches down at
        // 0.5.
        if (e != 1)
            p.y += jumpPower * std::fabs(std::sin(e * static_cast<float>(jumpCount) * std::numbers::pi_v<float>));
        WritePosition(TargetTransform(), space, p);
        break;
    }
    case TweenKind::Shake: TargetTransform().SetLocalPosition(startVector + shake.Offset(e)); break;
    case TweenKind::Scale: TargetTransform().SetLocalScale(Blend(startVector, endVector, e)); break;
    case TweenKind::Rotate: {
        Quaternion q = e == 0                           ? startRotation
                       : e == 1                         ? endRotation
                       : rotateMode == RotateMode::Fast ? BlendRotation(startRotation, endRotation, e)
                                                        : Quaternion::Euler(Blend(startVector, endVector, e));
        WriteRotation(TargetTransform(), space, q);
        break;
    }
    case TweenKind::Empty:
    case TweenKind::Callback:
    case TweenKind::Sequence: break;
    }
}

void TweenRecord::Reset() {
    // A blank record has generation 1, which could match an old handle again.
    uint32_t keep = generation;
    *this = TweenRecord{};
    generation = keep;
}

} // namespace engine
