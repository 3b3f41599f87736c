/*
 * Finds a character model's hand objects by name when it awakes, then swaps the weapon copies
 * placed under them. ChangeWeapon treats each hand separately through Hold, which empties the hand
 * before adding a new copy. It relies on the hands being set, so for named hands it has an effect
 * only after Awake.
 */
#include "game/progress/ModelInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

// Searches depth first and returns the first match, so with duplicate names the one in the earlier
// branch wins. The root itself is not tested.
engine::GameObject* FindDescendant(engine::Transform& root, std::string_view name) {
    for (engine::Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return &child->GetGameObject();
        if (engine::GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

engine::GameObject* FindHand(engine::GameObject& model, const std::string& name) {
    if (name.empty()) return nullptr;
    engine::GameObject* hand = FindDescendant(model.GetTransform(), name);
    if (!hand) engine::Log::Warning("progress: model \"{}\" has no hand \"{}\"", model.Name(), name);
    return hand;
}

} // namespace

void ModelInfo::Awake() {
    if (!rightHand) rightHand = FindHand(GetGameObject(), rightHandName);
    if (!leftHand) leftHand = FindHand(GetGameObject(), leftHandName);
}

void ModelInfo::ChangeWeapon(const engine::PrefabRef& rightWp, const engine::PrefabRef& leftWp, bool isReverse) {
    Hold(rightHand, rightWp, isReverse);
    Hold(leftHand, leftWp, isReverse);
}

void ModelInfo::Hold(engine::GameObject* hand, const engine::PrefabRef& model, bool isReverse) {
    if (!hand) return;
    // Clearing comes before the model test, so passing no model disarms the hand.
    ClearChild(*hand);
    if (!model) return;
    engine::GameObject& copy = model->Instantiate(hand->GetScene(), &hand->GetTransform());
    if (isReverse) copy.GetTransform().SetLocalScale(copy.GetTransform().LocalScale() * -1.0f);
}

void ModelInfo::ClearChild(engine::GameObject& target) {
    engine::Transform& t = target.GetTransform();
    while (t.ChildCount() > 0) {
        engine::GameObject& child = t.GetChild(t.ChildCount() - 1)->GetGameObject();
        // Detaching is what ends the loop: destruction waits until the end of the frame, so
        // without it ChildCount would not fall.
        child.GetTransform().SetParent(nullptr, true);
        child.SetActive(false);
        child.GetScene().Destroy(child);
    }
}

} // namespace game
