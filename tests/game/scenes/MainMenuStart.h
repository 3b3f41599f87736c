#pragma once
// The way a returning player reaches the main menu, for tests of its screens: the game from
// its first scene through the loading screen (an app-open ad counts as ready at once, so the
// wait ends with the bar), the tutorial played and the rainbow offer just shown (else it would
// cover the menu a second later). The host needs a wall clock installed.

#include "game/common/WallClock.h"
#include "game/menu/FakeLoading.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Service.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"

#include <string>

namespace game::test {

inline void StartAtTheMainMenu(engine::HeadlessHost& host, int framesPerSecond = 60) {
    DataManager::SetTutorial(true);
    engine::Store().SetString("rainbowTime", std::to_string(engine::Service<WallClock>::Get().UnixSeconds()));
    GameScenes::Register(host.GetEngine());
    host.GetEngine().Scenes().LoadSceneNow(GameScenes::FirstScene());
    host.Step();
    if (FakeLoading* loading = host.GetScene().FindObjectOfType<FakeLoading>()) loading->adReady = [] { return true; };
    host.Step(3 * framesPerSecond + 1);
}

} // namespace game::test
