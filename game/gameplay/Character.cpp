/*
 * Runs the hero of a level: dresses him in the chosen character and weapon, moves him sideways
 * from keys, stick or drag, and settles what happens when an arrow touches him. Dress must come
 * first, since it places the model, finds the animator and connects the sensor; Begin then turns
 * him round, and Run lets Update take input. Each frame moves the hero and then puts the sensor on
 * his nearest lane, and the sensor's callback leads to OnArrow, which scores a hit or ends the
 * run. The flags isRun, isDead and won_ decide which of these steps still act.
 */
#include "game/gameplay/Character.h"

#include "game/common/AccessibilitySettings.h"
#include "game/common/SoundManager.h"
#include "game/common/VibrateManager.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/CheckCollider.h"
#include "game/gameplay/FloatText.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ParticleColor.h"
#include "game/progress/CharacterModel.h"
#include "game/progress/DataManager.h"
#include "game/progress/ModelInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/pool/Pool.h"
#include "engine/render/Camera.h"
#include "engine/time/FrameTime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr int kRun = engine::Animator::StringToHash("Run");
constexpr int kAttack = engine::Animator::StringToHash("Attack");
constexpr int kCombo = engine::Animator::StringToHash("Combo");
constexpr int kSpeed = engine::Animator::StringToHash("Speed");
constexpr int kHit = engine::Animator::StringToHash("Hit");
constexpr int kRevive = engine::Animator::StringToHash("Revive");
constexpr int kWin = engine::Animator::StringToHash("Win");

constexpr engine::Vector3 kTurnedAround{0, 180, 0}; // Euler degrees: facing the camera
constexpr float kBeginSeconds = 1;
constexpr float kWinStepSeconds = 0.25f;
constexpr float kHitShakeSeconds = 0.1f, kHitShakeStrength = 0.1f;
constexpr float kDeathShakeSeconds = 0.5f, kDeathShakeStrength = 0.5f;
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90;

// Without an event system a press counts as off the UI, so dragging still works.
bool PressedOverUi() {
    engine::EventSystem* events = engine::EventSystem::Current();
    return events && events->PointerWentDownOverUi();
}

} // namespace

// Reduced motion is read once here, so a later change of the setting does not affect this hero's
// camera shakes.
void Character::Awake() {
    steadyCamera_ = AccessibilitySettings::ReducedMotion();
    Dress();
}

void Character::Dress() {
    // Scales drags in pixels to the reference width: a screen twice as wide gives 0.5, so the same
    // fraction of the screen moves the hero equally far. The floor of 1 prevents a division by
    // zero.
    ratioScreen = ReferenceScreenWidth / std::max(engine::GetInput().ScreenWidth(), 1.0f);

    engine::Transform& self = GetTransform();
    // Runs backwards because detaching a child shifts the indices of those after it. Children
    // without a CharacterModel, such as effect holders, stay.
    for (int i = self.ChildCount() - 1; i >= 0; --i) {
        engine::GameObject& child = self.GetChild(i)->GetGameObject();
        if (!child.GetComponent<CharacterModel>()) continue;
        child.GetTransform().SetParent(nullptr, true);
        child.SetActive(false);
        engine::Destroy(child);
    }
    const CharacterItem character = DataManager::LoadCurrentCharacter();
    if (character.character) {
        engine::GameObject& dressed = character.character->Instantiate(GetGameObject().GetScene(), &self);
        model = dressed.GetComponent<CharacterModel>();
        if (!model) engine::Log::Error("stage: the model of character \"{}\" has no CharacterModel", character.name);
        if (ModelInfo* info = dressed.GetComponent<ModelInfo>()) {
            const WeaponItem weapon = DataManager::LoadCurrentWeapon();
            info->ChangeWeapon(weapon.rightModel, weapon.leftModel, false);
        } else {
            engine::Log::Error("stage: the model of character \"{}\" has no ModelInfo", character.name);
        }
    }

    if (effect) engine::GetPool().Prewarm(*effect, EffectWarmCount);
    if (model) {
        model->Init(right, left);
        animator = model->animator;
    }
    if (hitEffectHolder) {
        engine::Transform& holder = hitEffectHolder->GetTransform();
        holder.SetPosition(holder.Position() + engine::Vector3{0, character.height, 0});
    }
    // The rest point must be read before the first PlaceSensor below, which overwrites the
    // sensor's position.
    if (checkCollider) {
        checkCollider->onColliderArrow = [this](ArrowModel& arrow) { OnArrow(arrow); };
        sensorRest_ = checkCollider->GetTransform().LocalPosition();
    }
    self.SetEulerAngles(kTurnedAround);
    PlaceSensor();
}

void Character::Begin() { engine::Tweens().Rotate(GetGameObject(), engine::Vector3::Zero(), kBeginSeconds); }

