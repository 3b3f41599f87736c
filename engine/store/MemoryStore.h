#pragma once
// A key-value store that lives in memory only: the same contract as the persistent store
// (32-bit integers and texts under text keys, the kind of a value kept, defaults for absent
// keys and for keys holding the other kind) but forgotten when it is destroyed. Used by
// tests and headless runs. Main thread only.

#include "engine/store/KeyValueStore.h"

#include <map>
#include <variant>

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    bool HasKey(std::string_view key) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    bool Commit(const StoreWrites& writes) override;
    std::vector<Entry> Entries() override;

private:
    // std::less<> so lookups by string_view allocate nothing; ordered so Entries is sorted.
    std::map<std::string, std::variant<int32_t, std::string>, std::less<>> values_;
};

} // namespace engine
