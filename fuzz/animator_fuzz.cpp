// Animator controller JSON on arbitrary bytes, as downloaded opponent sets carry controllers.
// Beyond "no crash, no undefined behaviour": every index of an accepted controller points at
// something that exists (default state, transition ends, condition parameters, speed
// parameters), and every state's clip can be asked for.
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "animator_fuzz: %s\n", what);
        std::abort();
    }
}

bool InRange(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    engine::AnimatorControllerRef controller = engine::AnimatorController::FromJson(json, "fuzz");
    if (!controller) return 0;
    const size_t states = controller->States().size();
    const size_t parameters = controller->Parameters().size();
    Check(states == 0 ? controller->DefaultState() == 0 : InRange(controller->DefaultState(), states),
          "the default state exists");
    for (const engine::AnimatorTransition& transition : controller->Transitions()) {
        Check(transition.from == engine::AnimatorTransition::kAnyState || InRange(transition.from, states),
              "a transition starts at a state or any state");
        Check(InRange(transition.to, states), "a transition ends at a state");
        for (const engine::AnimatorCondition& condition : transition.conditions)
            Check(InRange(condition.parameter, parameters), "a condition reads a parameter");
    }
    for (size_t i = 0; i < states; ++i) {
        const engine::AnimatorState& state = controller->States()[i];
        Check(state.speedParameter == -1 || InRange(state.speedParameter, parameters), "a speed parameter exists");
        Check(controller->StateClip(static_cast<int>(i)) == state.clip.get(), "a state plays its own clip");
        Check(controller->FindState(state.name) >= 0, "a state is found by its name");
    }
    return 0;
}
