#pragma once
// The name-to-identifier function of the animation system: 32-bit FNV-1a of the name's bytes,
// read as a signed int. Parameters and states are looked up by these identifiers, so a
// component hashes its parameter names once (Animator::StringToHash) and never again.

#include <cstdint>
#include <string_view>

namespace engine {

constexpr int NameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

} // namespace engine
