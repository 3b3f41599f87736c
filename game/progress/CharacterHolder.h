#pragma once
// The hero preview of the menu: a copy of the current character's model under `holder`, with
// the current weapon in both hands. Choosing an item in the shop shows it at once, stores it as
// the current choice (the next level dresses the hero from it) and gives the preview a turn.
// Hand rotations are degrees about x, y, z; (0, 0, 0) keeps the model's own. Main thread only.

#include "game/progress/CharacterItem.h"
#include "game/progress/WeaponItem.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vector3.h"

namespace game {

class ModelInfo;

class CharacterHolder : public engine::Component {
public:
    static constexpr float kTurnSeconds = 0.6f;

    static CharacterHolder* Instance() { return instance_.Get(); }

    WeaponItem currentWeapon;
    CharacterItem currentCharacter;
    ModelInfo* currentModel = nullptr;
    engine::GameObject* holder = nullptr; // this object when not set
    engine::Vector3 customRotRight;
    engine::Vector3 customRotLeft;

    void InitModel(const CharacterItem& character);
    void InitWeapon(const WeaponItem& weapon);

    void Awake() override;

private:
    void Turn();

    static inline engine::Handle<CharacterHolder> instance_;
    engine::Handle<ModelInfo> model_; // currentModel, tested before use
};

} // namespace game
