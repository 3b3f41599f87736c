/*
 * Keeps two lists of raw pointers, renderers and cameras, in step with a back pointer held in each
 * component. Add and Remove change both sides together, so a set world_ means the component is
 * listed. Either side may go first: a renderer's destructor takes it off the list, and the world's
 * destructor clears the back pointers.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

RenderWorld::~RenderWorld() {
    // Components outliving the world must not reach back into it.
    for (Renderer* r : renderers_) r->world_ = nullptr;
    for (Camera* c : cameras_) c->world_ = nullptr;
}

Camera* RenderWorld::MainCamera() const {
    for (Camera* camera : cameras_)
        if (camera->GetGameObject().CompareTag(Camera::kMainCameraTag)) return camera;
    return nullptr;
}

void RenderWorld::Add(Renderer& renderer) {
    // A component already listed, here or in another world, stays where it is, so a repeated call
    // adds no duplicate.
    if (renderer.world_) return;
    renderer.world_ = this;
    renderers_.push_back(&renderer);
}

void RenderWorld::Remove(Renderer& renderer) {
    if (renderer.world_ != this) return;
    renderer.world_ = nullptr;
    // Erasing keeps the order of the rest, on which MainCamera's first match depends.
    std::erase(renderers_, &renderer);
}

void RenderWorld::Add(Camera& camera) {
    if (camera.world_) return;
    camera.world_ = this;
    cameras_.push_back(&camera);
}

void RenderWorld::Remove(Camera& camera) {
    if (camera.world_ != this) return;
    camera.world_ = nullptr;
    std::erase(cameras_, &camera);
}

} // namespace engine
