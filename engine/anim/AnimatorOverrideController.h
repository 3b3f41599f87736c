#pragma once
// An override set: a base controller's state machine played with some of its clips replaced,
// so one shared opponent state machine plays each song's own poses. Every state of the base
// whose clip name is overridden plays the replacement instead; the others play the base's
// clips. Immutable once loaded. Main thread only.
//
// JSON (written by the content packer into a song's archive as "<remotePath>.overrideController"):
//   {
//     "name": "song-12",
//     "controller": "Animators/Opponent",
//     "overrides": {"Opponent_Left": "song12_Left", "Opponent_Idle": "song12_Idle"},
//     "clips": [ ...the replacement clips, as in AnimationClip.h... ]
//   }
// "controller" names the base controller (found through the resolver given to FromJson) or is
// a controller object written inline. Replacement clips are found in "clips" first, then through
// the clip resolver. An override whose original no state plays is logged as a warning and
// kept; a replacement that cannot be found is logged and the base clip stays.

#include "engine/anim/AnimatorController.h"
#include "engine/anim/RuntimeAnimatorController.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    using ControllerResolver = std::function<AnimatorControllerRef(std::string_view name)>;

    AnimatorOverrideController(std::string name, AnimatorControllerRef base);

    const std::string& Name() const override { return name_; }
    const AnimatorController& StateMachine() const override { return *base_; }
    const AnimationClip* StateClip(int state) const override;

    const AnimatorControllerRef& Base() const { return base_; }
    // Every state of the base that plays a clip named `originalClip` plays `replacement`
    // instead. False when no state plays that clip.
    bool SetOverride(std::string_view originalClip, AnimationClipRef replacement);

    // Null (with the reason logged as "anim: ...", naming `source`) when the JSON is not an
    // override set or its base controller cannot be found.
    static std::shared_ptr<const AnimatorOverrideController>
    FromJson(const nlohmann::json& json, std::string_view source, const ControllerResolver& resolveController,
             const AnimatorController::ClipResolver& resolveClip = nullptr);

private:
    std::string name_;
    AnimatorControllerRef base_;
    std::vector<AnimationClipRef> stateClips_; // per base state
};

using AnimatorOverrideControllerRef = std::shared_ptr<const AnimatorOverrideController>;

} // namespace engine
