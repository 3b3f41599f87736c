/*
 * Reads a skeleton from JSON into a list of bones and a list of animations that refer to bones by
 * index. FromJson reads the bones first, because ReadAnimation resolves its bone names through
 * FindBone. The readers enforce what playback relies on: parents stand before their children, bone
 * names are unique, and keys are sorted by time. Any violation throws, and FromJson logs the
 * reason and returns null, so no half-read skeleton gets out.
 */
#include "engine/anim/SkeletonData.h"

#include "engine/anim/AnimJson.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// A linear search over the bones read so far. ReadBones depends on that to detect both repeated
// names and parents that come too late.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the animation list, so it is valid only while this skeleton data lives.
const SkeletonAnimation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const SkeletonAnimation& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

void SkeletonData::ReadBones(const nlohmann::json& bones) {
    if (!bones.is_array() || bones.empty()) throw animjson::AnimDataError("a skeleton needs \"bones\"");
    for (const auto& b : bones) {
        SkeletonBone bone;
        bone.name = animjson::ReadName(b, "name", "a bone");
        if (FindBone(bone.name) >= 0) throw animjson::AnimDataError("bone \"" + bone.name + "\" is declared twice");
        if (auto parent = b.find("parent"); parent != b.end()) {
            // The bone itself is not in the list yet, so naming itself or a later bone as parent
            // fails. Each parent index is therefore lower than the child's, which lets the pose be
            // computed in one forward pass.
            bone.parent = FindBone(parent->get<std::string>());
            if (bone.parent < 0)
                throw animjson::AnimDataError("bone \"" + bone.name + "\" comes before its parent \"" +
                                              parent->get<std::string>() + "\"");
        }
        // Missing values take the defaults given here, while a value of the wrong type throws.
        // Scale defaults to 1, since 0 would collapse the bone and its children.
        bone.length = b.value("length", 0.0f);
        bone.x = b.value("x", 0.0f);
        bone.y = b.value("y", 0.0f);
        bone.rotation = b.value("rotation", 0.0f);
        bone.scaleX = b.value("scaleX", 1.0f);
        bone.scaleY = b.value("scaleY", 1.0f);
        bone.image = b.value("image", std::string{});
        // Fewer than two numbers makes at throw, which rejects the whole skeleton.
        if (auto size = b.find("imageSize"); size != b.end())
            bone.imageSize = {size->at(0).get<float>(), size->at(1).get<float>()};
        bones_.push_back(std::move(bone));
    }
}

void SkeletonData::ReadAnimation(const std::string& name, const nlohmann::json& animation) {
    SkeletonAnimation result;
    result.name = name;
    float lastKey = 0;
    if (auto bones = animation.find("bones"); bones != animation.end()) {
        for (const auto& [boneName, channels] : bones->items()) {
            SkeletonTimeline timeline;
            timeline.bone = FindBone(boneName);
            if (timeline.bone < 0)
                throw animjson::AnimDataError("animation \"" + name + "\" keys an unknown bone \"" + boneName + "\"");
            // Each key must have a time, but a missing angle or offset counts as 0, which means
            // the setup pose.
            if (auto rotate = channels.find("rotate"); rotate != channels.end())
                for (const auto& k : *rotate)
                    timeline.rotate.push_back({k.at("time").get<float>(), k.value("angle", 0.0f)});
            if (auto translate = channels.find("translate"); translate != channels.end())
                for (const auto& k : *translate)
                    timeline.translate.push_back({k.at("time").get<float>(), {k.value("x", 0.0f), k.value("y", 0.0f)}});
            auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
            // Sampling searches the keys by time and needs them in order. The stable sort keeps
            // keys with equal times in file order, so a sudden jump can be written as two keys at
            // one time.
            std::stable_sort(timeline.rotate.begin(), timeline.rotate.end(), byTime);
            std::stable_sort(timeline.translate.begin(), timeline.translate.end(), byTime);
            if (!timeline.rotate.empty()) lastKey = std::max(lastKey, timeline.rotate.back().time);
            if (!timeline.translate.empty()) lastKey = std::max(lastKey, timeline.translate.back().time);
            result.timelines.push_back(std::move(timeline));
        }
    }
    // Without an explicit duration the animation ends at its latest key over all bones: last keys
    // at 0.5 and 1.25 give 1.25, and no keys give 0. An explicit value may be shorter or longer
    // than that.
    result.duration = animation.value("duration", lastKey);
    if (result.duration < 0) throw animjson::AnimDataError("animation \"" + name + "\" has a negative duration");
    animations_.push_back(std::move(result));
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const nlohmann::json& json, std::string_view source) {
    try {
        if (!json.is_object()) throw animjson::AnimDataError("a skeleton must be a JSON object");
        auto data = std::make_shared<SkeletonData>();
        data->name_ = animjson::ReadName(json, "name", "a skeleton");
        data->ReadBones(json.at("bones"));
        if (auto animations = json.find("animations"); animations != json.end()) {
            if (!animations->is_object()) throw animjson::AnimDataError("\"animations\" must map names to animations");
            for (const auto& [name, animation] : animations->items()) data->ReadAnimation(name, animation);
        }
        return data;
    } catch (const std::exception& e) {
        // Catches the JSON library's exceptions as well as the reader's own, and the partly filled
        // object is released on the way out.
        Log::Error("skeletal: cannot read a skeleton from {}: {}", source, e.what());
        return nullptr;
    }
}

} // namespace engine
