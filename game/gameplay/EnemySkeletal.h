#pragma once
// A 2D skeletal opponent carried by an object added to the level (a song's custom stage).
// On its first frame it stands at the stage prop's anchor and adds its pose handler to the
// level's opponent action, after the handlers already there: a directional animation once,
// then the looping idle.

#include "game/gameplay/ArrowDirection.h"

#include "engine/anim/SkeletalPlayer.h"
#include "engine/core/Component.h"

#include <string>

namespace game {

class EnemySkeletal : public engine::Component {
public:
    // Animation names, set on the object.
    std::string left;
    std::string right;
    std::string up;
    std::string down;
    std::string idle;
    engine::SkeletalPlayer* skeletalPlayer = nullptr; // on the same object when not set

    void Start() override;
    void Pose(ArrowDirection direction);
};

} // namespace game
