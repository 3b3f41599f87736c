/*
 * Finds the road's renderer at start and scrolls its texture while the road runs; without a
 * renderer it stays still.
 */
#include "game/gameplay/Road.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/FrameTime.h"

namespace game {

void Road::Start() {
    renderer = GetComponent<engine::BodyRenderer>();
    if (!renderer) engine::Log::Warning("stage: the road \"{}\" has no renderer", GetGameObject().Name());
}

void Road::Update() {
    if (!isRun || !renderer) return;
    engine::Material& material = renderer->GetMaterial();
    // Adds to the current offset, so a new speed or a resume continues without a jump.
    material.SetMainTextureOffset(material.MainTextureOffset() +
                                  engine::Vector2(0, 1) * (speed * engine::Time().DeltaTime()));
}

} // namespace game
