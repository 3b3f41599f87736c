#pragma once
// Marks a copy made by the Pool: which prefab it came from and whether it waits in the pool.

#include "engine/core/Component.h"

namespace engine {

class Prefab;

class PoolMember final : public Component {
public:
    const Prefab* source = nullptr;
    bool inPool = false;
};

} // namespace engine
