/*
 * Gathers keyed values into one list, where both setters and the merge of another list go through
 * Set, which keeps keys unique.
 */
#include "engine/store/StoreWrites.h"

#include <algorithm>

namespace engine {

StoreWrites& StoreWrites::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
    return *this;
}

StoreWrites& StoreWrites::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
    return *this;
}

StoreWrites& StoreWrites::Add(const StoreWrites& other) {
    for (const Write& write : other.writes_) Set(write.key, write.value);
    return *this;
}

void StoreWrites::Set(std::string_view key, Value value) {
    // A replaced key keeps its place in the list, so order follows the first write of each key.
    auto same = std::find_if(writes_.begin(), writes_.end(), [key](const Write& w) { return w.key == key; });
    if (same != writes_.end())
        same->value = std::move(value);
    else
        writes_.push_back({std::string(key), std::move(value)});
}

} // namespace engine
