#pragma once
// An animation state machine as data: named parameters, states that each play a clip at a
// speed, transitions between states (or from any state) with conditions on the parameters, an
// optional exit time and a cross-fade, and the state it starts in. Animators play it
// (Animator.h says how a frame evaluates it). Immutable once loaded. Main thread only.
//
// JSON (content files; clips are named and found in "clips" first, then through the resolver
// given to FromJson):
//   {
//     "name": "Hero",
//     "parameters": [{"name": "Run", "type": "bool", "default": false},
//                    {"name": "Attack", "type": "trigger"},
//                    {"name": "Combo", "type": "float"}, {"name": "Level", "type": "int", "default": 1}],
//     "states": [{"name": "Idle", "clip": "Idle"},
//                {"name": "Run", "clip": "Run", "speed": 1.2, "speedParameter": "Speed"}],
//     "defaultState": "Idle",
//     "transitions": [
//       {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": "if"}], "duration": 0.1},
//       {"from": "Attack0", "to": "Run", "exitTime": 1.0},
//       {"from": "AnyState", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "if"}],
//        "canTransitionToSelf": false}
//     ],
//     "clips": [ ...clip objects as in AnimationClip.h... ]
//   }
// Parameter types: "float", "int", "bool", "trigger". Condition modes: "if" and "ifNot" (bool
// or trigger), "greater", "less", "equals", "notEqual" (float or int, against "threshold").
// "exitTime" is in state passes (normalized time: 1 = the end of the clip's first pass);
// "duration" is the cross-fade in seconds (default 0); "canTransitionToSelf" (default true)
// only matters for transitions from "AnyState". A state without "clip" is empty (1 s long).
// "defaultState" defaults to the first state.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/RuntimeAnimatorController.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorControllerReader;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int id = 0; // Animator::StringToHash(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0; // index into Parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;                      // state index, or kAnyState
    int to = 0;                                // state index
    std::vector<AnimatorCondition> conditions; // all must hold
    bool hasExitTime = false;
    float exitTime = 1; // normalized time of the source state
    float duration = 0; // cross-fade, seconds
    bool canTransitionToSelf = true;
};

struct AnimatorState {
    std::string name;
    int id = 0; // Animator::StringToHash(name)
    std::string clipName;
    AnimationClipRef clip; // null: an empty state
    float speed = 1;
    int speedParameter = -1; // index of a float parameter multiplying the speed, or -1
};

class AnimatorController final : public RuntimeAnimatorController {
public:
    // Finds a clip by name for a loader (null when there is none).
    using ClipResolver = std::function<AnimationClipRef(std::string_view name)>;

    const std::string& Name() const override { return name_; }
    const AnimatorController& StateMachine() const override { return *this; }
    const AnimationClip* StateClip(int state) const override;

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    int DefaultState() const { return defaultState_; }

    int FindState(std::string_view name) const;     // index or -1
    int FindParameter(std::string_view name) const; // index or -1
    int FindParameterById(int id) const;            // index or -1

    // Null (with the reason logged as "anim: ...", naming `source`) when the JSON is not a
    // usable controller; a clip that cannot be found leaves its state empty and is logged.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json, std::string_view source,
                                                              const ClipResolver& resolveClip = nullptr);

private:
    friend class AnimatorControllerReader;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

} // namespace engine
