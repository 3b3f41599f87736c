/*
 * Lists a renderer in the RenderWorld while it is enabled and chooses the material it draws with.
 * The world_ pointer set by RenderWorld::Add decides whether there is anything to undo later, so
 * disabling and then destroying removes it once.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderWorld.h"

namespace engine {

Renderer::~Renderer() {
    if (world_) world_->Remove(*this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownMaterial_.reset();
}

Material& Renderer::GetMaterial() {
    // The copy is taken once; later changes to the shared material do not reach it until
    // SetSharedMaterial drops the copy.
    if (!ownMaterial_) ownMaterial_ = std::make_unique<Material>(sharedMaterial_ ? *sharedMaterial_ : Material{});
    return *ownMaterial_;
}

const Material& Renderer::DrawnMaterial() const {
    static const Material kDefault{"Default"};
    if (ownMaterial_) return *ownMaterial_;
    if (sharedMaterial_) return *sharedMaterial_;
    return kDefault;
}

void Renderer::OnEnable() {
    if (RenderWorld* world = Service<RenderWorld>::TryGet()) world->Add(*this);
}

void Renderer::OnDisable() {
    if (world_) world_->Remove(*this);
}

} // namespace engine
