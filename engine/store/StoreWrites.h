#pragma once
// The writes of one commit to the key-value store (KeyValueStore::Commit): integers and texts
// under text keys, gathered by the code of one player action (a purchase: the balance, the
// ownership, the item worn) and then committed together. Gathering writes nothing. A later
// write of a key replaces an earlier one, so a commit holds each key once. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class StoreWrites {
public:
    using Value = std::variant<int32_t, std::string>;
    struct Write {
        std::string key;
        Value value;
    };

    StoreWrites& SetInt(std::string_view key, int32_t value);
    StoreWrites& SetString(std::string_view key, std::string_view value);
    // Every write of `other`, in its order, over the writes gathered so far.
    StoreWrites& Add(const StoreWrites& other);

    const std::vector<Write>& List() const { return writes_; }
    bool Empty() const { return writes_.empty(); }

private:
    void Set(std::string_view key, Value value);

    std::vector<Write> writes_;
};

} // namespace engine
