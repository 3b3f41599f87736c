#pragma once
// The persistent key-value store of the platform: 32-bit signed integers and texts under
// text keys. Every write is committed before the call returns, so nothing written is lost
// to a crash or a killed process; there is no flush. Main thread only.

#include "engine/core/Service.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(std::string_view key) = 0;
    // An absent key, or a key holding a text, reads as the default.
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) = 0;
    // An absent key, or a key holding an integer, reads as the default.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Every key with its value and kind, sorted by key in byte order; for tools, not for
    // per-frame code.
    struct Entry {
        std::string key;
        bool isInt;             // which of the two values below is the stored one
        int32_t intValue;       // 0 for a text
        std::string textValue;  // empty for an integer
    };
    virtual std::vector<Entry> Entries() = 0;

    // Why values written in this run may not be kept (the store could not be opened, or a
    // write failed); empty while everything is kept. Set once, by the first such failure.
    virtual std::string_view SavingProblem() const { return {}; }
};

inline KeyValueStore& Store() { return Service<KeyValueStore>::Get(); }

} // namespace engine
