/*
 * Keeps the registered items as handles in one list that is created on first use, which makes
 * registration independent of static initialization order.
 */
#include "game/common/Injector.h"

#include <algorithm>

namespace game {

std::vector<engine::Handle<InjectItem>>& Injector::Items() {
    static std::vector<engine::Handle<InjectItem>> items;
    return items;
}

void Injector::Register(InjectItem& item) { Items().emplace_back(&item); }

void Injector::UnRegister(InjectItem& item) {
    auto& items = Items();
    auto it = std::find(items.begin(), items.end(), engine::Handle<InjectItem>(&item));
    if (it != items.end()) items.erase(it);
}

} // namespace game
