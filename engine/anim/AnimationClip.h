#pragma once
// An animation of one of our simple figures: for each named bone (a child object of the
// animated model, found by name), keyframes of its local position (world units), rotation
// (Euler angles in degrees, z then x then y) and scale, sampled with linear interpolation, plus
// named events at given times. Times are seconds of clip time; a clip that loops wraps at
// Length(), one that does not holds its last pose. Immutable once loaded; shared by every
// animator and override set that uses it. Main thread only.
//
// JSON (content files and asset archives):
//   {
//     "name": "Attack0", "length": 0.5, "loop": false,
//     "tracks": {
//       "ArmR": {
//         "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0, -90]}],
//         "position": [{"time": 0, "value": [0.3, 1.2, 0]}],
//         "scale":    [{"time": 0, "value": [1, 1, 1]}]
//       }
//     },
//     "events": [{"time": 0.45, "name": "SplashDone"}]
//   }
// Every channel is optional; a bone's missing channel keeps its rest value. Keys may come in
// any order. "length" must be above 0. A track named "" animates the model's own object.

#include "engine/core/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationKey {
    float time = 0; // seconds of clip time
    Vector3 value;
};

struct AnimationTrack {
    std::string bone;
    std::vector<AnimationKey> position; // sorted by time
    std::vector<AnimationKey> rotation; // Euler degrees, sorted by time
    std::vector<AnimationKey> scale;    // sorted by time
};

struct AnimationEvent {
    float time = 0; // seconds of clip time, 0..Length()
    std::string name;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool IsLooping() const { return loop_; }
    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& Events() const { return events_; } // sorted by time

    // Keys are sorted as they are added.
    void AddTrack(AnimationTrack track);
    void AddEvent(AnimationEvent event);

    // Clip time of a moment `seconds` after the clip started: wrapped when looping, held at
    // the ends when not.
    float ClipTime(float seconds) const;

    // The value of a channel at clip time t: the first key's value before it, the last key's
    // after it, linear in between. Requires a non-empty channel.
    static Vector3 Sample(const std::vector<AnimationKey>& keys, float t);

    // Null (with the reason logged as "anim: ...", naming `source`) when the JSON is not a clip.
    static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& json, std::string_view source);

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

} // namespace engine
