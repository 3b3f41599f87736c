#pragma once
// A steering bot for headless runs of a level. Every frame it plans the next 1.5 s over the
// four lanes: where opponent arrows will reach the hero's line (deadly lanes, with a margin)
// and where player arrows will (worth a point), with lane changes taking as long as the hero
// needs to steer across. It steers towards the first lane of the best plan through the same
// pointer input a player's finger gives (press, drag). The level's objects are looked up once
// per level, not per frame: the arrows are the pool's copies, all made when the chart loads.

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"

#include <array>
#include <vector>

namespace engine {
class HeadlessHost;
}
namespace game {
class ArrowModel;
class GameManager;
}

namespace tool {

class CatchBot {
public:
    static constexpr int Lanes = 4;
    static constexpr float StepSeconds = 0.05f;
    static constexpr int HorizonSteps = 30;

    explicit CatchBot(engine::HeadlessHost& host) : host_(host) {}

    // Called once per frame of the level, before the frame is stepped.
    void Steer(game::GameManager& level);

    // The lane to head for, given per step and lane whether it is deadly and what it is worth.
    struct Plan {
        std::array<std::array<bool, Lanes>, HorizonSteps> deadly{};
        std::array<std::array<int, Lanes>, HorizonSteps> worth{};
    };
    struct Choice {
        int lane;   // where to head from `fromLane`
        int value;  // points of the best plan; negative when every plan meets an opponent arrow
    };
    static Choice BestLane(const Plan& plan, int fromLane, int stepsPerLane);

private:
    void MovePointer(float dx);
    Plan Look();
    const std::vector<game::ArrowModel*>& Arrows();

    engine::Handle<game::GameManager> level_;  // the level the arrows below belong to
    std::vector<game::ArrowModel*> arrows_;    // every arrow copy of that level, in flight or pooled
    int arrowsMade_ = -1;                      // the pool's count of arrow copies when they were listed

    engine::HeadlessHost& host_;
    bool pressed_ = false;
    int target_ = -1;  // the lane being steered to; kept until reached unless it turns deadly
    engine::Vector2 pointer_;
};

} // namespace tool
