/*
 * Picks the backdrop's picture once in Start, then Update sets its depth each frame from the
 * level's progress. The two are independent: the depth still moves when no picture could be set.
 */
#include "game/gameplay/RandomBackground.h"

#include "game/common/AccessibilitySettings.h"
#include "game/common/Utils.h"
#include "game/gameplay/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace game {

// Linear between the two ends, and range.y may be the smaller: with 60 and 40, a quarter of the
// song gives 55.
float RandomBackground::DepthAt(float ratioSongPlayed) const {
    const float t = std::clamp(ratioSongPlayed, 0.0f, 1.0f);
    return range.x + (range.y - range.x) * t;
}

void RandomBackground::Start() {
    // Read before the early returns below, so Update respects it even without a renderer or
    // pictures.
    standsStill_ = AccessibilitySettings::ReducedMotion();
    engine::SpriteRenderer* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer) {
        engine::Log::Warning("background: \"{}\" has no sprite renderer", GetGameObject().Name());
        return;
    }
    if (texture.empty()) {
        engine::Log::Warning("background: \"{}\" has no pictures to choose from", GetGameObject().Name());
        return;
    }
    const std::string& name = Utils::GetRandom(texture);
    renderer->SetSprite(engine::MakeSprite(std::string(Folder) + name + ".svg", pictureSize));
}

void RandomBackground::Update() {
    const GameManager* controller = level.Get();
    // With no live level the ratio is 0, which puts the backdrop at range.x.
    const float ratio = controller && !standsStill_ ? controller->RatioSongPlayed() : 0.0f;
    engine::Transform& transform = GetGameObject().GetTransform();
    engine::Vector3 position = transform.Position();
    position.z = DepthAt(ratio);
    transform.SetPosition(position);
}

} // namespace game
