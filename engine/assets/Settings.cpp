/*
 * Holds settings as one JSON object, read from a file by Load or changed with Set. The typed
 * getters go through Lookup, which finds the key and checks its type, and they return the caller's
 * fallback when it gives null.
 */
#include "engine/assets/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

Settings Settings::Load(const std::filesystem::path& file) {
    Settings settings;
    std::error_code error;
    // A missing file is normal and not logged. A failed query also returns false here, so it gives
    // the defaults too.
    if (!std::filesystem::exists(file, error)) return settings;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("settings: cannot read {}: {}; the defaults are used", file.string(), std::strerror(errno));
        return settings;
    }
    nlohmann::json values = nlohmann::json::parse(in, nullptr, false);
    // Covers two cases: a syntax error gives a discarded value, which is not an object, and valid
    // JSON may be an array or a plain value.
    if (!values.is_object()) {
        Log::Error("settings: {} is not one JSON object of keys and values; the defaults are used", file.string());
        return settings;
    }
    settings.values_ = std::move(values);
    return settings;
}

void Settings::Set(std::string key, nlohmann::json value) { values_[std::move(key)] = std::move(value); }

bool Settings::Has(std::string_view key) const { return values_.contains(key); }

// The getter passes the type test as a member function pointer. The result points into values_, so
// it must not be kept across a Set.
const nlohmann::json* Settings::Lookup(std::string_view key, bool (nlohmann::json::*isType)() const noexcept,
                                       std::string_view typeName) const {
    auto found = values_.find(key);
    if (found == values_.end()) return nullptr;
    if (!((*found).*isType)()) {
        Log::Warning("settings: \"{}\" should be a {}; the default is used", key, typeName);
        return nullptr;
    }
    return &*found;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* value = Lookup(key, &nlohmann::json::is_string, "text");
    return value ? value->get<std::string>() : std::string(fallback);
}

double Settings::GetNumber(std::string_view key, double fallback) const {
    // is_number accepts integers as well, so a stored 5 is returned as 5.0.
    const nlohmann::json* value = Lookup(key, &nlohmann::json::is_number, "number");
    return value ? value->get<double>() : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    // Numbers do not count as booleans: a stored 1 gives a warning and the fallback.
    const nlohmann::json* value = Lookup(key, &nlohmann::json::is_boolean, "boolean");
    return value ? value->get<bool>() : fallback;
}

const Settings& Settings::Current() {
    if (const Settings* installed = Service<Settings>::TryGet()) return *installed;
    // Shared by all callers while no service is installed; no file has been loaded into it.
    static const Settings none;
    return none;
}

} // namespace engine
