/*
 * Runs a state machine over animation clips and writes the resulting pose to the transforms of the
 * model's bones. Each Advance moves the state's time, fires the clip events it passed, takes at
 * most one transition, then computes the pose, applies it and lets the IK listeners adjust it.
 * Bones are looked up on the first Advance after a controller change or Rebind, and their
 * transforms at that moment become the rest pose. Parameters, states and tracks are addressed by
 * index, so the lists built here must keep the order of the controller and its clips.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/anim/IkListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Depth-first search of the descendants (not the object itself).
Transform* FindDescendant(const Transform& root, std::string_view name) {
    // A child is tested before its own subtree, and that whole subtree before the next sibling.
    // With duplicate names, a match deep under the first child therefore wins over a direct child
    // that comes later.
    for (Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// "" is the object itself; "A/B" is a path of children; a plain name is any descendant.
Transform* FindBone(Transform& root, std::string_view name) {
    if (name.empty()) return &root;
    if (name.find('/') == std::string_view::npos) return FindDescendant(root, name);
    Transform* t = &root;
    // For "A/B" the first round finds A and leaves "B", the second finds B and leaves nothing. A
    // step that is not found makes t null, which ends the walk and is returned.
    while (t && !name.empty()) {
        size_t slash = name.find('/');
        t = t->Find(name.substr(0, slash));
        name = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
    }
    return t;
}

// Reads both kinds of a flag parameter.
bool IsFlagType(AnimatorParameterType want, AnimatorParameterType have) {
    // A request for a bool also accepts a trigger, so SetBool and GetBool work on both. A request
    // for a trigger does not accept a plain bool.
    return want == have || (want == AnimatorParameterType::Bool && have == AnimatorParameterType::Trigger);
}

} // namespace

Animator::~Animator() {
    // The world must not keep a pointer to a destroyed animator, so one that is still registered
    // takes itself off the list.
    if (world_) world_->Remove(*this);
}

void Animator::OnEnable() {
    if (AnimationWorld* world = Service<AnimationWorld>::TryGet()) world->Add(*this);
}

void Animator::OnDisable() {
    if (world_) world_->Remove(*this);
}

// --- Controller ---------------------------------------------------------------------------

void Animator::SetController(RuntimeAnimatorControllerRef controller) {
    // This has to come before bound_ is cleared, because RestoreRestPose does nothing for an
    // unbound animator.
    RestoreRestPose();
    bound_ = false;
    controller_ = std::move(controller);
    parameters_.clear();
    current_ = -1;
    if (!controller_) return;
    const AnimatorController& machine = controller_->StateMachine();
    // The values stand in the order of the controller's parameters. Conditions and speedParameter
    // index straight into this list, so the order must stay the same.
    for (const AnimatorParameter& p : machine.Parameters())
        parameters_.push_back({p.id, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    EnterState(machine.DefaultState());
}

// Drops only the bone lookup: the state, its time and the parameters carry on, and the next
// Advance binds again.
void Animator::Rebind() {
    RestoreRestPose();
    bound_ = false;
}

// Puts the bones back as they were at binding. Bind reads the rest pose from the live transforms,
// so without this step a rebind would take the animated pose of the moment for the rest pose.
void Animator::RestoreRestPose() {
    if (!bound_) return;
    for (const Bone& bone : bones_) {
        GameObject* object = bone.object.Get();
        // A bone whose object is gone since binding is skipped.
        if (!object) continue;
        Transform& t = object->GetTransform();
        t.SetLocalPosition(bone.rest.position);
        t.SetLocalRotation(bone.rest.rotation);
        t.SetLocalScale(bone.rest.scale);
    }
}

// Returns the bone's place in bones_, adding it on first use, or -1 when there is no object for
// it. Tracks of several clips that name the same bone share one entry, so its rest pose is read
// just once.
int Animator::BoneIndex(const std::string& name) {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return bones_[i].object ? static_cast<int>(i) : -1;
    Transform* t = FindBone(GetTransform(), name);
    Bone bone{name, nullptr, {}};
    if (t) {
        bone.object = &t->GetGameObject();
        bone.rest = {t->LocalPosition(), t->LocalRotation(), t->LocalScale()};
    }
    // A missing bone is stored as well, so the next clip that names it gets its -1 without another
    // search of the hierarchy.
    bones_.push_back(std::move(bone));
    return t ? static_cast<int>(bones_.size() - 1) : -1;
}

void Animator::Bind() {
    bones_.clear();
    stateTrackBones_.clear();
    const int states = static_cast<int>(controller_->StateMachine().States().size());
    for (int s = 0; s < states; ++s) {
        // A state without a clip still gets an empty list, so that the list at index s belongs to
        // state s.
        std::vector<int>& trackBones = stateTrackBones_.emplace_back();
        const AnimationClip* clip = controller_->StateClip(s);
        if (!clip) continue;
        for (const AnimationTrack& track : clip->Tracks()) {
            int index = BoneIndex(track.bone);
            if (index < 0)
                Log::Warning("anim: \"{}\" has no bone \"{}\" animated by clip \"{}\"", GetGameObject().Name(),
                             track.bone, clip->Name());
            // The -1 of a missing bone is stored too: entry k has to stay matched to track k of
            // the clip, and ComputePose skips the negative ones.
            trackBones.push_back(index);
        }
    }
    // IK bones join the same table, so even one that no clip moves is set back to its rest pose in
    // each step. Otherwise the rotation added by IK would build up from frame to frame.
    for (IkGoalState& goal : ik_) {
        goal.boneIndex = BoneIndex(goal.bone);
        goal.missingLogged = false;
    }
    // Sized only now, since both loops above can add bones. ComputePose writes by bone index and
    // does not resize.
    pose_.resize(bones_.size());
    fadeFrom_.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) pose_[i] = bones_[i].rest;
    bound_ = true;
}

// --- Parameters ---------------------------------------------------------------------------

std::string Animator::ParameterLabel(int id, std::string_view name) const {
    // The label is for log messages: the caller's name if there is one, else the controller's name
    // for the id, else the bare number, as in "#42".
    if (!name.empty()) return std::string(name);
    if (controller_) {
        const AnimatorController& machine = controller_->StateMachine();
        if (int index = machine.FindParameterById(id); index >= 0)
            return machine.Parameters()[static_cast<size_t>(index)].name;
    }
    return "#" + std::to_string(id);
}

const Animator::ParameterValue* Animator::FindParameter(int id, AnimatorParameterType type,
                                                        std::string_view name) const {
    for (const ParameterValue& p : parameters_) {
        if (p.id != id) continue;
        // The first parameter with this id decides: if its type does not fit, the search stops
        // with a warning and null. Setters then change nothing, and getters return 0 or false.
        if (IsFlagType(type, p.type)) return &p;
        Log::Warning("anim: parameter \"{}\" of \"{}\" is a {}, not a {}", ParameterLabel(id, name),
                     GetGameObject().Name(), TypeName(p.type), TypeName(type));
        return nullptr;
    }
    Log::Warning("anim: parameter \"{}\" does not exist on \"{}\"", ParameterLabel(id, name), GetGameObject().Name());
    return nullptr;
}

Animator::ParameterValue* Animator::FindParameter(int id, AnimatorParameterType type, std::string_view name) {
    // Dropping const is allowed here because this overload runs only on an animator that is not
    // const itself.
    return const_cast<ParameterValue*>(std::as_const(*this).FindParameter(id, type, name));
}

void Animator::SetFloat(std::string_view name, float value) {
    // The name is hashed to the id for the lookup and is passed along only to make a warning
    // readable.
    if (auto* p = FindParameter(StringToHash(name), AnimatorParameterType::Float, name)) p->floatValue = value;
}
void Animator::SetFloat(int id, float value) {
    if (auto* p = FindParameter(id, AnimatorParameterType::Float, {})) p->floatValue = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = FindParameter(StringToHash(name), AnimatorParameterType::Int, name)) p->intValue = value;
}
void Animator::SetInteger(int id, int value) {
    if (auto* p = FindParameter(id, AnimatorParameterType::Int, {})) p->intValue = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindParameter(StringToHash(name), AnimatorParameterType::Bool, name)) p->boolValue = value;
}
void Animator::SetBool(int id, bool value) {
    if (auto* p = FindParameter(id, AnimatorParameterType::Bool, {})) p->boolValue = value;
}
void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition that tests it is taken or ResetTrigger clears it,
    // so it can be set well before a state is able to use it.
    if (auto* p = FindParameter(StringToHash(name), AnimatorParameterType::Trigger, name)) p->boolValue = true;
}
void Animator::SetTrigger(int id) {
    if (auto* p = FindParameter(id, AnimatorParameterType::Trigger, {})) p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindParameter(StringToHash(name), AnimatorParameterType::Trigger, name)) p->boolValue = false;
}
void Animator::ResetTrigger(int id) {
    if (auto* p = FindParameter(id, AnimatorParameterType::Trigger, {})) p->boolValue = false;
}
float Animator::GetFloat(std::string_view name) const {
    const auto* p = FindParameter(StringToHash(name), AnimatorParameterType::Float, name);
    return p ? p->floatValue : 0;
}
float Animator::GetFloat(int id) const {
    const auto* p = FindParameter(id, AnimatorParameterType::Float, {});
    return p ? p->floatValue : 0;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* p = FindParameter(StringToHash(name), AnimatorParameterType::Int, name);
    return p ? p->intValue : 0;
}
int Animator::GetInteger(int id) const {
    const auto* p = FindParameter(id, AnimatorParameterType::Int, {});
    return p ? p->intValue : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* p = FindParameter(StringToHash(name), AnimatorParameterType::Bool, name);
    return p && p->boolValue;
}
bool Animator::GetBool(int id) const {
    const auto* p = FindParameter(id, AnimatorParameterType::Bool, {});
    return p && p->boolValue;
}

// --- States -------------------------------------------------------------------------------

std::string_view Animator::CurrentStateName() const {
    if (!controller_ || current_ < 0) return {};
    return controller_->StateMachine().States()[static_cast<size_t>(current_)].name;
}

const AnimationClip* Animator::CurrentClip() const {
    return controller_ && current_ >= 0 ? controller_->StateClip(current_) : nullptr;
}

float Animator::NormalizedTime() const {
    const AnimationClip* clip = CurrentClip();
    // An empty state lasts one second.
    float length = clip ? clip->Length() : 1.0f;
    // The result is not wrapped or capped: 1.25 seconds into a clip of 0.5 gives 2.5. An exit time
    // above 1 therefore means that many passes of a looping clip.
    return stateTime_ / length;
}

// Needs a controller and a current state; Advance checks both before it calls this.
float Animator::CurrentStateSpeed() const {
    const AnimatorState& state = controller_->StateMachine().States()[static_cast<size_t>(current_)];
    float speed = state.speed;
    // The parameter multiplies the state's own speed: 2 with a parameter of 0.5 plays at 1. A
    // parameter of 0 holds the state still.
    if (state.speedParameter >= 0) speed *= parameters_[static_cast<size_t>(state.speedParameter)].floatValue;
    return speed;
}

void Animator::EnterState(int state) {
    current_ = state;
    stateTime_ = 0;
    // The event window leaves out its start, so without this flag an event at time 0 would not
    // fire on the first step of the state.
    eventsFromStart_ = true;
}

// Cuts to the state without a cross-fade and without looking at conditions. Playing the state that
// is already current starts it over. An unknown name leaves everything as it was.
void Animator::Play(std::string_view stateName) {
    int state = controller_ ? controller_->StateMachine().FindState(stateName) : -1;
    if (state < 0) {
        Log::Warning("anim: \"{}\" has no state \"{}\" to play", GetGameObject().Name(), stateName);
        return;
    }
    EnterState(state);
    blendDuration_ = 0;
}

// A transition holds when its exit time has been reached and all its conditions are met; with no
// conditions the exit time alone decides. Transitions from any state ignore the exit time.
bool Animator::Holds(const AnimatorTransition& transition) const {
    if (transition.hasExitTime && transition.from != AnimatorTransition::kAnyState &&
        NormalizedTime() < transition.exitTime)
        return false;
    for (const AnimatorCondition& c : transition.conditions) {
        const ParameterValue& p = parameters_[static_cast<size_t>(c.parameter)];
        // Ints are compared as floats, so they share the threshold field with float parameters.
        // The two flag modes below read boolValue and ignore this value.
        float value = p.type == AnimatorParameterType::Int ? static_cast<float>(p.intValue) : p.floatValue;
        bool holds = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: holds = p.boolValue; break;
        case AnimatorConditionMode::IfNot: holds = !p.boolValue; break;
        case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
        case AnimatorConditionMode::Less: holds = value < c.threshold; break;
        // The comparison is exact, which suits ints; a computed float may miss its threshold by a
        // rounding error.
        case AnimatorConditionMode::Equals: holds = value == c.threshold; break;
        case AnimatorConditionMode::NotEqual: holds = value != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Transitions from any state are tried before those of the current state, and within each group
// the first that holds wins, so their order in the controller is their priority.
bool Animator::TryTransition() {
    const auto& transitions = controller_->StateMachine().Transitions();
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& t : transitions) {
        // Without the second test, an any-state transition whose condition stays true would
        // restart its target on each step.
        if (t.from != AnimatorTransition::kAnyState || (t.to == current_ && !t.canTransitionToSelf)) continue;
        if (Holds(t)) {
            chosen = &t;
            break;
        }
    }
    if (!chosen)
        for (const AnimatorTransition& t : transitions)
            if (t.from == current_ && Holds(t)) {
                chosen = &t;
                break;
            }
    if (!chosen) return false;

    for (const AnimatorCondition& c : chosen->conditions) {
        ParameterValue& p = parameters_[static_cast<size_t>(c.parameter)];
        // Only the triggers tested by the chosen transition are used up; others stay set for a
        // later step. Bools keep their value.
        if (p.type == AnimatorParameterType::Trigger) p.boolValue = false;
    }
    // The cross-fade starts from the pose of this moment (itself mid-fade, perhaps).
    ComputePose(pose_);
    // Copied before EnterState, because ComputePose reads the state and time that are about to
    // change. It goes through pose_ because ComputePose, when already mid-fade, reads fadeFrom_
    // after it has begun writing its output.
    fadeFrom_ = pose_;
    EnterState(chosen->to);
    blendElapsed_ = 0;
    blendDuration_ = chosen->duration;
    return true;
}

// --- Frame --------------------------------------------------------------------------------

void Animator::Advance(float deltaSeconds) {
    if (!controller_ || current_ < 0) return;
    // An event handler may replace the controller: keep this one alive for the step.
    const RuntimeAnimatorControllerRef playing = controller_;
    // Binding waits until the first step, so child objects added after SetController are still
    // found.
    if (!bound_) Bind();

    const float dt = deltaSeconds * speed_;
    const float before = stateTime_;
    // State time keeps growing past the clip's length; wrapping is left to ClipTime and
    // FireEvents, which need the full time to tell the passes apart.
    stateTime_ += dt * CurrentStateSpeed();
    // The fade follows the animator's speed but not the state's, so a slow state does not stretch
    // its own fade-in.
    if (blendDuration_ > 0) blendElapsed_ += dt;
    if (const AnimationClip* clip = CurrentClip()) FireEvents(*clip, before, stateTime_, eventsFromStart_);
    eventsFromStart_ = false;
    // An event handler can swap the controller or disable the object. The step ends there, since
    // the bone and state indexes may no longer belong to what is playing.
    if (controller_ != playing || !IsActiveAndEnabled()) return;

    if (TryTransition()) {
        // The window from 0 to 0 with its start included sends just the events at time 0 of the
        // state entered. Clearing the flag afterwards keeps the next step from sending them again.
        if (const AnimationClip* clip = CurrentClip()) FireEvents(*clip, 0, 0, true);
        eventsFromStart_ = false;
        if (controller_ != playing || !IsActiveAndEnabled()) return;
    }
    // The order matters: IK turns bones from their animated rotation, and applying the pose after
    // it would overwrite the result.
    ComputePose(pose_);
    ApplyPose();
    RunIkPass();
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    const auto& events = clip.Events();
    // When time runs backwards, under a negative speed, no events fire.
    if (events.empty() || to < from) return;
    // The window excludes its start and includes its end, so an event exactly on the border of two
    // steps fires once: at 0.45 it belongs to the step from 0.40 to 0.45, not to the one from 0.45
    // to 0.50.
    auto due = [&](float t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    auto send = [&](const std::string& name) {
        GameObject& object = GetGameObject();
        // Walked by index with the size read anew, because a handler may add or remove components
        // and invalidate an iterator.
        for (size_t i = 0; i < object.Components().size(); ++i) {
            Component* c = object.Components()[i].get();
            auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
            if (!receiver || !c->Enabled()) continue;
            // An exception from one receiver is logged, and the remaining receivers still get the
            // event.
            try {
                receiver->OnAnimationEvent(name);
            } catch (const std::exception& e) {
                Log::Error("anim: event \"{}\" on \"{}\" failed: {}", name, object.Name(), e.what());
            }
        }
    };
    if (!clip.IsLooping()) {
        for (const AnimationEvent& e : events)
            if (due(e.time)) send(e.name);
        return;
    }
    // Each pass of a looping clip passes every event once: walk the passes the window covers.
    const float length = clip.Length();
    // With length 0.5 and a step from 0.9 to 1.1, the walk covers passes 1 and 2: an event at 0.45
    // fires at 0.95, then one at 0 fires at 1.0. A long step can thus fire the same event several
    // times.
    for (float pass = std::floor(from / length); pass * length <= to; pass += 1)
        for (const AnimationEvent& e : events)
            if (due(pass * length + e.time)) send(e.name);
}

void Animator::ComputePose(std::vector<LocalPose>& out) const {
    // Starting from rest gives missing channels their rest value and brings back bones that only
    // an earlier state moved.
    for (size_t i = 0; i < bones_.size(); ++i) out[i] = bones_[i].rest;
    if (const AnimationClip* clip = CurrentClip()) {
        const float t = clip->ClipTime(stateTime_);
        const std::vector<int>& trackBones = stateTrackBones_[static_cast<size_t>(current_)];
        for (size_t k = 0; k < clip->Tracks().size(); ++k) {
            if (trackBones[k] < 0) continue;
            const AnimationTrack& track = clip->Tracks()[k];
            LocalPose& pose = out[static_cast<size_t>(trackBones[k])];
            if (!track.position.empty()) pose.position = AnimationClip::Sample(track.position, t);
            // Interpolation is done on the angles in degrees, before the conversion. Keys of 0 and
            // 360 therefore give a full turn, which a blend between the two quaternions would
            // lose.
            if (!track.rotation.empty()) pose.rotation = Quaternion::Euler(AnimationClip::Sample(track.rotation, t));
            if (!track.scale.empty()) pose.scale = AnimationClip::Sample(track.scale, t);
        }
    }
    if (!IsInTransition()) return;
    // At 0.05 seconds into a fade of 0.2, w is 0.25: a quarter of the new state over three
    // quarters of the stored pose. That pose stands still during the fade, while the new state
    // keeps playing.
    const float w = blendElapsed_ / blendDuration_;
    for (size_t i = 0; i < bones_.size(); ++i) {
        out[i].position = Vector3::Lerp(fadeFrom_[i].position, out[i].position, w);
        out[i].rotation = Quaternion::Slerp(fadeFrom_[i].rotation, out[i].rotation, w);
        out[i].scale = Vector3::Lerp(fadeFrom_[i].scale, out[i].scale, w);
    }
}

void Animator::ApplyPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        GameObject* object = bones_[i].object.Get();
        // Bones that were not found, or whose object has since been destroyed, are passed over.
        if (!object) continue;
        Transform& t = object->GetTransform();
        t.SetLocalPosition(pose_[i].position);
        t.SetLocalRotation(pose_[i].rotation);
        t.SetLocalScale(pose_[i].scale);
    }
}

void Animator::SetIkBone(IkGoal goal, std::string boneName) {
    ik_[Slot(goal)].bone = std::move(boneName);
    // The new name has no index yet; the rebind makes the next Advance look it up along with the
    // other bones.
    Rebind();
}

void Animator::SetIKRotation(IkGoal goal, Quaternion worldRotation) { ik_[Slot(goal)].rotation = worldRotation; }

// The weight counts for one IK pass only, because RunIkPass resets it first. A listener has to set
// it again in each OnAnimatorIK call.
void Animator::SetIKRotationWeight(IkGoal goal, float weight) {
    ik_[Slot(goal)].weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::RunIkPass() {
    // A goal that no listener asks for in this pass must have no effect, so last frame's weights
    // are cleared before the listeners run.
    for (IkGoalState& goal : ik_) goal.weight = 0;
    GameObject& object = GetGameObject();
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component* c = object.Components()[i].get();
        auto* listener = dynamic_cast<IkListener*>(c);
        if (!listener || !c->Enabled()) continue;
        try {
            listener->OnAnimatorIK(*this);
        } catch (const std::exception& e) {
            Log::Error("anim: IK pass on \"{}\" failed: {}", object.Name(), e.what());
        }
    }
    for (IkGoalState& goal : ik_) {
        if (goal.weight <= 0) continue;
        if (goal.boneIndex < 0) {
            // One warning per binding is enough; Bind clears the flag, so a newly named bone that
            // is missing is reported again.
            if (!goal.missingLogged)
                Log::Warning("anim: \"{}\" has no hand bone \"{}\" for its IK goal", object.Name(), goal.bone);
            goal.missingLogged = true;
            continue;
        }
        GameObject* hand = bones_[static_cast<size_t>(goal.boneIndex)].object.Get();
        if (!hand) continue;
        Transform& t = hand->GetTransform();
        // Turns the hand from its animated world rotation toward the goal: a weight of 1 reaches
        // it, 0.5 goes half way. The parents already have this frame's pose, so the world rotation
        // read here is current.
        t.SetRotation(Quaternion::Slerp(t.Rotation(), goal.rotation, goal.weight));
    }
}

} // namespace engine
