/*
 * Ties a skeletal opponent to the running level: Start finds the level, moves the object to the
 * prop's anchor and registers a handler that calls Pose for each arriving arrow. Without a level
 * it warns and registers nothing.
 */
#include "game/gameplay/EnemySkeletal.h"

#include "game/gameplay/Buc.h"
#include "game/gameplay/LevelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void EnemySkeletal::Start() {
    if (!skeletalPlayer) skeletalPlayer = GetComponent<engine::SkeletalPlayer>();
    LevelController* level = LevelController::Current();
    if (!level) {
        engine::Log::Warning("stage: the skeletal opponent \"{}\" is not in a level", GetGameObject().Name());
        return;
    }
    // Parenting with false keeps the local values, so the zeroed position lands exactly on the
    // anchor.
    if (Buc* buc = level->GetBuc(); buc && buc->customPos) {
        GetTransform().SetParent(&buc->customPos->GetTransform(), false);
        GetTransform().SetLocalPosition(engine::Vector3::Zero());
    }
    // A handle rather than a plain pointer, because the level keeps the handler and may outlive
    // this object.
    engine::Handle<EnemySkeletal> self(this);
    level->onEnemyClick.Add([self](ArrowDirection direction) {
        if (EnemySkeletal* enemy = self.Get()) enemy->Pose(direction);
    });
}

void EnemySkeletal::Pose(ArrowDirection direction) {
    if (!skeletalPlayer) return;
    const std::string* pose = nullptr;
    switch (direction) {
    case ArrowDirection::Left: pose = &left; break;
    case ArrowDirection::Down: pose = &down; break;
    case ArrowDirection::Up: pose = &up; break;
    case ArrowDirection::Right: pose = &right; break;
    }
    if (pose) skeletalPlayer->SetAnimation(0, *pose, false);
    skeletalPlayer->AddAnimation(0, idle, true, 0);
}

} // namespace game
