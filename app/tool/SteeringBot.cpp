#include "SteeringBot.h"

#include "game/common/SoundManager.h"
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
// Steering: hero speed per unit of distance, and its top speed (world units / s). The catch bot
// has a quick finger; the human bot's hand is tuned so that one lane change, from standing to
// standing in the next lane, takes the charts' 0.2 s (the hero trails the finger a little, so
// the finger moves a little faster than that).
struct Steering {
    float gain;
    float topSpeed;
};
constexpr Steering kCatchSteering{14, 16};
constexpr Steering kHumanSteering{20, 12};
// Seconds to cross one lane: the hero speed the charts are made and checked for, so a plan
// the bot finds is one the chart promises (the steering above reaches it).
constexpr float kLaneChangeSeconds = static_cast<float>(content::PlayRules::kLaneChangeSeconds);
constexpr int kDeath = -100000;
// Closer than this to a lane's centre counts as standing in it (world units).
constexpr float kArrived = 0.15f;

int LaneOf(float x) {
    int best = 0;
    for (int lane = 1; lane < SteeringBot::Lanes; ++lane)
        if (std::fabs(game::StageBuilder::LaneX[static_cast<size_t>(lane)] - x) <
            std::fabs(game::StageBuilder::LaneX[static_cast<size_t>(best)] - x))
            best = lane;
    return best;
}

} // namespace

SteeringBot::Choice SteeringBot::BestLane(const Plan& plan, int fromLane, int stepsPerLane) {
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
                    clear = !plan.deadly[static_cast<size_t>(j)][lu] &&
                            !plan.deadly[static_cast<size_t>(j)][static_cast<size_t>(to)];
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
const std::vector<game::ArrowModel*>& SteeringBot::Arrows() {
    game::ArrowManager& manager = game::ArrowManager::Instance();
    const int made = manager.arrow ? engine::GetPool().CreatedCount(*manager.arrow) : 0;
    if (made != arrowsMade_) {
        arrows_.clear();
        engine::ActiveScene().FindObjectsOfType(arrows_, true);
        arrowsMade_ = made;
    }
    return arrows_;
}

void SteeringBot::Plan::Add(float arrival, int lane, bool mustHit) {
    if (lane < 0 || lane >= Lanes) return;
    for (int k = 0; k < HorizonSteps; ++k) {
        const float t = static_cast<float>(k) * StepSeconds;
        const size_t ku = static_cast<size_t>(k), lu = static_cast<size_t>(lane);
        if (!mustHit && std::fabs(t - arrival) <= kDeadlyMargin) deadly[ku][lu] = true;
        if (mustHit && std::fabs(t - arrival) <= kStrikeMargin) worth[ku][lu] = 1;
    }
}

SteeringBot::Plan SteeringBot::Look() { return kind_ == Kind::Catch ? LookAtChart() : LookAtArrows(); }

SteeringBot::Plan SteeringBot::LookAtChart() const {
    // Every note from the ones just passing the hero to the end of the horizon, flown or not.
    Plan plan;
    const std::vector<game::NoteData>& notes = game::ArrowManager::Instance().noteData;
    const float now = game::SoundManager::Instance().MusicTime();
    const float horizon = static_cast<float>(HorizonSteps) * StepSeconds;
    auto first = std::lower_bound(notes.begin(), notes.end(), now - kDeadlyMargin,
                                  [](const game::NoteData& note, float time) { return note.time < time; });
    for (auto note = first; note != notes.end() && note->time - now <= horizon + kDeadlyMargin; ++note)
        plan.Add(note->time - now, note->type, note->mustHit);
    return plan;
}

SteeringBot::Plan SteeringBot::LookAtArrows() {
    // The arrows in flight that have been in sight long enough to be acted on.
    Plan plan;
    const float duration = game::ArrowManager::Instance().duration;
    const float speed = game::StageBuilder::LaneZ / (duration > 0 ? duration : 1);
    for (game::ArrowModel* arrow : Arrows()) {
        if (!arrow->GetGameObject().ActiveInHierarchy()) continue;
        engine::Vector3 p = arrow->GetTransform().Position();
        const float arrival = p.z / speed;
        if (duration - arrival < kReactionSeconds) continue;
        plan.Add(arrival, LaneOf(p.x), arrow->MustHit());
    }
    return plan;
}

void SteeringBot::MovePointer(float dx) {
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

void SteeringBot::Steer(game::GameManager& level) {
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
    const Steering steering = kind_ == Kind::Catch ? kCatchSteering : kHumanSteering;
    const float speed = std::clamp(error * steering.gain, -steering.topSpeed, steering.topSpeed);
    // The hero moves by (pointer - smoothed pointer) × speed × ratioScreen per second, and the
    // smoothed point trails a pointer moving at v by v / 20: a pointer speed of
    // 20 × u / (speed × ratio) moves the hero at u.
    const float ratio = 1080.0f / host_.GetInput().ScreenWidth();
    const float pointerSpeed = 20.0f * speed / (hero.speed * ratio);
    MovePointer(pointerSpeed / 60.0f);
}

} // namespace tool
