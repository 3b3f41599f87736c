/*
 * Keeps all values in one ordered map: Commit applies a batch of writes to it, the getters look up
 * single keys, and Entries copies it out in key order.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

bool MemoryStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

int32_t MemoryStore::GetInt(std::string_view key, int32_t defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Nothing is converted: with the text "12" stored, this gives the default although HasKey is
    // true.
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool MemoryStore::Commit(const StoreWrites& writes) {
    // Writes apply in list order, so the later of two writes to one key wins, even if it changes
    // the value's kind.
    for (const StoreWrites::Write& write : writes.List()) {
        auto it = values_.find(write.key);
        if (it != values_.end())
            it->second = write.value;
        else
            values_.emplace(write.key, write.value);
    }
    return true;
}

std::vector<KeyValueStore::Entry> MemoryStore::Entries() {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        // Whatever is not an integer is taken as text; a third kind in the variant would make
        // std::get throw below.
        if (const int32_t* number = std::get_if<int32_t>(&value))
            entries.push_back({key, true, *number, {}});
        else
            entries.push_back({key, false, 0, std::get<std::string>(value)});
    }
    return entries;
}

} // namespace engine
