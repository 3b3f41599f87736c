#pragma once
// What the world renderer draws: every renderer and camera enabled on an active object, in the
// order they were enabled. Components list themselves in OnEnable and leave in OnDisable (so
// pooled objects in the pool are not drawn). The host installs one RenderWorld for the run
// (reached through engine::Renders()); a component enabled while none is installed is not
// listed. Main thread only.

#include "engine/core/Service.h"

#include <span>
#include <vector>

namespace engine {

class Camera;
class Renderer;

class RenderWorld {
public:
    RenderWorld() = default;
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    std::span<Renderer* const> Renderers() const { return renderers_; }

    // The first listed camera whose object carries the tag "MainCamera", or null.
    Camera* MainCamera() const;

private:
    friend class Renderer;
    friend class Camera;

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);

    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
};

inline RenderWorld& Renders() { return Service<RenderWorld>::Get(); }

} // namespace engine
