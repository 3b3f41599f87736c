#pragma once
// The persistent key-value store of the platform: 32-bit signed integers and texts under
// text keys. Every write is committed before the call returns, so nothing written is lost
// to a crash or a killed process; there is no flush. Main thread only.
//
// Several writes that belong together (one player action: diamonds spent and an item owned)
// go in one Commit: all of them are kept or none, whatever stops the process or the disk on
// the way, with the same promise as a single Set (which is a commit of one write). What
// readers see: a StoreWrites being gathered is invisible to everyone; the game reads the
// values of before until Commit returns, and all of the new ones after it (Commit runs on
// the main thread, so no game code reads during it); another process reading the same file
// (beatroad-tool) sees the values of before until the commit ends, then all of the new ones.

#include "engine/core/Service.h"
#include "engine/store/StoreWrites.h"

#include <cstdint>
#include <optional>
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
    // One write, committed alone; a failure is held in SavingProblem().
    void SetInt(std::string_view key, int32_t value) { Commit(StoreWrites().SetInt(key, value)); }
    void SetString(std::string_view key, std::string_view value) { Commit(StoreWrites().SetString(key, value)); }
    // Commits every write as one: true when all of them are kept; false, keeping none of them
    // and changing nothing later reads give, when the commit failed (logged, and held in
    // SavingProblem()). An empty commit succeeds.
    virtual bool Commit(const StoreWrites& writes) = 0;

    // Every key with its value and kind, sorted by key in byte order; for tools, not for
    // per-frame code.
    struct Entry {
        std::string key;
        bool isInt;            // which of the two values below is the stored one
        int32_t intValue;      // 0 for a text
        std::string textValue; // empty for an integer
    };
    virtual std::vector<Entry> Entries() = 0;

    // Why values written in this run may not be kept (the store could not be opened, or a
    // write failed); empty while everything is kept. Set once, by the first such failure.
    virtual std::string_view SavingProblem() const { return {}; }

    // Set when the store found its file damaged beyond saving a single value: whether a backup
    // was restored in its place, and when that backup was made (Unix seconds, from its file).
    struct Recovery {
        bool restored = false;
        int64_t backupUnixSeconds = 0;
    };
    virtual std::optional<Recovery> LostProgress() const { return std::nullopt; }
};

inline KeyValueStore& Store() { return Service<KeyValueStore>::Get(); }

} // namespace engine
