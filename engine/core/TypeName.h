#pragma once
// The unqualified class name of a type ("SoundManager" for game::SoundManager), used where
// the game names things after their class: singleton objects, the popup registry.

#include <string>
#include <typeinfo>

namespace engine {

std::string TypeName(const std::type_info& type);

template <typename T>
const std::string& TypeName() {
    static const std::string name = TypeName(typeid(T));
    return name;
}

} // namespace engine
