#pragma once
// An editable curve: keys of (time, value) with in and out slopes, evaluated by cubic Hermite
// interpolation between neighbouring keys and held flat before the first and after the last.
// Scene data uses it for tuning over a normalised time, e.g. where the lane thinning of a
// level sits as the song goes on.

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slope arriving at the key (value per unit time)
    float outTangent = 0; // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return keys_; }

private:
    std::vector<CurveKey> keys_; // ascending by time
};

} // namespace engine
