#pragma once
// The hero: runs at the bottom of the lanes, on the hero's line (world z = 0), and is steered
// sideways by dragging a finger anywhere on the screen. It never strikes on command: whatever
// arrow enters its sensor decides. A player arrow is struck at once (score, burst, effects),
// even while the hero is dead; an opponent arrow kills the hero and loses the level, unless the
// hero is in its grace time after a revive. Around it stand the dressed model (CharacterModel,
// holding the weapon through hand IK), the sensor (CheckCollider), the pooled hit effect
// (ParticleColor) and the praise (FloatText).
//
// Steering, every frame of game time dt while running and alive: the hero's x moves by
// (finger - smoothed finger).x × speed × ratioScreen × dt, clamped to `clamp`, where the
// smoothed finger closes clamp(dt × 20, 0, 1) of its gap to the finger each frame and
// ratioScreen = 1080 / screen width scales any screen to a 1080-pixel-wide one. So a drag of
// d pixels moves the hero about d × ratioScreen × speed / 20 world units, a still finger brings
// it to rest within a fraction of a second, and a pause (dt = 0) holds it. A press that starts
// on the UI (a button, a popup) does not steer until the finger is lifted. On a keyboard, Left
// or A and Right or D send the hero to the next lane at KeyStepSpeed, and so does the D-pad of
// a gamepad; a drag takes over. The gamepad's left stick, out of its rest, places the hero
// across the lanes (all the way left: over the left lane's x, all the way right: over the
// right one's) at KeyStepSpeed; let go, the hero stays where the stick last sent it. Space or the pad's A
// swings the weapon (for show). Keys and the pad do nothing while the game is paused.
//
// Lanes: the hero always stands in exactly one lane, the nearest one (at the exact midpoint
// between two, the left one), and its sensor sits on that lane's line each frame, so only
// that lane's arrows can touch it and no position is out of every lane's reach. Once the hero
// has won, contacts change nothing.
//
// Strikes and hits shake the camera, unless the player chose reduced motion (read when the hero
// is created).
//
// Created when the level scene is built (Awake): it dresses itself with the current character
// and weapon. The level controller then calls Begin, Init, Run, Win and Revive and reads
// isDead. Main thread only: Update, contacts from the physics step, tween callbacks.

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector2.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <optional>
#include <vector>

namespace game {

class ArrowModel;
class CharacterModel;
class CheckCollider;

class Character : public engine::Component {
public:
    static constexpr float ReferenceScreenWidth = 1080; // pixels
    static constexpr float SmoothingRate = 20;          // per second: how fast the smoothed finger follows
    static constexpr float GraceSeconds = 3;
    static constexpr float EffectBack = 0.5f; // effects stand this far towards -z of the arrow
    static constexpr int EffectWarmCount = 4;
    static constexpr float KeyStepSpeed = 12; // world units per second of game time

    // Set by the scene.
    float speed = 0;                                       // steering gain
    engine::Vector2 clamp;                                 // lowest and highest world x
    engine::GameObject* hitEffectHolder = nullptr;         // moved up by the character's height
    std::array<engine::ParticleSystem*, 3> splashEffect{}; // swing effect per combo step
    engine::GameObject* right = nullptr;                   // the right hand's weapon pose
    engine::GameObject* left = nullptr;                    // the left hand's weapon pose
    CheckCollider* checkCollider = nullptr;                // on a child of the hero
    engine::PrefabRef effect;                              // pooled hit effect (a ParticleColor)
    engine::PrefabRef colliderEffect;                      // made where a fatal arrow touched
    std::vector<float> laneX;                              // world x of the lanes, left to right

    // State.
    engine::Animator* animator = nullptr; // the model's
    CharacterModel* model = nullptr;
    float combo = 0; // step of the next swing: 0, 1 or 2
    float ratioScreen = 1;
    engine::Vector2 currentPositon; // pointer, screen pixels
    engine::Vector2 lastPositon;    // smoothed pointer, screen pixels
    engine::Vector2 deltaPositon;
    float invisibleTime = 0; // seconds of grace left
    bool isDead = false;
    bool isRun = false;

    void Begin();
    void Run();
    void Win();
    void Revive();
    void Init(float animSpeed);
    // A swing: haptic, praise, hands let go, the combo's animation and splash effect.
    void Attack();
    // An arrow entered the sensor.
    void OnArrow(ArrowModel& arrow);
    // The lane the hero stands in: the nearest (the left one at a midpoint); -1 without lanes.
    int Lane() const;

    void Awake() override;
    void Update() override;

private:
    void Dress();
    void Move(float dt);
    void Steer(float dt);
    // The stick's x (-1..1) as a place across the lanes.
    void FollowStick(float stickX);
    void StepToNextLane(int step);
    void MoveToLaneTarget(float dt);
    void PlaceSensor();
    int NearestLane(float x) const;
    void ShakeCamera(float seconds, float strength);

    bool pressOnUi_ = false; // the press being held started on the UI
    bool won_ = false;
    engine::Vector3 sensorRest_;      // local position the scene gave the sensor (a child of the hero)
    std::optional<float> laneTarget_; // world x a lane key or the stick sends the hero to
    engine::TweenHandle cameraShake_;
    bool steadyCamera_ = false; // reduced motion: strikes and hits never shake the camera
};

} // namespace game
