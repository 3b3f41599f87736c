/*
 * Keeps a camera registered with the render world while it is enabled, and packs its pose and lens
 * settings into a CameraProjection on request. Projection reads the current transform at each
 * call, so a result does not follow later movement.
 */
#include "engine/render/Camera.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

#include <cmath>
#include <numbers>

namespace engine {

Camera::~Camera() {
    if (world_) world_->Remove(*this);
}

Camera* Camera::Main() {
    RenderWorld* world = Service<RenderWorld>::TryGet();
    return world ? world->MainCamera() : nullptr;
}

void Camera::SetFieldOfView(float degrees) {
    // At 180 degrees the half angle would be 90, where the tangent in Projection has no finite
    // value.
    BR_ASSERT(degrees > 0 && degrees < 180, "field of view must be between 0 and 180 degrees");
    fieldOfView_ = degrees;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    BR_ASSERT(nearClip > 0 && farClip > nearClip, "clip planes need 0 < near < far");
    nearClip_ = nearClip;
    farClip_ = farClip;
}

CameraProjection Camera::Projection(Vector2 screenSize) const {
    const Transform& t = GetTransform();
    CameraProjection p;
    p.position = t.Position();
    p.rotation = t.Rotation();
    // Half the angle, in radians: 60 degrees gives tan(30°), about 0.577.
    p.tanHalfFov = std::tan(fieldOfView_ * 0.5f * std::numbers::pi_v<float> / 180);
    p.nearClip = nearClip_;
    p.farClip = farClip_;
    p.screenSize = screenSize;
    return p;
}

void Camera::OnEnable() {
    if (RenderWorld* world = Service<RenderWorld>::TryGet()) world->Add(*this);
}

void Camera::OnDisable() {
    if (world_) world_->Remove(*this);
}

} // namespace engine
