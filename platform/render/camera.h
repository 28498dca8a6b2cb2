#pragma once

#include "platform/core/math.h"
#include "platform/render/frustum.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// A perspective camera. It looks along its object's forward axis (+z) with +y up, over the whole
// screen, and takes its aspect from the screen's size. Screen points are pixels with the origin
// at the bottom-left; viewport points run from (0, 0) at the bottom-left to (1, 1) at the
// top-right. The object's scale plays no part.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    LayerMask cullingMask = LayerMask::all();  // layers whose renderers it sees
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    static void describe(Fields<Camera>& f);

    // The first enabled camera, in the order they were enabled, on an active object tagged
    // "MainCamera"; null when there is none.
    static Camera* main(World& world);

    float aspect() const;  // screen width / height
    int pixelWidth() const;
    int pixelHeight() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 worldToClipMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum frustum() const { return Frustum::fromMatrix(worldToClipMatrix()); }

    // Rays start on the near plane and have unit direction.
    Ray screenPointToRay(Vec2 pixel) const;
    Ray viewportPointToRay(Vec2 viewport) const;
    // x and y in pixels (or viewport units); z is the distance in front of the camera along its
    // forward axis, in world units (negative behind it).
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 worldToViewportPoint(Vec3 world) const;
    // The inverses: z gives the distance in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // The point in camera space that a viewport point at `depth` maps to.
    Vec3 viewportToCamera(Vec2 viewport, float depth) const;
};

}  // namespace platform
