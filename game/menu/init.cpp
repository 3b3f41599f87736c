#include "game/menu/init.h"

#include "game/catalogue/LevelManager.h"

#include "engine/core/SceneManager.h"

namespace game {

void init::Start() { engine::Scenes().LoadScene(LevelManager::MenuScene); }

} // namespace game
