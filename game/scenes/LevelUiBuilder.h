#pragma once
// The level's screens, built into the scene's canvas: the play screen (shown), and the pause,
// lose and win popups and the loading panel (for a level that cannot start, and its retry),
// hidden until opened, each with its buttons bound. The popup manager of the scene registers
// what this returns.

#include "game/common/UIManager.h"

#include "engine/core/GameObject.h"

#include <vector>

namespace engine {
class Scene;
}

namespace game {

class Loading;
class LosePopup;
class MainPopup;
class PausePopup;
class WinPopup;
class TutorialHints;

struct LevelUi {
    engine::GameObject* canvas = nullptr;
    MainPopup* mainPopup = nullptr;
    TutorialHints* tutorialHints = nullptr; // on the play screen
    PausePopup* pausePopup = nullptr;
    LosePopup* losePopup = nullptr;
    WinPopup* winPopup = nullptr;
    Loading* loading = nullptr;
    std::vector<UIManager::PopupProperty> popups;
};

class LevelUiBuilder {
public:
    static LevelUi Build(engine::Scene& scene);
};

} // namespace game
