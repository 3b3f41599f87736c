/*
 * Keeps each value in an ordered map as a variant of integer or text. Both setters go through Set,
 * while the getters check which kind is held and fall back to the default.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

bool MemoryStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

int32_t MemoryStore::GetInt(std::string_view key, int32_t defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the key holds a text, so no conversion is tried.
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }

void MemoryStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// Replaces the whole variant, so a key can change kind: after SetInt("a", 1) and SetString("a",
// "1"), GetInt("a", 5) returns 5.
void MemoryStore::Set(std::string_view key, std::variant<int32_t, std::string> value) {
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

// Returns copies, so later writes leave the list unchanged.
std::vector<KeyValueStore::Entry> MemoryStore::Entries() {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        if (const int32_t* number = std::get_if<int32_t>(&value))
            entries.push_back({key, true, *number, {}});
        else
            entries.push_back({key, false, 0, std::get<std::string>(value)});
    }
    return entries;
}

} // namespace engine
