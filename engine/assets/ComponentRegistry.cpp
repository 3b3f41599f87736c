/*
 * Keeps one process-wide map from component type name to factory, which all the static methods
 * share.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/core/Assert.h"

#include <map>

namespace engine {
namespace {

// Built on first use, so registration during static initialization works too. std::less<> lets a
// string_view be looked up without making a string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

} // namespace

void ComponentRegistry::Register(std::string type, Factory factory) {
    BR_ASSERT(!type.empty(), "a component type needs a name");
    BR_ASSERT(factory != nullptr, "a component type needs a factory");
    bool added = Factories().emplace(std::move(type), std::move(factory)).second;
    BR_ASSERT(added, "this component type is registered already");
}

void ComponentRegistry::RegisterOnce(std::string type, Factory factory) {
    if (!IsRegistered(type)) Register(std::move(type), std::move(factory));
}

void ComponentRegistry::Unregister(std::string_view type) {
    auto found = Factories().find(type);
    if (found != Factories().end()) Factories().erase(found);
}

bool ComponentRegistry::IsRegistered(std::string_view type) { return Find(type) != nullptr; }

// The pointer goes straight into the map: registering other types leaves it valid, unregistering
// this one does not. Copy the factory to keep it longer.
const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view type) {
    auto found = Factories().find(type);
    return found == Factories().end() ? nullptr : &found->second;
}

} // namespace engine
