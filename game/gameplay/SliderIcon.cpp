/*
 * Places both icons at one shared point along the bar, each shifted by its own offset.
 */
#include "game/gameplay/SliderIcon.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace game {

void SliderIcon::UpdateSlider(float range) {
    // With minMax (-200, 200), progress 0.25 gives -100.
    const float x = minMax.x + (minMax.y - minMax.x) * std::clamp(range, 0.0f, 1.0f);
    if (icon) icon->GetTransform().SetLocalPosition({x + offsetPlayer, 0, 0});
    if (iconEnemy) iconEnemy->GetTransform().SetLocalPosition({x + offsetEnemy, 0, 0});
}

} // namespace game
