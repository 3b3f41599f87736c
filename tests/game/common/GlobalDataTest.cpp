/*
 * Sets the three flags of the GlobalData singleton together, reads them together, and checks that
 * they start false, survive a scene load and are false again under a new host. Each test makes its
 * HeadlessHost before it touches the singleton.
 */
#include "game/common/GlobalData.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace game {
namespace {

void SetAll(bool value) {
    GlobalData& data = GlobalData::Instance();
    data.SetIsInit(value);
    data.SetResumeFromAds(value);
    data.SetRainbowShowable(value);
}

// Not the opposite of AllSet: with one flag set of three, AnySet is true and AllSet false. "All
// false" is therefore tested as not AnySet.
bool AnySet() {
    const GlobalData& data = GlobalData::Instance();
    return data.IsInit() || data.ResumeFromAds() || data.RainbowShowable();
}

bool AllSet() {
    const GlobalData& data = GlobalData::Instance();
    return data.IsInit() && data.ResumeFromAds() && data.RainbowShowable();
}

TEST(GlobalDataTest, FlagsStartFalseAndKeepTheirValueAcrossSceneLoads) {
    engine::HeadlessHost host;
    host.GetEngine().Scenes().Register("Menu", [](engine::Scene&) {});
    host.GetEngine().Scenes().LoadSceneNow("Menu");
    EXPECT_FALSE(AnySet());
    SetAll(true);
    // This load is carried out by the Step below, unlike LoadSceneNow above.
    host.GetEngine().Scenes().LoadScene("Menu");
    host.Step();
    EXPECT_TRUE(AllSet());
}

TEST(GlobalDataTest, ANewHostStartsAgainFromFalse) {
    {
        engine::HeadlessHost first;
        // Left set on purpose when the block ends the first host, so the second would see any flag
        // carried over.
        SetAll(true);
    }
    engine::HeadlessHost second;
    EXPECT_FALSE(AnySet()) << "nothing of the last run is left for the next one";
}

} // namespace
} // namespace game
