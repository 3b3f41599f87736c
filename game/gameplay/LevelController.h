#pragma once
// What the stage (arrows, hero, opponents) asks of the level it plays in: the opponent
// action run on every opponent arrow's arrival, a point for every struck player arrow, the
// hero's death, and the stage prop where a custom opponent stands. The level scene's
// controller (GameManager) implements it and is the current one while it lives; tests
// put a small stand-in in its place. Main thread only.

#include "game/gameplay/EnemyAction.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class Buc;

class LevelController {
public:
    virtual ~LevelController() = default;

    virtual void AddScore() = 0;
    virtual void Lose() = 0;
    virtual Buc* GetBuc() = 0;
    EnemyAction onEnemyClick;

    // The live level controller, or null outside a level.
    static LevelController* Current();

protected:
    // Called by the implementing component when it is created and destroyed.
    void BecomeCurrent(engine::Component& self);
    void StopBeingCurrent(engine::Component& self);
};

} // namespace game
