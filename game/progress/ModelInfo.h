#pragma once
// The component on every character model that holds the weapon: the two objects under which
// the weapon's hand models are placed (each a hand's grip point). A model made from a JSON
// object tree names them (`rightHandName`, `leftHandName`, descendants of the model) and they
// are found when it awakes. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

#include <string>

namespace game {

class ModelInfo : public engine::Component {
public:
    engine::GameObject* rightHand = nullptr;
    engine::GameObject* leftHand = nullptr;
    std::string rightHandName; // found under the model when `rightHand` is not set
    std::string leftHandName;

    // Replaces what each hand holds with a copy of its model. isReverse negates all three
    // components of each copy's local scale (a mirrored weapon). A missing model or hand
    // leaves that hand empty.
    void ChangeWeapon(const engine::PrefabRef& rightWp, const engine::PrefabRef& leftWp, bool isReverse);
    // Destroys every child of target. They leave the target at once (the destruction itself
    // happens at the end of the frame), so the hand holds only what is added after.
    static void ClearChild(engine::GameObject& target);

    void Awake() override;

private:
    static void Hold(engine::GameObject* hand, const engine::PrefabRef& model, bool isReverse);
};

} // namespace game
