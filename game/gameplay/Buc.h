#pragma once
// The stage prop: runs the stage's particle effects with the level (started with the music,
// paused on a death, playing again on a revive) and holds the anchor where a custom opponent
// stands.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

#include <vector>

namespace game {

class Buc : public engine::Component {
public:
    bool isRun = false;
    std::vector<engine::ParticleSystem*> allParticle; // set by the scene
    engine::GameObject* customPos = nullptr;          // set by the scene

    void Run();
    void Pause();
    void Resume();
};

} // namespace game
