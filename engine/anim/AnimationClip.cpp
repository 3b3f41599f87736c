/*
 * Builds clips from JSON and answers what a channel's value is at a given moment. FromJson creates
 * the clip with its length and loop flag first, then feeds tracks and events through AddTrack and
 * AddEvent, which put them in time order. Sample relies on that order for its binary search.
 * ClipTime turns running time into the clip time that Sample expects.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimJson.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

void AnimationClip::AddTrack(AnimationTrack track) {
    auto byTime = [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; };
    // The sort is stable, so keys with the same time stay in the order they were given.
    std::stable_sort(track.position.begin(), track.position.end(), byTime);
    std::stable_sort(track.rotation.begin(), track.rotation.end(), byTime);
    std::stable_sort(track.scale.begin(), track.scale.end(), byTime);
    tracks_.push_back(std::move(track));
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // The end of a looping clip is the start of its next pass: one event, not two.
    if (loop_ && event.time >= length_) event.time = 0;
    // An event past the end of a clip that does not loop moves to the end, so it still fires: 0.7
    // in a clip of 0.5 becomes 0.5.
    event.time = std::clamp(event.time, 0.0f, length_);
    // upper_bound places the event after those with the same time, so equal events fire in the
    // order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

float AnimationClip::ClipTime(float seconds) const {
    if (length_ <= 0) return 0;
    if (!loop_) return std::clamp(seconds, 0.0f, length_);
    // fmod keeps the sign of its input, so a negative time needs one length added: with length
    // 0.5, 1.2 gives 0.2, and -0.2 gives 0.3.
    float t = std::fmod(seconds, length_);
    return t < 0 ? t + length_ : t;
}

Vector3 AnimationClip::Sample(const std::vector<AnimationKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two returns above leave t strictly between the first and last key, so next is neither
    // the first key nor the end, and the key before it exists.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float span = b.time - a.time;
    // With keys of 0 at time 0 and -90 at time 0.25, t = 0.1 is 0.4 of the way and gives -36.
    return span > 0 ? Vector3::Lerp(a.value, b.value, (t - a.time) / span) : b.value;
}

namespace {

std::vector<AnimationKey> ReadKeys(const nlohmann::json& track, const char* channel) {
    std::vector<AnimationKey> keys;
    auto it = track.find(channel);
    // An absent channel gives an empty list, which the animator takes as leaving the rest value
    // alone. Sample must not be called with it.
    if (it == track.end()) return keys;
    if (!it->is_array()) throw animjson::AnimDataError(std::string("\"") + channel + "\" must be a list of keys");
    for (const auto& key : *it)
        keys.push_back({key.at("time").get<float>(), animjson::ReadVector3(key.at("value"), channel)});
    return keys;
}

} // namespace

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string_view source) {
    try {
        if (!json.is_object()) throw animjson::AnimDataError("a clip must be a JSON object");
        std::string name = animjson::ReadName(json, "name", "a clip");
        float length = json.at("length").get<float>();
        // Written as a negated test so that NaN is turned away too.
        if (!(length > 0)) throw animjson::AnimDataError("clip \"" + name + "\": length must be above 0");
        auto clip = std::make_shared<AnimationClip>(name, length, json.value("loop", false));
        if (auto tracks = json.find("tracks"); tracks != json.end()) {
            if (!tracks->is_object()) throw animjson::AnimDataError("\"tracks\" must map bone names to channels");
            for (const auto& [bone, channels] : tracks->items()) {
                AnimationTrack track{bone, ReadKeys(channels, "position"), ReadKeys(channels, "rotation"),
                                     ReadKeys(channels, "scale")};
                clip->AddTrack(std::move(track));
            }
        }
        if (auto events = json.find("events"); events != json.end())
            for (const auto& event : *events)
                clip->AddEvent({event.at("time").get<float>(), animjson::ReadName(event, "name", "an event")});
        return clip;
    } catch (const std::exception& e) {
        Log::Error("anim: cannot read a clip from {}: {}", source, e.what());
        return nullptr;
    }
}

} // namespace engine
