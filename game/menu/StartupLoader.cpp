/*
 * Loads the menu scene as soon as the component starts.
 */
#include "game/menu/StartupLoader.h"

#include "game/catalogue/LevelManager.h"

#include "engine/core/SceneManager.h"

namespace game {

void StartupLoader::Start() { engine::Scenes().LoadScene(LevelManager::MenuScene); }

} // namespace game
