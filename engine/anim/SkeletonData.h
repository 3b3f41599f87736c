#pragma once
// A 2D skeleton for the skeletal opponent: bones in a tree (parents listed before their
// children) with a length and a setup pose, and named animations that key bone rotations and
// translations relative to the setup pose. Units: skeleton units (the object's local x/y
// plane, y up; the SkeletalPlayer's object places and scales it in the world), degrees
// counter-clockwise, seconds. Immutable once loaded, shared by players. Main thread only.
//
// JSON (content files and asset archives):
//   {
//     "name": "dancer",
//     "bones": [
//       {"name": "root"},
//       {"name": "body", "parent": "root", "length": 1.2, "x": 0, "y": 0.5, "rotation": 90,
//        "scaleX": 1, "scaleY": 1, "image": "Skeletal/dancer/body.svg", "imageSize": [0.6, 1.4]}
//     ],
//     "animations": {
//       "idle": {"duration": 1.0, "bones": {
//         "body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10}],
//                  "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 0.1}]}}}
//     }
//   }
// Every bone member but "name" is optional ("image" is what the renderer draws along the bone,
// imageSize in skeleton units). An animation's "duration" defaults to its last key's time.
// Rotations between keys turn the shorter way; keys may come in any order.

#include "engine/core/Vector2.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SkeletonBone {
    std::string name;
    int parent = -1;  // index of the parent bone, -1 for a root
    float length = 0; // along the bone's local x
    float x = 0;      // setup position in the parent's space
    float y = 0;
    float rotation = 0; // setup rotation, degrees
    float scaleX = 1;
    float scaleY = 1;
    std::string image; // resource drawn along the bone, or empty
    Vector2 imageSize; // skeleton units
};

struct SkeletonRotateKey {
    float time = 0;  // seconds
    float angle = 0; // degrees added to the setup rotation
};

struct SkeletonTranslateKey {
    float time = 0; // seconds
    Vector2 offset; // added to the setup position
};

struct SkeletonTimeline {
    int bone = 0;
    std::vector<SkeletonRotateKey> rotate;       // sorted by time
    std::vector<SkeletonTranslateKey> translate; // sorted by time
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0; // seconds
    std::vector<SkeletonTimeline> timelines;
};

class SkeletonData {
public:
    const std::string& Name() const { return name_; }
    const std::vector<SkeletonBone>& Bones() const { return bones_; }
    const std::vector<SkeletonAnimation>& Animations() const { return animations_; }

    int FindBone(std::string_view name) const; // index or -1
    const SkeletonAnimation* FindAnimation(std::string_view name) const;

    // Null (with the reason logged as "skeletal: ...", naming `source`) when the JSON is not a
    // usable skeleton.
    static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::json& json, std::string_view source);

private:
    void ReadBones(const nlohmann::json& bones);
    void ReadAnimation(const std::string& name, const nlohmann::json& animation);

    std::string name_;
    std::vector<SkeletonBone> bones_;
    std::vector<SkeletonAnimation> animations_;
};

using SkeletonDataRef = std::shared_ptr<const SkeletonData>;

} // namespace engine
