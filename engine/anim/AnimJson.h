#pragma once
// Reading helpers shared by the animation loaders (clips, controllers, override sets,
// skeletons). Content is outside data: a value of the wrong shape throws AnimDataError (or
// nlohmann's own type error), which each loader's FromJson catches and logs with its source.

#include "engine/core/Vector3.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace engine::animjson {

struct AnimDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// [x, y, z] as three numbers.
inline Vector3 ReadVector3(const nlohmann::json& value, const char* what) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        throw AnimDataError(std::string(what) + " must be [x, y, z]");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// A required non-empty string member.
inline std::string ReadName(const nlohmann::json& object, const char* key, const char* what) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
        throw AnimDataError(std::string(what) + " needs a \"" + key + "\"");
    return it->get<std::string>();
}

} // namespace engine::animjson
