#include "engine/assets/ComponentRegistry.h"

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Modules register their types on first use and may be asked again: the first factory stays.
TEST(ComponentRegistryTest, RegisterOnceKeepsTheFirstFactory) {
    HeadlessHost host;
    int first = 0;
    int second = 0;
    ComponentRegistry::RegisterOnce("Once", [&first](GameObject&, const nlohmann::json&) { ++first; });
    ComponentRegistry::RegisterOnce("Once", [&second](GameObject&, const nlohmann::json&) { ++second; });

    const ComponentRegistry::Factory* factory = ComponentRegistry::Find("Once");
    ASSERT_NE(factory, nullptr);
    (*factory)(host.GetScene().CreateObject("Probe"), nlohmann::json::object());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    ComponentRegistry::Unregister("Once");
}

} // namespace
} // namespace engine
