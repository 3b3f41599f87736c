/*
 * Gives the engine a build function for the start-up, menu and level scenes, keyed by name; the
 * first is written inline and the other two are delegated.
 */
#include "game/scenes/GameScenes.h"

#include "game/catalogue/LevelManager.h"
#include "game/common/SavingNotice.h"
#include "game/common/Timer.h"
#include "game/menu/init.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/MenuScene.h"

#include "engine/core/Scene.h"

namespace game {

void GameScenes::Register(engine::Engine& engine) {
    Timer::OnLoad();
    engine::SceneManager& scenes = engine.Scenes();
    scenes.Register(FirstScene(), [](engine::Scene& scene) {
        scene.CreateObject("Startup").AddComponent<init>();
        engine::GameObject& notice = scene.CreateObject("SavingNotice");
        notice.AddComponent<SavingNotice>();
        // The notice has to outlive the start-up scene, so that the one object serves the scenes
        // loaded after it.
        scene.DontDestroyOnLoad(notice);
    });
    scenes.Register(LevelManager::MenuScene, MenuScene::Build);
    scenes.Register(LevelManager::GameplayScene, GameplayScene::Build);
}

const std::string& GameScenes::FirstScene() {
    // A local static is created on the first call and lives on, so the returned reference stays
    // valid.
    static const std::string name = "Startup";
    return name;
}

} // namespace game
