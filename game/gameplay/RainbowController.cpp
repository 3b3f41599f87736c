/*
 * Walks the opponent through a list of animation sets, one step per timer call, and forwards each
 * opponent note to its direction animation. Start applies the first set and queues the later
 * steps; index is the only record of progress. The note listener and the timers hold a handle, so
 * they do nothing once this component is gone.
 */
#include "game/gameplay/RainbowController.h"

#include "game/common/Timer.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/LevelController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void RainbowController::Start() {
    if (!enemies) enemies = GetGameObject().GetScene().FindObjectOfType<Enemy>();
    // Too few sets is only logged; the level goes on with those it has.
    if (enemy.size() < kMinimumSets)
        engine::Log::Error("rainbow: the opponent has {} animation sets of {}; it keeps the last one", enemy.size(),
                           kMinimumSets);
    if (!enemies || enemy.empty()) {
        engine::Log::Error("rainbow: the level has no opponent to drive");
        return;
    }
    engine::Handle<RainbowController> self(this);
    if (LevelController* level = LevelController::Current())
        level->onEnemyClick.Add([self](ArrowDirection direction) {
            if (RainbowController* controller = self.Get()) controller->ChangeAnim(direction);
        });
    engine::Log::Info("show character");
    // PlayAnimation advances before it applies, so -1 makes the first call use set 0; the four
    // timers then bring sets 1 to 4.
    index = -1;
    PlayAnimation();
    for (float seconds : kSetChangeSeconds)
        Timer::DelayedCall(
            seconds,
            [self] {
                if (RainbowController* controller = self.Get()) controller->PlayAnimation();
            },
            false, this);
}

// Past the last set it returns without moving index. With three sets, the calls at 195 and 255 s
// change nothing.
void RainbowController::PlayAnimation() {
    if (!enemies || index + 1 >= static_cast<int>(enemy.size())) return;
    ++index;
    enemies->Init(enemy[static_cast<size_t>(index)]);
    // A set without a tint of its own keeps the colour applied before it.
    if (static_cast<size_t>(index) < tints.size()) Tint(tints[static_cast<size_t>(index)]);
}

void RainbowController::ChangeAnim(ArrowDirection direction) {
    if (enemies) enemies->ChangeAnimation(direction);
}

// Colours every sprite renderer the search finds under the opponent; PlayAnimation has already
// checked that enemies is set.
void RainbowController::Tint(engine::Color color) {
    std::vector<engine::SpriteRenderer*> parts;
    enemies->GetGameObject().GetComponentsInChildren(parts, true);
    for (engine::SpriteRenderer* part : parts) part->SetColor(color);
}

} // namespace game
