/*
 * Keeps the menu's preview model, the held item copies and the stored choice in step. Awake loads
 * both stored items and calls InitModel, which replaces the model and hands over to InitWeapon,
 * which arms it and starts the turn. A weapon change alone enters at InitWeapon and keeps the
 * model.
 */
#include "game/progress/CharacterHolder.h"

#include "game/progress/DataManager.h"
#include "game/progress/ModelInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace game {
namespace {

bool IsZero(engine::Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

} // namespace

void CharacterHolder::Awake() {
    instance_ = this;
    if (!holder) holder = &GetGameObject();
    // Must be set before InitModel, which puts currentWeapon in the new model's hands.
    currentWeapon = DataManager::LoadCurrentWeapon();
    InitModel(DataManager::LoadCurrentCharacter());
}

void CharacterHolder::InitModel(const CharacterItem& character) {
    // The handle yields null if the model is already gone, so it is not destroyed twice.
    if (ModelInfo* old = model_.Get()) engine::Destroy(old->GetGameObject());
    currentModel = nullptr;
    model_ = nullptr;
    DataManager::SetCurrentCharacter(character);
    currentCharacter = character;
    if (!character.character) {
        engine::Log::Error("shop: the character \"{}\" has no model", character.name);
        return;
    }
    engine::GameObject& model = character.character->Instantiate(GetGameObject().GetScene(), &holder->GetTransform());
    currentModel = model.GetComponent<ModelInfo>();
    model_ = currentModel;
    if (currentModel) {
        if (!IsZero(customRotRight) && currentModel->rightHand)
            currentModel->rightHand->GetTransform().SetLocalEulerAngles(customRotRight);
        if (!IsZero(customRotLeft) && currentModel->leftHand)
            currentModel->leftHand->GetTransform().SetLocalEulerAngles(customRotLeft);
    }
    // A new model starts without the chosen weapon, so it is given again.
    InitWeapon(currentWeapon);
}

void CharacterHolder::InitWeapon(const WeaponItem& weapon) {
    if (ModelInfo* model = model_.Get()) model->ChangeWeapon(weapon.rightModel, weapon.leftModel, false);
    DataManager::SetCurrentWeapon(weapon);
    currentWeapon = weapon;
    Turn();
}

void CharacterHolder::Turn() {
    if (ModelInfo* model = model_.Get()) {
        engine::GameObject& object = model->GetGameObject();
        // Ends a turn still running, so that two tweens do not both set the angle.
        engine::Tweens().Kill(object);
        engine::Tweens()
            .Value(-360, 0, kTurnSeconds,
                   [&object](float degrees) {
                       object.GetTransform().SetLocalEulerAngles({0, degrees, 0});
                   })
            .SetTarget(object)
            .SetEase(engine::Ease::OutCubic);
    }
}

} // namespace game
