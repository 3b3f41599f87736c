#pragma once
// Registers the game's scenes with an engine and prepares the run-long services every scene
// relies on (the timer's quit notification). Both hosts call it before the first frame; the
// first scene of a run is FirstScene().

#include "engine/platform/Engine.h"

#include <string>

namespace game {

class GameScenes {
public:
    static void Register(engine::Engine& engine);
    static const std::string& FirstScene();
};

} // namespace game
