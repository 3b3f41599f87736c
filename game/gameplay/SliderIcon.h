#pragma once
// The tug-of-war bar of the play screen: the hero's and the opponent's icons move together
// along the bar with the song's progress. Positions are anchored x in canvas units.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace game {

class SliderIcon : public engine::Component {
public:
    engine::Vector2 minMax; // the icons' anchored x at progress 0 (x) and 1 (y)
    engine::RectTransform* icon = nullptr;
    engine::RectTransform* iconEnemy = nullptr;
    float offsetPlayer = 0;
    float offsetEnemy = 0;

    void UpdateSlider(float range);
};

} // namespace game
