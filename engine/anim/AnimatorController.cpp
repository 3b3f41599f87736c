/*
 * Builds an immutable animator controller from JSON and answers lookups on it by index, name or
 * hashed id. FromJson hands an empty controller to a reader, which fills it part by part and turns
 * the names in the data into indices into the parameter and state lists. The lookups serve the
 * reader too, so each name can only refer to something already read. Data that breaks a rule
 * throws, and FromJson turns a std::exception into a log entry and a null result, so a half-filled
 * controller is not handed out.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/NameHash.h"
#include "engine/core/Log.h"

#include <map>
#include <optional>

namespace engine {

// Null has two meanings here: the index is outside the list (-1 included), or the state exists but
// has no clip.
const AnimationClip* AnimatorController::StateClip(int state) const {
    if (state < 0 || state >= static_cast<int>(states_.size())) return nullptr;
    return states_[static_cast<size_t>(state)].clip.get();
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Goes through the hash, so a name and its precomputed id reach the same entry.
int AnimatorController::FindParameter(std::string_view name) const { return FindParameterById(NameHash(name)); }

// Returns a position in parameters_, not an id; -1 if there is none.
int AnimatorController::FindParameterById(int id) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].id == id) return static_cast<int>(i);
    return -1;
}

namespace {

using animjson::AnimDataError;

AnimatorParameterType ParseParameterType(const std::string& text) {
    if (text == "float") return AnimatorParameterType::Float;
    if (text == "int") return AnimatorParameterType::Int;
    if (text == "bool") return AnimatorParameterType::Bool;
    if (text == "trigger") return AnimatorParameterType::Trigger;
    throw AnimDataError("unknown parameter type \"" + text + "\"");
}

AnimatorConditionMode ParseConditionMode(const std::string& text) {
    if (text == "if") return AnimatorConditionMode::If;
    if (text == "ifNot") return AnimatorConditionMode::IfNot;
    if (text == "greater") return AnimatorConditionMode::Greater;
    if (text == "less") return AnimatorConditionMode::Less;
    if (text == "equals") return AnimatorConditionMode::Equals;
    if (text == "notEqual") return AnimatorConditionMode::NotEqual;
    throw AnimDataError("unknown condition mode \"" + text + "\"");
}

// Triggers count as flags along with bools: both are tested for set or not set, without a
// threshold.
bool IsFlag(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

bool IsFlagMode(AnimatorConditionMode mode) {
    return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
}

} // namespace

// Reads the controller's parts in dependency order: parameters, clips, states, transitions.
class AnimatorControllerReader {
public:
    // Keeps references and a view, not copies, so all three arguments must outlive the reader.
    AnimatorControllerReader(AnimatorController& controller, std::string_view source,
                             const AnimatorController::ClipResolver& resolve)
        : c_(controller), source_(source), resolve_(resolve) {}

    void Read(const nlohmann::json& json) {
        if (!json.is_object()) throw AnimDataError("a controller must be a JSON object");
        // Read first because later error messages quote the name.
        c_.name_ = animjson::ReadName(json, "name", "a controller");
        if (auto it = json.find("parameters"); it != json.end())
            for (const auto& p : *it) ReadParameter(p);
        // A clip that comes back null is skipped and reading goes on. Of two clips with the same
        // name, the later one replaces the earlier.
        if (auto it = json.find("clips"); it != json.end())
            for (const auto& clipJson : *it)
                if (AnimationClipRef clip = AnimationClip::FromJson(clipJson, source_))
                    inlineClips_[clip->Name()] = clip;
        auto states = json.find("states");
        // Requiring at least one state makes index 0 a valid default below.
        if (states == json.end() || !states->is_array() || states->empty())
            throw AnimDataError("controller \"" + c_.name_ + "\" has no states");
        for (const auto& s : *states) ReadState(s);
        c_.defaultState_ = 0;
        if (auto it = json.find("defaultState"); it != json.end())
            c_.defaultState_ = StateIndex(it->get<std::string>());
        if (auto it = json.find("transitions"); it != json.end())
            for (const auto& t : *it) ReadTransition(t);
    }

private:
    void ReadParameter(const nlohmann::json& p) {
        AnimatorParameter param;
        param.name = animjson::ReadName(p, "name", "a parameter");
        param.id = NameHash(param.name);
        param.type = ParseParameterType(p.at("type").get<std::string>());
        // Compares ids, not names, so two different names with the same hash are refused as well;
        // otherwise a lookup by id would only ever find the first.
        if (c_.FindParameterById(param.id) >= 0)
            throw AnimDataError("parameter \"" + param.name + "\" is declared twice");
        // A default given for a trigger is ignored.
        if (auto d = p.find("default"); d != p.end()) {
            if (param.type == AnimatorParameterType::Float) param.defaultFloat = d->get<float>();
            if (param.type == AnimatorParameterType::Int) param.defaultInt = d->get<int>();
            if (param.type == AnimatorParameterType::Bool) param.defaultBool = d->get<bool>();
        }
        c_.parameters_.push_back(std::move(param));
    }

    void ReadState(const nlohmann::json& s) {
        AnimatorState state;
        state.name = animjson::ReadName(s, "name", "a state");
        state.id = NameHash(state.name);
        if (c_.FindState(state.name) >= 0) throw AnimDataError("state \"" + state.name + "\" is declared twice");
        state.speed = s.value("speed", 1.0f);
        if (auto clip = s.find("clip"); clip != s.end()) {
            state.clipName = clip->get<std::string>();
            state.clip = FindClip(state.clipName);
            // A missing clip is logged but not fatal: the state stays, with a null clip, so
            // transitions to it still resolve.
            if (!state.clip)
                Log::Error("anim: controller \"{}\" in {}: no clip \"{}\" for state \"{}\"", c_.name_, source_,
                           state.clipName, state.name);
        }
        if (auto sp = s.find("speedParameter"); sp != s.end()) {
            state.speedParameter = ParameterIndex(sp->get<std::string>());
            if (c_.parameters_[static_cast<size_t>(state.speedParameter)].type != AnimatorParameterType::Float)
                throw AnimDataError("speed parameter of state \"" + state.name + "\" must be a float");
        }
        c_.states_.push_back(std::move(state));
    }

    void ReadTransition(const nlohmann::json& t) {
        AnimatorTransition transition;
        std::string from = t.at("from").get<std::string>();
        // "AnyState" is matched before the state names, so as a source it always means the special
        // value.
        transition.from = from == "AnyState" ? AnimatorTransition::kAnyState : StateIndex(from);
        transition.to = StateIndex(t.at("to").get<std::string>());
        // The separate flag tells an exit time of 0 from no exit time at all.
        if (auto exit = t.find("exitTime"); exit != t.end()) {
            transition.hasExitTime = true;
            transition.exitTime = exit->get<float>();
        }
        // A negative duration becomes 0: -0.5 is stored as 0.
        transition.duration = std::max(0.0f, t.value("duration", 0.0f));
        transition.canTransitionToSelf = t.value("canTransitionToSelf", true);
        if (auto conditions = t.find("conditions"); conditions != t.end())
            for (const auto& cond : *conditions) transition.conditions.push_back(ReadCondition(cond));
        // Without conditions, a transition needs both an exit time and a named source state. From
        // "Idle" with exitTime 1 it passes; from "AnyState" with the same exit time it is refused.
        if (transition.conditions.empty() &&
            (!transition.hasExitTime || transition.from == AnimatorTransition::kAnyState))
            throw AnimDataError("transition from \"" + from + "\" would fire every frame: give it conditions" +
                                (transition.from == AnimatorTransition::kAnyState ? "" : " or an exit time"));
        c_.transitions_.push_back(std::move(transition));
    }

    AnimatorCondition ReadCondition(const nlohmann::json& cond) {
        AnimatorCondition condition;
        std::string name = cond.at("parameter").get<std::string>();
        condition.parameter = ParameterIndex(name);
        condition.mode = ParseConditionMode(cond.at("mode").get<std::string>());
        condition.threshold = cond.value("threshold", 0.0f);
        // Flags take only "if" and "ifNot", numbers only the comparisons. "greater" on a bool
        // gives true against false and throws; "less" on an int gives false for both and passes.
        bool flag = IsFlag(c_.parameters_[static_cast<size_t>(condition.parameter)].type);
        if (flag != IsFlagMode(condition.mode))
            throw AnimDataError("condition mode \"" + cond.at("mode").get<std::string>() +
                                "\" does not fit parameter \"" + name + "\"");
        return condition;
    }

    // Throws instead of returning -1, so the state indices stored in the controller are valid
    // without further checks.
    int StateIndex(const std::string& name) const {
        int index = c_.FindState(name);
        if (index < 0) throw AnimDataError("no state \"" + name + "\"");
        return index;
    }

    int ParameterIndex(const std::string& name) const {
        int index = c_.FindParameter(name);
        if (index < 0) throw AnimDataError("no parameter \"" + name + "\"");
        return index;
    }

    // The controller's own clips win over the resolver's. With an empty resolver, a name not found
    // among them gives null.
    AnimationClipRef FindClip(const std::string& name) const {
        if (auto it = inlineClips_.find(name); it != inlineClips_.end()) return it->second;
        return resolve_ ? resolve_(name) : nullptr;
    }

    AnimatorController& c_;
    std::string_view source_;
    const AnimatorController::ClipResolver& resolve_;
    // Needed only while reading: a state holds its own reference to its clip.
    std::map<std::string, AnimationClipRef, std::less<>> inlineClips_;
};

// The catch also covers the JSON library's exceptions, such as a missing "type" key or a string
// where a number belongs.
std::shared_ptr<const AnimatorController>
AnimatorController::FromJson(const nlohmann::json& json, std::string_view source, const ClipResolver& resolveClip) {
    auto controller = std::make_shared<AnimatorController>();
    try {
        AnimatorControllerReader(*controller, source, resolveClip).Read(json);
        return controller;
    } catch (const std::exception& e) {
        Log::Error("anim: cannot read a controller from {}: {}", source, e.what());
        return nullptr;
    }
}

} // namespace engine
