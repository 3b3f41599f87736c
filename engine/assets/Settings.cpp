/*
 * Turns JSON text into a set of keys and values and answers typed queries on it. Load reads a file
 * and hands its text to Parse, which gives an empty set when the text is unusable. The typed
 * getters go through Lookup, where the stored value's type is checked, so one bad entry costs only
 * its own key.
 */
#include "engine/assets/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

namespace engine {

namespace {

// The whole content of a regular file, or nullopt with the reason logged. istream::read turns
// the stream buffer's read errors into a failed stream instead of an exception.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        Log::Error("settings: {} is not a file; the defaults are used", file.string());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    // A file of 5000 bytes takes two reads: 4096 bytes, then 904 with the stream failed at the end
    // of the file. gcount still reports the 904, so they are appended before the stream's state
    // ends the loop.
    char chunk[4096];
    while (in && in.read(chunk, sizeof chunk).gcount() > 0) text.append(chunk, static_cast<size_t>(in.gcount()));
    // Reaching the end sets eof and fail but not bad, so a normal end of file passes this test.
    if (!in.is_open() || in.bad()) {
        Log::Error("settings: cannot read {}: {}; the defaults are used", file.string(), std::strerror(errno));
        return std::nullopt;
    }
    return text;
}

} // namespace

Settings Settings::Load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return Settings();
    std::optional<std::string> text = ReadFile(file);
    return text ? Parse(*text, file.string()) : Settings();
}

Settings Settings::Parse(std::string_view text, std::string_view origin) {
    Settings settings;
    // With exceptions off, malformed text gives a discarded value. That is not an object, so it
    // takes the same branch as a valid array.
    nlohmann::json values = nlohmann::json::parse(text, nullptr, false);
    if (!values.is_object()) {
        Log::Error("settings: {} is not one JSON object of keys and values; the defaults are used", origin);
        return settings;
    }
    settings.values_ = std::move(values);
    return settings;
}

void Settings::Set(std::string key, nlohmann::json value) { values_[std::move(key)] = std::move(value); }

bool Settings::Has(std::string_view key) const { return values_.contains(key); }

// The result points into values_, so use it before that entry is replaced or the settings are
// destroyed. An absent key gives null silently, a wrong type gives null with a warning.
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
    const nlohmann::json* value = Lookup(key, &nlohmann::json::is_number, "number");
    return value ? value->get<double>() : fallback;
}

// The fallback is clamped like a stored value, and min must not exceed max. With a range of 0 to
// 10, a stored 12 reads as 10 and warns.
double Settings::GetNumberIn(std::string_view key, double fallback, double min, double max) const {
    const double value = GetNumber(key, fallback);
    const double held = std::clamp(value, min, max);
    if (held != value) Log::Warning("settings: \"{}\" is {}, outside {} to {}; {} is used", key, value, min, max, held);
    return held;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const nlohmann::json* value = Lookup(key, &nlohmann::json::is_boolean, "boolean");
    return value ? value->get<bool>() : fallback;
}

const Settings& Settings::Current() {
    if (const Settings* installed = Service<Settings>::TryGet()) return *installed;
    static const Settings none;
    return none;
}

} // namespace engine
