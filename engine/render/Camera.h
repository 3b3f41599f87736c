#pragma once
// A perspective camera. It looks along its object's forward axis (+z) with its object's up
// (+y) as up; the field of view is vertical, in degrees; the clip distances are world units.
// The main camera is the first enabled camera (in enable order) whose object carries the tag
// "MainCamera" (Camera::Main(), null when there is none); the level's camera shakes on hits
// and holds the praise sprites. Projection() freezes the camera for one frame's drawing;
// the point helpers below build one and project a single point. Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/CameraProjection.h"

namespace engine {

class RenderWorld;

class Camera final : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    ~Camera() override;

    static Camera* Main();

    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return nearClip_; }
    void SetClipPlanes(float nearClip, float farClip);

    // The colour the frame is cleared to before the world is drawn.
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }

    CameraProjection Projection(Vector2 screenSize) const;

    Vector3 WorldToViewportPoint(Vector3 world, Vector2 screenSize) const {
        return Projection(screenSize).WorldToViewport(world);
    }
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
        return Projection(screenSize).WorldToScreen(world);
    }
    Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const {
        return Projection(screenSize).ScreenToWorld(screen);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    float fieldOfView_ = 60;
    float nearClip_ = 0.3f;
    float farClip_ = 1000;
    Color backgroundColor_ = Color::Black();
    RenderWorld* world_ = nullptr;
};

} // namespace engine
