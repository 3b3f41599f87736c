#pragma once
// Small shared helpers.

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <cstdint>
#include <span>

namespace game {

class Utils {
public:
    // Whether the object's layer bit is set in the mask, read as a signed 32-bit value > 0
    // (so layer 31, the sign bit, is never in a mask).
    static bool IsInLayerMask(const engine::GameObject& object, int32_t layerMask) {
        uint32_t bit = uint32_t{1} << object.Layer();
        return static_cast<int32_t>(static_cast<uint32_t>(layerMask) & bit) > 0;
    }

    // A uniformly drawn element, with the engine's random generator.
    template <typename T>
    static const T& GetRandom(std::span<const T> items) {
        BR_ASSERT(!items.empty(), "GetRandom needs at least one element");
        return items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
    }
    template <typename Container>
    static const auto& GetRandom(const Container& items) {
        return GetRandom(std::span<const typename Container::value_type>(items.data(), items.size()));
    }
};

} // namespace game
