/*
 * Turns linear progress into eased progress. EvaluateEase settles the end points itself and hands
 * the open interval between them to Interior, which picks one formula per curve. The name
 * functions share one table indexed by enum value, so the enum, that table and the curve list must
 * change together.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;

// The array size does not catch a forgotten curve: the missing entry would be filled with value 0,
// which is Default.
constexpr std::array<Ease, kEaseCount> kAllEases = {
    Ease::Linear,     Ease::InSine,   Ease::OutSine,   Ease::InOutSine,   Ease::InQuad,  Ease::OutQuad,
    Ease::InOutQuad,  Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,  Ease::InQuart, Ease::OutQuart,
    Ease::InOutQuart, Ease::InExpo,   Ease::OutExpo,   Ease::InOutExpo,   Ease::InBack,  Ease::OutBack,
    Ease::InOutBack,  Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

// Index = the enum value; entry 0 is Default.
constexpr std::array<std::string_view, kEaseCount + 1> kNames = {
    "Default",   "Linear",   "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",     "InOutQuad",
    "InCubic",   "OutCubic", "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InExpo",      "OutExpo",
    "InOutExpo", "InBack",   "OutBack",    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce",
};

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int exponent) {
    float r = 1;
    for (int i = 0; i < exponent; ++i) r *= t;
    return r;
}

float InPower(float t, int exponent) { return Power(t, exponent); }
float OutPower(float t, int exponent) { return 1 - Power(1 - t, exponent); }
// The factor 2^(exponent − 1) brings the first half to 0.5 at the middle, where the mirrored
// second half takes over. With exponent 2, t = 0.25 gives 2 × 0.0625 = 0.125 and t = 0.75 gives 1
// − 0.25 / 2 = 0.875.
float InOutPower(float t, int exponent) {
    return t < 0.5f ? Power(2, exponent - 1) * Power(t, exponent) : 1 - Power(-2 * t + 2, exponent) / 2;
}

// Curves between the exact end points (0 < t < 1).
float Interior(Ease ease, float t) {
    switch (ease) {
    case Ease::Default: return Interior(kDefaultEase, t);
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    // Tends to 2^-10, not 0, as t nears 0, so the exact end value has to come from EvaluateEase.
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    // Negative while t is below 1.70158 / 2.70158, about 0.63: this is the pull back before the
    // move.
    case Ease::InBack: return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
        constexpr float c = kBackOvershootInOut;
        if (t < 0.5f) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
        float u = 2 * t - 2;
        return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then moves linearly.
    return t;
}

} // namespace

float EvaluateEase(Ease ease, float t) {
    if (!(t > 0)) return 0; // also NaN
    if (t >= 1) return 1;
    return Interior(ease, t);
}

std::span<const Ease> AllEases() { return kAllEases; }

std::string_view EaseName(Ease ease) {
    // A negative value becomes a huge index, so one comparison rejects both ends.
    auto index = static_cast<size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

std::optional<Ease> ParseEase(std::string_view name) {
    // The match is exact and case-sensitive, and "Default" is accepted too.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

} // namespace engine
