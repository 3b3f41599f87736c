#pragma once
// Builds the scene "Gameplay": the stage (StageBuilder) and its backdrop in the look of the
// mod the song was started from (StageLook, LevelManager::LevelModName), the level's screens
// (LevelUiBuilder), their popup manager and the level controller wired to both.

namespace engine {
class Scene;
}

namespace game {

class GameplayScene {
public:
    // The song a level scene plays when it is opened without a choice from the menu.
    static constexpr const char* DefaultSong = "Song/sunny-sidewalk";

    static void Build(engine::Scene& scene);
};

} // namespace game
