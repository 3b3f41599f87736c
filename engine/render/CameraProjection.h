#pragma once
// A camera's perspective projection frozen for one frame and one screen size: the renderer
// makes one per frame and projects every vertex through it; the UI uses it to place things
// over world points. Three spaces:
//   view      world units from the camera: x right, y up, z forward (the depth)
//   viewport  0..1 across the screen, x right, y UP from the bottom; z is the depth
//   screen    pixels, origin at the top left, y DOWN (the convention of engine/input); z is the depth
// A point with depth below NearClip() is behind or too close to the camera: its screen
// position means nothing and the renderer culls it. Main thread only.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

struct CameraProjection {
    Vector3 position;               // camera, world
    Quaternion rotation;            // camera, world
    float tanHalfFov = 0.57735f;    // tangent of half the vertical field of view
    float nearClip = 0.3f;          // world units
    float farClip = 1000;           // world units
    Vector2 screenSize{1080, 1920}; // pixels

    float Aspect() const { return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f; }

    Vector3 WorldToView(Vector3 world) const { return rotation.Inverse() * (world - position); }
    Vector3 ViewToWorld(Vector3 view) const { return position + rotation * view; }

    Vector3 WorldToViewport(Vector3 world) const;
    Vector3 WorldToScreen(Vector3 world) const;
    // The world point at screen pixel (x, y) and depth z (world units in front of the camera).
    Vector3 ScreenToWorld(Vector3 screen) const;

    // Screen pixels covered by one world unit at this depth (sizes of sprites and particles).
    float PixelsPerUnitAt(float depth) const;

    bool IsVisibleDepth(float depth) const { return depth >= nearClip && depth <= farClip; }
};

} // namespace engine
