#include "game/menu/init.h"

#include "game/catalogue/AssetPath.h"
#include "game/catalogue/LevelManager.h"

#include "engine/core/SceneManager.h"

namespace game {

void init::Start() {
    // No transfer runs yet: whatever a killed run left half-downloaded can go.
    AssetPath::RemoveUnfinishedDownloads();
    engine::Scenes().LoadScene(LevelManager::MenuScene);
}

} // namespace game
