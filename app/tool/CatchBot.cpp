#include "CatchBot.h"

#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/StageBuilder.h"

#include "engine/platform/HeadlessHost.h"
#include "engine/pool/Pool.h"

#include "tools/content/PlayRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tool {
namespace {

// An opponent arrow is deadly to its lane for this long either side of its arrival (s).
constexpr float kDeadlyMargin = 0.16f;
// A player arrow counts when the hero stands in its lane this close to its arrival (s).
constexpr float kStrikeMargin = 0.05f;
// Steering: hero speed per unit of distance, and its top speed (world units / s).
constexpr float kGain = 14;
constexpr float kTopSpeed = 16;
// Seconds to cross one lane: the hero speed the charts are made and checked for, so a plan
// the bot finds is one the chart promises (the steering above reaches it).
constexpr float kLaneChangeSeconds = static_cast<float>(content::PlayRules::kLaneChangeSeconds);
constexpr int kDeath = -100000;
// Closer than this to a lane's centre counts as standing in it (world units).
constexpr float kArrived = 0.15f;

int LaneOf(float x) {
    int best = 0;
    for (int lane = 1; lane < CatchBot::Lanes; ++lane)
        if (std::fabs(game::StageBuilder::LaneX[static_cast<size_t>(lane)] - x) <
            std::fabs(game::StageBuilder::LaneX[static_cast<size_t>(best)] - x))
            best = lane;
    return best;
}

} // namespace

CatchBot::Choice CatchBot::BestLane(const Plan& plan, int fromLane, int stepsPerLane) {
    // best[k][lane]: the most points from step k on, standing in `lane` at step k.
    std::array<std::array<int, Lanes>, HorizonSteps + 1> best{};
    std::array<std::array<int, Lanes>, HorizonSteps + 1> next{};
    for (int k = HorizonSteps - 1; k >= 0; --k) {
        for (int lane = 0; lane < Lanes; ++lane) {
            const size_t ku = static_cast<size_t>(k), lu = static_cast<size_t>(lane);
            if (plan.deadly[ku][lu]) {
                best[ku][lu] = kDeath;
                next[ku][lu] = lane;
                continue;
            }
            int value = best[ku + 1][lu];
            int choice = lane;
            for (int side : {-1, 1}) {
                const int to = lane + side;
                if (to < 0 || to >= Lanes) continue;
                // While crossing, the hero stands in both lanes.
                const int end = std::min(HorizonSteps, k + stepsPerLane);
                bool clear = true;
                for (int j = k; j < end && clear; ++j)
                    clear = !plan.deadly[static_cast<size_t>(j)][lu] && !plan.deadly[static_cast<size_t>(j)][static_cast<size_t>(to)];
                if (!clear) continue;
                const int moved = best[static_cast<size_t>(end)][static_cast<size_t>(to)];
                if (moved > value) {
                    value = moved;
                    choice = to;
                }
            }
            best[ku][lu] = value + plan.worth[ku][lu];
            next[ku][lu] = choice;
        }
    }
    return {next[0][static_cast<size_t>(fromLane)], best[0][static_cast<size_t>(fromLane)]};
}

// The arrow copies are made when the chart loads (the pool is warmed for the busiest moment);
// should the pool ever make more, they are listed again.
const std::vector<game::ArrowModel*>& CatchBot::Arrows() {
    game::ArrowManager& manager = game::ArrowManager::Instance();
    const int made = manager.arrow ? engine::GetPool().CreatedCount(*manager.arrow) : 0;
    if (made != arrowsMade_) {
        arrows_.clear();
        engine::ActiveScene().FindObjectsOfType(arrows_, true);
        arrowsMade_ = made;
    }
    return arrows_;
}

CatchBot::Plan CatchBot::Look() {
    CatchBot::Plan plan;
    const float duration = game::ArrowManager::Instance().duration;
    const float speed = game::StageBuilder::LaneZ / (duration > 0 ? duration : 1);
    for (game::ArrowModel* arrow : Arrows()) {
        if (!arrow->GetGameObject().ActiveInHierarchy()) continue;
        engine::Vector3 p = arrow->GetTransform().Position();
        const float arrival = p.z / speed;
        const size_t lane = static_cast<size_t>(LaneOf(p.x));
        for (int k = 0; k < CatchBot::HorizonSteps; ++k) {
            float t = static_cast<float>(k) * CatchBot::StepSeconds;
            if (!arrow->MustHit() && std::fabs(t - arrival) <= kDeadlyMargin) plan.deadly[static_cast<size_t>(k)][lane] = true;
            if (arrow->MustHit() && std::fabs(t - arrival) <= kStrikeMargin) plan.worth[static_cast<size_t>(k)][lane] = 1;
        }
    }
    return plan;
}

void CatchBot::MovePointer(float dx) {
    engine::Input& input = host_.GetInput();
    if (!pressed_) {
        pointer_ = {input.ScreenWidth() / 2, input.ScreenHeight() * 0.7f};
        input.QueuePointerDown(pointer_);
        pressed_ = true;
        return;
    }
    pointer_.x += dx;
    input.QueuePointerMove(pointer_);
}

void CatchBot::Steer(game::GameManager& level) {
    if (level_.Get() != &level) {
        level_ = &level;
        arrowsMade_ = -1;
    }
    if (!level.character || !level.character->isRun) return;
    game::Character& hero = *level.character;
    const float heroX = hero.GetTransform().Position().x;
    const int stepsPerLane = static_cast<int>(std::ceil(kLaneChangeSeconds / StepSeconds));
    const Plan plan = Look();
    if (target_ < 0) target_ = LaneOf(heroX);
    const float targetX = game::StageBuilder::LaneX[static_cast<size_t>(target_)];
    if (std::fabs(targetX - heroX) < kArrived) {
        // In the lane: plan the next move from here.
        target_ = BestLane(plan, target_, stepsPerLane).lane;
    } else if (BestLane(plan, target_, stepsPerLane).value < 0) {
        // On the way to a lane that turned deadly: plan again from where the hero is.
        target_ = BestLane(plan, LaneOf(heroX), stepsPerLane).lane;
    }
    const float error = game::StageBuilder::LaneX[static_cast<size_t>(target_)] - heroX;
    const float speed = std::clamp(error * kGain, -kTopSpeed, kTopSpeed);
    // The hero moves by (pointer - smoothed pointer) × speed × ratioScreen per second, and the
    // smoothed point trails a pointer moving at v by v / 20: a pointer speed of
    // 20 × u / (speed × ratio) moves the hero at u.
    const float ratio = 1080.0f / host_.GetInput().ScreenWidth();
    const float pointerSpeed = 20.0f * speed / (hero.speed * ratio);
    MovePointer(pointerSpeed / 60.0f);
}

} // namespace tool
