#pragma once
// Plays a RuntimeAnimatorController (a state machine and its clips) on the model under its
// object: each bone named by a clip track is the descendant object of that name ("Arm/Hand"
// names a path of children; "" names the animator's own object). Stepped once per frame in
// the animation phase (after Update, on game time: a time scale of 0 freezes it) by the
// AnimationWorld, while enabled on an active object.
//
// A step of dt game seconds:
//  1. the current state's time moves by dt × Speed() × the state's speed (× its speed
//     parameter); events of its clip whose time was passed are sent to the object's
//     AnimationEventReceivers (once per pass; a looping clip passes them on every loop);
//  2. transitions: first those from any state, then those from the current state, in the
//     order written; the first whose conditions all hold (and whose exit time, if it has one,
//     was reached) is taken: the triggers its conditions read are consumed, the new state
//     starts at time 0 (its events at 0 fire) and the pose cross-fades from the pose of the
//     moment over the transition's duration. At most one transition per step. A trigger that
//     no transition reads stays set until one does (or ResetTrigger);
//  3. the pose: every bound bone takes its rest pose (its local values when the animator bound
//     it), then the channels the clip animates; during a cross-fade, the blend from the
//     earlier pose;
//  4. the IK pass: IkListeners on the object set hand goals; each hand bone's world rotation
//     turns towards its goal by the goal's weight (0: the animated rotation, 1: the goal).
//
// Parameters are declared by the controller; setting one by name or by its identifier
// (StringToHash(name), compute it once) reaches the same value. An unknown parameter or a
// value of the wrong kind is logged as a warning and changes nothing. Changing the controller
// puts the bones back to rest, resets the parameters to their defaults and starts the default
// state. Main thread only.

#include "engine/anim/AnimatorController.h"
#include "engine/anim/NameHash.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationWorld;

enum class IkGoal { LeftHand, RightHand };

class Animator final : public Component {
public:
    static constexpr int StringToHash(std::string_view name) { return NameHash(name); }

    ~Animator() override;

    void SetController(RuntimeAnimatorControllerRef controller);
    const RuntimeAnimatorControllerRef& Controller() const { return controller_; }

    // --- Parameters ---------------------------------------------------------------------
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    // Unknown parameters read as 0 / false (logged). GetBool also reads triggers.
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;

    // --- States -------------------------------------------------------------------------
    // "" without a controller.
    std::string_view CurrentStateName() const;
    // Seconds of clip time since the state was entered (not wrapped).
    float StateTime() const { return stateTime_; }
    // Passes of the state's clip since it was entered: 0.5 halfway through the first.
    float NormalizedTime() const;
    bool IsInTransition() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }
    // Starts a state at once, without a cross-fade; an unknown name is logged.
    void Play(std::string_view stateName);

    // Multiplies the time of every state.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // --- Hand IK (goals are set by IkListeners during the IK pass) ------------------------
    // The bone each hand goal turns; "LeftHand" and "RightHand" unless told otherwise.
    void SetIkBone(IkGoal goal, std::string boneName);
    void SetIKRotation(IkGoal goal, Quaternion worldRotation);
    void SetIKRotationWeight(IkGoal goal, float weight); // clamped to 0..1
    float GetIKRotationWeight(IkGoal goal) const { return ik_[Slot(goal)].weight; }

    // --- Frame ----------------------------------------------------------------------------
    // One step of deltaSeconds of game time (the AnimationWorld calls it; tests may too).
    void Advance(float deltaSeconds);
    // Finds the bones again (after the model's children changed).
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationWorld;

    struct ParameterValue {
        int id;
        AnimatorParameterType type;
        float floatValue;
        int intValue;
        bool boolValue; // bools and triggers
    };
    struct LocalPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    struct Bone {
        std::string name;
        Handle<GameObject> object;
        LocalPose rest;
    };
    struct IkGoalState {
        std::string bone;
        int boneIndex = -1;
        Quaternion rotation;
        float weight = 0;
        bool missingLogged = false;
    };

    static size_t Slot(IkGoal goal) { return goal == IkGoal::LeftHand ? 0 : 1; }

    ParameterValue* FindParameter(int id, AnimatorParameterType type, std::string_view name);
    const ParameterValue* FindParameter(int id, AnimatorParameterType type, std::string_view name) const;
    std::string ParameterLabel(int id, std::string_view name) const;

    void Bind();
    void RestoreRestPose();
    int BoneIndex(const std::string& name);
    void EnterState(int state);
    const AnimationClip* CurrentClip() const;
    float CurrentStateSpeed() const;
    bool TryTransition();
    bool Holds(const AnimatorTransition& transition) const;
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    void ComputePose(std::vector<LocalPose>& out) const;
    void ApplyPose();
    void RunIkPass();

    RuntimeAnimatorControllerRef controller_;
    std::vector<ParameterValue> parameters_;
    std::vector<Bone> bones_;
    std::vector<std::vector<int>> stateTrackBones_; // per state: bone index of each clip track, or -1
    std::vector<LocalPose> pose_;
    std::vector<LocalPose> fadeFrom_; // the pose a cross-fade starts from
    std::array<IkGoalState, 2> ik_{IkGoalState{"LeftHand", -1, {}, 0, false},
                                   IkGoalState{"RightHand", -1, {}, 0, false}};
    bool bound_ = false;
    int current_ = -1;
    float stateTime_ = 0;
    bool eventsFromStart_ = false; // the state was just entered: events at time 0 are due
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    float speed_ = 1;
    AnimationWorld* world_ = nullptr; // the world this animator is listed in, while enabled
};

} // namespace engine
