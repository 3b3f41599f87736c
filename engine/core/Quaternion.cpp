/*
 * Rotation arithmetic on quaternions, taking and returning degrees but working in radians inside.
 * AngleAxis makes single turns, Euler multiplies three of them, and EulerAngles reads the angles
 * back from entries of the matching rotation matrix. Rotating a vector assumes unit length, and
 * products do not restore it, so rounding error builds up over a long chain until Normalized is
 * called.
 */
#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -450 gives -90 here and becomes 270 below.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod can leave 360 - epsilon; snap tiny negatives and exact 360 to 0.
    return d >= 359.9999f ? 0.0f : d;
}

} // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    // Rotating a vector applies the quaternion twice, so it holds half the turn: 90 degrees about
    // y gives about (0, 0.707, 0, 0.707).
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // Applied to a vector: z first, then x, then y.
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

// The right operand acts first on a vector: (a * b) * v equals a * (b * v). Swapping operands
// gives a different rotation in general.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A length near zero names no rotation and would blow up the division, so it falls back to no
    // turn.
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b when the two point apart takes the shorter way
    // round.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Nearly equal inputs make sinTheta close to 0 and the weights below unstable, so a straight
    // blend, brought back to unit length, stands in.
    if (cosTheta > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // atan2 of the relative rotation stays precise for small angles, where acos does not.
    Quaternion d = a.Normalized().Inverse() * b.Normalized();
    float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // fabs treats d and -d alike, which keeps the result in 0..180.
    return 2.0f * std::atan2(v, std::fabs(d.w)) * kRadToDeg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz. Row/column entries of the rotation matrix.
    Quaternion q = Normalized();
    float m12 = 2 * (q.y * q.z - q.w * q.x); // -sin(x)
    float sinX = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    // Away from 90 degrees cos(x) is positive and scales both arguments of each atan2, so it
    // cancels out. Near 90 both shrink towards 0 and the angles become noise.
    if (std::fabs(sinX) < 0.9999f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put the whole turn about the vertical axis.
        float m20 = 2 * (q.x * q.z - q.w * q.y);
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

} // namespace engine
