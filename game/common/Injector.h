#pragma once
// A registry of components in registration order. InjectItem components register when they
// are created and leave when destroyed; GetItem<T> finds the first one of type T.

#include "engine/core/Component.h"

#include <vector>

namespace game {

class InjectItem;

class Injector {
public:
    static void Register(InjectItem& item);
    static void UnRegister(InjectItem& item);

    template <typename T>
    static T* GetItem() {
        for (const auto& handle : Items())
            if (auto* t = dynamic_cast<T*>(handle.Get())) return t;
        return nullptr;
    }
    template <typename T>
    static bool GetItem(T*& item) {
        item = GetItem<T>();
        return item != nullptr;
    }

private:
    static std::vector<engine::Handle<InjectItem>>& Items();
};

class InjectItem : public engine::Component {
public:
    void Awake() override { Injector::Register(*this); }
    void OnDestroy() override { Injector::UnRegister(*this); }
};

} // namespace game
