/*
 * Constructing an object claims a slot, reusing a freed one before the table grows, and its id
 * records the slot's index and generation. Destruction empties the slot and raises the generation,
 * which is how Resolve tells an old id from the slot's new owner.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Process-wide, so handles kept in statics outlive any one host safely.
struct ObjectTable {
    std::vector<Slot> slots{1}; // slot 0 stays empty
    std::vector<uint32_t> freeList;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

} // namespace

Object::Object() {
    ObjectTable& table = Table();
    uint32_t index;
    if (!table.freeList.empty()) {
        index = table.freeList.back();
        table.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].object = this;
    id_ = {index, table.slots[index].generation};
}

Object::~Object() {
    ObjectTable& table = Table();
    Slot& slot = table.slots[id_.index];
    slot.object = nullptr;
    // An id {5, 1} stops matching here; the next object to take slot 5 gets {5, 2}.
    ++slot.generation;
    table.freeList.push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    ObjectTable& table = Table();
    if (id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

} // namespace engine
