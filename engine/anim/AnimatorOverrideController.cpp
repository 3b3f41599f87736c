/*
 * Builds a per-state clip table on top of a shared base controller and fills it from JSON. The
 * constructor copies the base's clip references into the table, SetOverride swaps entries in it,
 * and StateClip reads it by state index, so the base itself is never changed. FromJson does these
 * in order: it finds the base, gathers the inline clips, then applies the overrides one by one.
 * Errors in the structure throw and end in a logged null, while a missing replacement clip only
 * costs that one override.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include "engine/anim/AnimJson.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <map>

namespace engine {

AnimatorOverrideController::AnimatorOverrideController(std::string name, AnimatorControllerRef base)
    : name_(std::move(name)), base_(std::move(base)) {
    // The loop below reads the base's states, so a null base is a caller error; FromJson throws
    // before it would get here with one.
    BR_ASSERT(base_ != nullptr, "an override set needs a base controller");
    // One entry per base state, in the same order, so a state index of the base also indexes this
    // table. An empty state gives a null entry.
    for (const AnimatorState& state : base_->States()) stateClips_.push_back(state.clip);
}

const AnimationClip* AnimatorOverrideController::StateClip(int state) const {
    if (state < 0 || state >= static_cast<int>(stateClips_.size())) return nullptr;
    return stateClips_[static_cast<size_t>(state)].get();
}

// Matches against the clip names stored in the base, not against what the table holds now. A
// second override of the same original therefore still finds its states and replaces the first
// one.
bool AnimatorOverrideController::SetOverride(std::string_view originalClip, AnimationClipRef replacement) {
    bool used = false;
    const auto& states = base_->States();
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].clipName != originalClip) continue;
        // There is no early exit, because several states may play the same clip and all of them
        // must change.
        stateClips_[i] = replacement;
        used = true;
    }
    return used;
}

std::shared_ptr<const AnimatorOverrideController>
AnimatorOverrideController::FromJson(const nlohmann::json& json, std::string_view source,
                                     const ControllerResolver& resolveController,
                                     const AnimatorController::ClipResolver& resolveClip) {
    try {
        if (!json.is_object()) throw animjson::AnimDataError("an override set must be a JSON object");
        std::string name = animjson::ReadName(json, "name", "an override set");
        const auto& controllerJson = json.at("controller");
        AnimatorControllerRef base;
        if (controllerJson.is_object()) {
            base = AnimatorController::FromJson(controllerJson, source, resolveClip);
        } else {
            // Anything but an object has to be a string here; get throws on other types and the
            // catch below turns that into a null result.
            std::string baseName = controllerJson.get<std::string>();
            base = resolveController ? resolveController(baseName) : nullptr;
            if (!base) throw animjson::AnimDataError("no base controller \"" + baseName + "\"");
        }
        // Reached with null only for an inline controller that failed to load, since the lookup by
        // name has already thrown its own message.
        if (!base) throw animjson::AnimDataError("its base controller cannot be read");

        std::map<std::string, AnimationClipRef, std::less<>> inlineClips;
        // A clip that comes back null is skipped, and of two clips with the same name the later
        // one wins.
        if (auto it = json.find("clips"); it != json.end())
            for (const auto& clipJson : *it)
                if (AnimationClipRef clip = AnimationClip::FromJson(clipJson, source)) inlineClips[clip->Name()] = clip;

        auto set = std::make_shared<AnimatorOverrideController>(name, base);
        if (auto it = json.find("overrides"); it != json.end()) {
            if (!it->is_object()) throw animjson::AnimDataError("\"overrides\" must map clip names to clip names");
            for (const auto& [original, replacementJson] : it->items()) {
                std::string replacementName = replacementJson.get<std::string>();
                AnimationClipRef replacement;
                if (auto found = inlineClips.find(replacementName); found != inlineClips.end())
                    replacement = found->second;
                else if (resolveClip)
                    replacement = resolveClip(replacementName);
                if (!replacement) {
                    Log::Error("anim: override set \"{}\" in {}: no clip \"{}\" to replace \"{}\"", name, source,
                               replacementName, original);
                    // Skipping the entry leaves the base's clip in the table, so the set stays
                    // usable.
                    continue;
                }
                if (!set->SetOverride(original, replacement))
                    Log::Warning("anim: override set \"{}\" in {}: no state of \"{}\" plays \"{}\"", name, source,
                                 base->Name(), original);
            }
        }
        return set;
    } catch (const std::exception& e) {
        // Also receives the JSON library's own exceptions, such as a missing "controller" key or a
        // replacement name that is not a string.
        Log::Error("anim: cannot read an override set from {}: {}", source, e.what());
        return nullptr;
    }
}

} // namespace engine