void Character::Run() {
    if (animator) animator->SetBool(kRun, true);
    isRun = true;
}

// Clearing isRun stops input, and won_ makes OnArrow ignore arrows still in flight. The hero moves
// to the world origin in 0.25 s, turns to the camera in another 0.25 s, and only then starts the
// win animation.
void Character::Win() {
    isRun = false;
    won_ = true;
    engine::TweenManager& tweens = engine::Tweens();
    tweens.Sequence()
        .Append(tweens.Move(GetGameObject(), engine::Vector3::Zero(), kWinStepSeconds))
        .Append(tweens.Rotate(GetGameObject(), kTurnedAround, kWinStepSeconds))
        .AppendCallback([this] {
            if (animator) animator->SetTrigger(kWin);
        });
}

// The grace time counts down only while isRun is set. It spares the hero from opponent arrows;
// player arrows are still struck during it.
void Character::Revive() {
    if (animator) animator->SetTrigger(kRevive);
    isDead = false;
    invisibleTime = GraceSeconds;
}

void Character::Init(float animSpeed) {
    if (animator) animator->SetFloat(kSpeed, animSpeed);
}

void Character::Update() {
    if (isRun) {
        const float dt = engine::Time().DeltaTime();
        if (invisibleTime > 0) invisibleTime -= dt;
        const engine::Input& input = engine::GetInput();
        // A press while time stands still is ignored. The swing itself strikes nothing: arrows are
        // struck by touch, in OnArrow.
        if (engine::Time().TimeScale() > 0 &&
            (input.KeyWentDown(engine::Key::Space) || input.PadWentDown(engine::PadButton::A)))
            Attack();
        if (!isDead) Move(dt);
    }
    // Runs even when the hero is not running, because the Begin and Win tweens still turn or move
    // him.
    PlaceSensor();
}

void Character::Move(float dt) {
    const engine::Input& input = engine::GetInput();
    if (engine::Time().TimeScale() > 0) {
        using engine::Key, engine::PadButton;
        if (input.KeyWentDown(Key::Left) || input.KeyWentDown(Key::A) || input.PadWentDown(PadButton::Left))
            StepToNextLane(-1);
        if (input.KeyWentDown(Key::Right) || input.KeyWentDown(Key::D) || input.PadWentDown(PadButton::Right))
            StepToNextLane(1);
        // Comes after the keys, so a deflected stick replaces a lane step made in the same frame.
        if (!input.StickAtRest()) FollowStick(input.Stick().x);
    }
    if (input.PointerWentDown()) {
        lastPositon = input.PointerPosition();
        // Decided once per press: a drag that began on a button never steers, even after it leaves
        // the button.
        pressOnUi_ = PressedOverUi();
    }
    if (input.PointerHeld() && !pressOnUi_) {
        laneTarget_.reset(); // a drag takes over from the keys
        Steer(dt);
    }
    MoveToLaneTarget(dt);
}

// Steps from the pending target if there is one, so quick presses add up. With lanes at -3, -1, 1
// and 3 and the hero at -0.8, one press right targets 1, and a second before he arrives targets 3.
// Lanes must be listed from left to right.
void Character::StepToNextLane(int step) {
    if (laneX.empty()) return;
    const float from = laneTarget_ ? *laneTarget_ : GetTransform().Position().x;
    const int last = static_cast<int>(laneX.size()) - 1;
    const int lane = std::clamp(NearestLane(from) + step, 0, last);
    laneTarget_ = std::clamp(laneX[static_cast<size_t>(lane)], clamp.x, clamp.y);
}

// Maps the stick onto the whole road without snapping to lanes. With outer lanes at -3 and 3, a
// stick at 0.5 gives 0.75 of the way across, so the target is 1.5.
void Character::FollowStick(float stickX) {
    if (laneX.empty()) return;
    const float left = laneX.front(), right = laneX.back();
    const float across = std::clamp((stickX + 1) * 0.5f, 0.0f, 1.0f);
    laneTarget_ = std::clamp(left + (right - left) * across, clamp.x, clamp.y);
}

void Character::MoveToLaneTarget(float dt) {
    if (!laneTarget_) return;
    engine::Transform& self = GetTransform();
    engine::Vector3 position = self.Position();
    const float gap = *laneTarget_ - position.x;
    const float reach = KeyStepSpeed * dt;
    // Landing exactly on the target once it is within one frame's reach keeps the hero from
    // overshooting and swinging back and forth.
    if (std::abs(gap) <= reach) {
        position.x = *laneTarget_;
        laneTarget_.reset();
    } else {
        position.x += gap > 0 ? reach : -reach;
    }
    self.SetPosition(position);
}

