#pragma once
// Base of the components that put something visible in the world (BodyRenderer,
// SpriteRenderer). While enabled on an active object a renderer is listed in the RenderWorld,
// where the renderer backend finds what to draw each frame.
//
// Materials. A renderer made from a template shares the template's material with every other
// copy (SharedMaterial): changing that one changes them all. GetMaterial() gives the renderer
// its own copy the first time it is called and returns that copy from then on, so the colour
// or texture offset of one arrow can change without touching the others. The backend draws
// DrawnMaterial(). Main thread only.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

class RenderWorld;

class Renderer : public Component {
public:
    ~Renderer() override;

    const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial_; }
    // Replaces the shared material; an own copy made earlier is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own material (a copy of the shared one, or a default material when none
    // is shared), made on the first call.
    Material& GetMaterial();
    bool HasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // The material to draw with: the own copy if there is one, else the shared one, else the
    // default white material.
    const Material& DrawnMaterial() const;

    // Drawing order among renderers at the same depth; higher draws later (on top).
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    std::shared_ptr<Material> sharedMaterial_;
    std::unique_ptr<Material> ownMaterial_;
    int sortingOrder_ = 0;
    RenderWorld* world_ = nullptr; // the world this renderer is listed in, while enabled
};

} // namespace engine
