#pragma once
// One generic service locator. The host creates the engine's services (clocks, tweens,
// audio, store, ...) and installs each one here for its lifetime with a ServiceScope;
// engine and game code reach them through Service<T>::Get() or the module's short accessor
// (Tweens(), Store(), ...). It is the engine's only global; the game's others (single-instance
// components, run-long flags) are listed in game/common/Singleton.h. Main thread only.

#include "engine/core/Assert.h"

namespace engine {

template <typename T>
class Service {
public:
    static T& Get() {
        BR_ASSERT(instance_ != nullptr, "service used before the host installed it");
        return *instance_;
    }
    static T* TryGet() { return instance_; }
    static bool Has() { return instance_ != nullptr; }

private:
    template <typename>
    friend class ServiceScope;
    static inline T* instance_ = nullptr;
};

// Installs a service for as long as the scope lives and restores the previous one after,
// so nested hosts (a test inside a test fixture) behave.
template <typename T>
class ServiceScope {
public:
    explicit ServiceScope(T& service) : previous_(Service<T>::instance_) { Service<T>::instance_ = &service; }
    ~ServiceScope() { Service<T>::instance_ = previous_; }
    ServiceScope(const ServiceScope&) = delete;
    ServiceScope& operator=(const ServiceScope&) = delete;

private:
    T* previous_;
};

} // namespace engine
