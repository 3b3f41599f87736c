#pragma once
// The burst of a struck arrow (a pooled copy of a split-arrow template): its two halves jump
// apart sideways and forward, spin and shrink away in 0.75 s of game time, then the burst goes
// back to the pool, which puts the halves back where they started. Bursts are not in the
// arrow manager's tween list: a paused level lets a running burst finish.

#include "game/gameplay/ArrowDirection.h"

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/pool/Pool.h"
#include "engine/render/BodyRenderer.h"

#include <vector>

namespace game {

class SplitArrow : public engine::Component, public engine::Poolable {
public:
    static constexpr float BurstSeconds = 0.75f;

    // Set on the template.
    std::vector<engine::BodyRenderer*> renderers; // every visible part; all get the arrow colour
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
    bool isReverse = false; // flips the sideways direction of both halves

    engine::Vector3 bakePosLeft;  // world position of `left` when the burst started
    engine::Vector3 bakePosRight; // world position of `right` when the burst started

    void Init(engine::Color color, ArrowDirection direction);
    // Makes the material copies Init makes on first use (a pool warm-up, before play).
    void MakeOwnMaterials();
    // Whether the left half goes to world +x for this direction on this template.
    bool LeftGoesRight(ArrowDirection direction) const;

    void OnSpawn() override {}
    void OnDespawn() override;
};

} // namespace game
