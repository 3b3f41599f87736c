/*
 * Runs the object side of activation: a change of flag or parent leads to
 * RefreshActiveInHierarchy, which hands the components to the Scene and then walks down to the
 * children. A new component gets its owner and its place in the list before the Scene hears of it,
 * because Awake may run inside that call.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

// Components go before the transform so that their destructors still see the tree.
GameObject::~GameObject() { components_.clear(); }

void GameObject::SetLayer(int layer) {
    BR_ASSERT(layer >= 0 && layer <= 31, "layers are 0 to 31");
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    scene_->OnComponentAttached(ref);
}

// Reads the parent's stored flag, so parents must refresh before children. An unchanged result
// ends the descent: a child switched off itself stays untouched when its parent comes back.
void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_.Parent();
    bool active = activeSelf_ && (parent == nullptr || parent->GetGameObject().ActiveInHierarchy());
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (active)
            scene_->Activate(c);
        else
            scene_->Deactivate(c);
    }
    for (size_t i = 0; i < transform_.Children().size(); ++i)
        transform_.Children()[i]->GetGameObject().RefreshActiveInHierarchy();
}

} // namespace engine