// lastPositon trails the pointer, so the hero glides on briefly after the finger stops. With a
// blend of 0.25 and a jump of 100 pixels, successive deltas are 100, 75 and 56.25.
void Character::Steer(float dt) {
    const engine::Input& input = engine::GetInput();
    // A trailing point at the screen's origin counts as unset and starts at the pointer, giving no
    // movement this frame.
    if (lastPositon.SqrMagnitude() < 1e-10f) lastPositon = input.PointerPosition();
    currentPositon = input.PointerPosition();
    deltaPositon = currentPositon - lastPositon;
    lastPositon = engine::Vector2::Lerp(lastPositon, currentPositon, std::clamp(dt * SmoothingRate, 0.0f, 1.0f));

    engine::Transform& self = GetTransform();
    engine::Vector3 position = self.Position();
    position.x = std::clamp(position.x + deltaPositon.x * speed * ratioScreen * dt, clamp.x, clamp.y);
    self.SetPosition(position);
}

// Returns -1 when there are no lanes; callers must check before indexing.
int Character::NearestLane(float x) const {
    int nearest = -1;
    float best = 0;
    for (size_t i = 0; i < laneX.size(); ++i) {
        const float distance = std::abs(laneX[i] - x);
        if (nearest < 0 || distance < best) { // strictly nearer: a tie keeps the left lane
            nearest = static_cast<int>(i);
            best = distance;
        }
    }
    return nearest;
}

int Character::Lane() const { return NearestLane(GetTransform().Position().x); }

// From where the scene put it under the hero, the sensor moves sideways onto the lane's line.
// Recomputed from that rest point every frame, so the hero's turns never carry it off.
void Character::PlaceSensor() {
    const int lane = Lane();
    if (lane < 0 || !checkCollider) return;
    engine::Vector3 position = GetTransform().TransformPoint(sensorRest_);
    // Replacing x makes the sensor jump from lane to lane, so it never tests between two lanes
    // while the hero crosses.
    position.x = laneX[static_cast<size_t>(lane)];
    checkCollider->GetTransform().SetPosition(position);
}

void Character::Attack() {
    VibrateManager::Instance().Haptic(engine::HapticKind::HeavyImpact);
    FloatText::PopupText(0);
    if (model) model->weight = 0;
    if (animator) {
        animator->SetTrigger(kAttack);
        animator->SetFloat(kCombo, combo);
    }
    if (engine::ParticleSystem* splash = splashEffect[static_cast<size_t>(combo)]) splash->Play(true);
    engine::Tweens().Kill(CharacterModel::SplashDoneId);
    // Cycles 0, 1, 2, 0. It advances last, so the animation and the splash above use the same
    // step.
    combo = combo + 1 > 2 ? 0 : combo + 1;
}

void Character::OnArrow(ArrowModel& arrow) {
    if (won_) return;
    // Taken before Hit or Collider, which send the arrow back to the pool.
    const engine::Vector3 touched = arrow.GetTransform().Position() - engine::Vector3{0, 0, EffectBack};
    LevelController* level = LevelController::Current();
    if (arrow.MustHit()) {
        if (effect) {
            engine::GameObject& hit = engine::GetPool().Spawn(*effect, touched, engine::Quaternion::Identity());
            if (auto* colour = hit.GetComponent<ParticleColor>())
                colour->ChangeColor(ArrowManager::Instance().GetColor(arrow.CurrentDirection()));
        }
        Attack();
        // The arrow's colour and direction must be read before this call, which ends its flight
        // and despawns it.
        arrow.Hit();
        if (level) level->AddScore();
        ShakeCamera(kHitShakeSeconds, kHitShakeStrength);
        SoundEx::Play(SoundManager::Instance().GetSoundTable().soundSplash, 1);
        return;
    }
    // An arrow met during grace or after death flies on untouched, and Lose runs once per death.
    if (invisibleTime > 0 || isDead) return;
    ShakeCamera(kDeathShakeSeconds, kDeathShakeStrength);
    arrow.Collider();
    if (colliderEffect) engine::Instantiate(*colliderEffect, touched, engine::Quaternion::Identity());
    VibrateManager::Instance().Haptic(engine::HapticKind::Failure);
    // Set before Lose, so anything Lose triggers already finds the hero dead.
    isDead = true;
    if (level) level->Lose();
    if (animator) animator->SetTrigger(kHit);
    engine::Log::Debug("stage: Loser");
}

// A shake still running is completed first: it puts the camera back exactly where it stood,
// so shakes that overlap never leave the camera displaced.
void Character::ShakeCamera(float seconds, float strength) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || steadyCamera_) return;
    cameraShake_.Kill(true);
    cameraShake_ = engine::Tweens().ShakePosition(camera->GetGameObject(), seconds, strength, kShakeVibrato,
                                                  kShakeRandomness, true);
}

} // namespace game
