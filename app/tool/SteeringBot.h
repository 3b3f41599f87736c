#pragma once
// A steering bot for headless runs of a level, of one of two kinds:
// - Catch, the perfect player: it reads the level's whole note timeline and plans the next
//   3 s of music from it, so it is never surprised by an arrow that has not flown yet.
// - Human, a player's eyes and hand: it knows of an arrow only once the arrow has been in sight
//   (in flight) for kReactionSeconds, plans only from the arrows in flight, and steers no faster
//   than the hero the charts are made for (one lane in 0.2 s).
// Every frame the bot plans over the four lanes: where opponent arrows will reach the hero's
// line (deadly lanes, with a margin) and where player arrows will (worth a point), with lane
// changes taking as long as the hero needs to steer across. It steers towards the first lane
// of the best plan through the same pointer input a player's finger gives (press, drag). The
// level's objects are looked up once per level, not per frame: the arrows are the pool's
// copies, all made when the chart loads. Times are seconds of music time.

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
} // namespace game

namespace tool {

class SteeringBot {
public:
    enum class Kind { Catch, Human };
    static constexpr int Lanes = 4;
    static constexpr float StepSeconds = 0.05f;
    static constexpr int HorizonSteps = 60;
    // How long the human bot needs to see an arrow before it can act on it (s).
    static constexpr float kReactionSeconds = 0.25f;

    SteeringBot(engine::HeadlessHost& host, Kind kind) : host_(host), kind_(kind) {}

    // Called once per frame of the level, before the frame is stepped.
    void Steer(game::GameManager& level);

    // The lane to head for, given per step and lane whether it is deadly and what it is worth.
    struct Plan {
        std::array<std::array<bool, Lanes>, HorizonSteps> deadly{};
        std::array<std::array<int, Lanes>, HorizonSteps> worth{};

        // Marks an arrow that reaches the hero's line in `arrival` seconds on `lane`.
        void Add(float arrival, int lane, bool mustHit);
    };
    struct Choice {
        int lane;  // where to head from `fromLane`
        int value; // points of the best plan; negative when every plan meets an opponent arrow
    };
    static Choice BestLane(const Plan& plan, int fromLane, int stepsPerLane);

private:
    void MovePointer(float dx);
    Plan Look();
    Plan LookAtChart() const;
    Plan LookAtArrows();
    const std::vector<game::ArrowModel*>& Arrows();

    engine::Handle<game::GameManager> level_; // the level the arrows below belong to
    std::vector<game::ArrowModel*> arrows_;   // every arrow copy of that level, in flight or pooled
    int arrowsMade_ = -1;                     // the pool's count of arrow copies when they were listed

    engine::HeadlessHost& host_;
    Kind kind_;
    bool pressed_ = false;
    int target_ = -1; // the lane being steered to; kept until reached unless it turns deadly
    engine::Vector2 pointer_;
};

} // namespace tool
