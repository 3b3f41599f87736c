#include "engine/render/CameraProjection.h"

namespace engine {

Vector3 CameraProjection::WorldToViewport(Vector3 world) const {
    Vector3 view = WorldToView(world);
    // At depth z the visible half-height is z × tan(fov / 2); points at or behind the camera
    // keep their depth so the caller can cull them.
    float depth = view.z;
    float halfHeight = (depth != 0 ? depth : 1e-6f) * tanHalfFov;
    float halfWidth = halfHeight * Aspect();
    return {0.5f + 0.5f * view.x / halfWidth, 0.5f + 0.5f * view.y / halfHeight, depth};
}

Vector3 CameraProjection::WorldToScreen(Vector3 world) const {
    Vector3 viewport = WorldToViewport(world);
    return {viewport.x * screenSize.x, (1 - viewport.y) * screenSize.y, viewport.z};
}

Vector3 CameraProjection::ScreenToWorld(Vector3 screen) const {
    float depth = screen.z;
    float vx = screenSize.x > 0 ? screen.x / screenSize.x : 0.5f;
    float vy = screenSize.y > 0 ? 1 - screen.y / screenSize.y : 0.5f;
    float halfHeight = depth * tanHalfFov;
    float halfWidth = halfHeight * Aspect();
    return ViewToWorld({(vx - 0.5f) * 2 * halfWidth, (vy - 0.5f) * 2 * halfHeight, depth});
}

float CameraProjection::PixelsPerUnitAt(float depth) const {
    if (depth <= 0) return 0;
    return screenSize.y / (2 * depth * tanHalfFov);
}

} // namespace engine
