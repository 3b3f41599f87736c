/*
 * Collects an effect's particle systems, tints and plays them, and returns the object to the pool
 * when the first one stops.
 */
#include "game/gameplay/ParticleColor.h"

#include "engine/core/GameObject.h"

namespace game {

void ParticleColor::Cache() {
    // Clearing first keeps a second call from mixing in old entries.
    particleSystem.clear();
    GetGameObject().GetComponentsInChildren(particleSystem, true);
}

void ParticleColor::Awake() {
    if (particleSystem.empty()) Cache();
    if (particleSystem.empty()) return;
    // The stop callback holds a handle, so it does nothing once the object is destroyed.
    engine::Handle<engine::GameObject> self(GetGameObject());
    particleSystem.front()->SetOnStopped([self] {
        if (engine::GameObject* object = self.Get()) engine::GetPool().Despawn(*object);
    });
}

void ParticleColor::ChangeColor(engine::Color color) {
    for (engine::ParticleSystem* system : particleSystem) system->SetStartColor(color);
}

void ParticleColor::OnSpawn() {
    if (!particleSystem.empty()) particleSystem.front()->Play(true);
}

} // namespace game
