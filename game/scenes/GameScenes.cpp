#include "game/scenes/GameScenes.h"

#include "game/common/Timer.h"

namespace game {

void GameScenes::Register(engine::Engine& engine) {
    Timer::OnLoad();
    // The start-up scene is filled in by the menu shell; until then it opens empty.
    engine.Scenes().Register("Startup", [](engine::Scene&) {});
}

const std::string& GameScenes::FirstScene() {
    static const std::string name = "Startup";
    return name;
}

} // namespace game
