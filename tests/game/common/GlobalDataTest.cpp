#include "game/common/GlobalData.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(GlobalDataTest, IsInitStartsFalseAndKeepsItsValueAcrossSceneLoads) {
    engine::HeadlessHost host;
    host.GetEngine().Scenes().Register("Menu", [](engine::Scene&) {});
    host.GetEngine().Scenes().LoadSceneNow("Menu");
    EXPECT_FALSE(GlobalData::Instance().IsInit());
    GlobalData::Instance().SetIsInit(true);
    host.GetEngine().Scenes().LoadScene("Menu");
    host.Step();
    EXPECT_TRUE(GlobalData::Instance().IsInit());
}

TEST(GlobalDataTest, ANewRunStartsAgainFromFalse) {
    engine::HeadlessHost host;
    EXPECT_FALSE(GlobalData::Instance().IsInit());
}

} // namespace
} // namespace game
