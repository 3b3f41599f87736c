// Opponent override set JSON on arbitrary bytes, as a song archive's "<name>.overrideController"
// is read. The base controller is found by name ("Animators/Opponent"; any other name is
// missing) or written inline. Beyond "no crash, no undefined behaviour": an accepted set keeps
// its base's state machine and gives a clip (or none) for every state of it.
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "override_fuzz: %s\n", what);
        std::abort();
    }
}

constexpr const char* kOpponent = R"({
  "name": "Opponent",
  "parameters": [{"name": "Dir", "type": "int"}, {"name": "Hit", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": "Opponent_Idle"}, {"name": "Left", "clip": "Opponent_Left"},
             {"name": "Right", "clip": "Opponent_Right"}],
  "transitions": [{"from": "AnyState", "to": "Left", "conditions": [{"parameter": "Dir", "mode": "equals", "threshold": 1}]},
                  {"from": "Left", "to": "Idle", "exitTime": 1.0}],
  "clips": [{"name": "Opponent_Idle", "length": 1, "loop": true, "tracks": {}},
            {"name": "Opponent_Left", "length": 0.5, "tracks": {}},
            {"name": "Opponent_Right", "length": 0.5, "tracks": {}}]
})";

engine::AnimatorControllerRef Opponent() {
    static const engine::AnimatorControllerRef base =
        engine::AnimatorController::FromJson(nlohmann::json::parse(kOpponent), "Opponent");
    return base;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    Check(Opponent() != nullptr, "the base controller loads");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    auto resolve = [](std::string_view name) { return name == "Animators/Opponent" ? Opponent() : nullptr; };
    engine::AnimatorOverrideControllerRef set = engine::AnimatorOverrideController::FromJson(json, "fuzz", resolve);
    if (!set) return 0;
    Check(set->Base() != nullptr, "an accepted set has a base");
    Check(&set->StateMachine() == set->Base().get(), "a set plays its base's state machine");
    for (size_t i = 0; i < set->Base()->States().size(); ++i) (void)set->StateClip(static_cast<int>(i));
    return 0;
}
