#pragma once
// Easing curves of the tweens: each maps the linear progress t of a tween (0 at its start, 1 at
// its end, no unit) to the eased progress used to blend its start and end values. Every curve
// gives exactly 0 at t = 0 and exactly 1 at t = 1, so a tween lands exactly on its end value;
// the Back curves overshoot in between (overshoot 1.70158). Pure functions, any thread.
//
// `Ease::Default` is the library's default curve (out-quadratic); content and game code that
// pick a curve at random draw from AllEases(), which lists every real curve once.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

enum class Ease {
    Default, // the library default: resolves to OutQuad
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve that `Ease::Default` stands for.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress t; t outside 0..1 is clamped.
float EvaluateEase(Ease ease, float t);

// Every curve except Default, in declaration order.
std::span<const Ease> AllEases();
inline constexpr size_t kEaseCount = static_cast<size_t>(Ease::InOutBounce);

// The curve's name as written in content ("OutBack"), and back; unknown names give nullopt.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

} // namespace engine
