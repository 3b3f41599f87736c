/*
 * Plays or pauses the listed particle effects together; Pause leaves isRun set.
 */
#include "game/gameplay/Buc.h"

namespace game {

void Buc::Run() {
    isRun = true;
    Resume();
}

void Buc::Pause() {
    for (engine::ParticleSystem* particles : allParticle) particles->Pause(true);
}

void Buc::Resume() {
    for (engine::ParticleSystem* particles : allParticle) particles->Play(true);
}

} // namespace game
