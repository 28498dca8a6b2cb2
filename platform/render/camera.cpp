/*
 * Converts between world, viewport and screen space for a camera placed by its object's transform.
 * Screen functions only scale by the pixel size and pass on to the viewport ones, which work in
 * camera space, where z is the depth. While enabled, the camera is registered with the render
 * system, which also picks the main one.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/input/screen.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"

namespace platform {

void Camera::describe(Fields<Camera>& f) {
    f.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("cullingMask", &Camera::cullingMask)
        .field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main(World& world) {
    auto* system = world.module<RenderSystem>();
    return system ? system->mainCamera() : nullptr;
}

void Camera::onEnable() {
    RenderSystem::of(world()).add(*this);
}

void Camera::onDisable() {
    if (auto* system = world().module<RenderSystem>()) system->remove(*this);
}

int Camera::pixelWidth() const {
    return world().screen().width;
}

int Camera::pixelHeight() const {
    return world().screen().height;
}

// A screen without height gives 1, which avoids a division by zero.
float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// Inverts the camera's pose, built with unit scale so that a scaled object does not distort the
// view.
Mat4 Camera::worldToCameraMatrix() const {
    return Mat4::trs(object().position(), object().rotation(), Vec3::one()).inverse();
}

Mat4 Camera::projectionMatrix() const {
    return Mat4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

// At a given depth the view is 2 * tan(fov / 2) * depth high, and `aspect` times as wide. With a
// field of view of 90 and an aspect of 2, viewport (1, 0.5) at depth 10 gives (20, 0, 10).
Vec3 Camera::viewportToCamera(Vec2 viewport, float depth) const {
    const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    return {(viewport.x * 2 - 1) * tanHalf * aspect() * depth,
            (viewport.y * 2 - 1) * tanHalf * depth, depth};
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
    const Quat rotation = object().rotation();
    const Vec3 onNearPlane = viewportToCamera(viewport, nearClipPlane);
    // In camera space the eye is the origin, so the offset to the near-plane point is also the
    // ray's direction. This needs a near plane distance above 0.
    return {object().position() + rotation * onNearPlane, normalize(rotation * onNearPlane)};
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    return viewportPointToRay(
        {pixel.x / static_cast<float>(pixelWidth()), pixel.y / static_cast<float>(pixelHeight())});
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Vec3 p = object().rotation().inverse() * (world - object().position());
    const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // On the camera's own plane every direction is at infinity; report the centre.
    if (p.z == 0) return {0.5f, 0.5f, 0};
    // Undoes viewportToCamera: with a field of view of 90 and an aspect of 2, camera-space (5, 0,
    // 10) gives x = (5 / 20 + 1) / 2 = 0.625. Behind the camera the negative z mirrors x and y, so
    // check its sign before using them.
    return {(p.x / (p.z * tanHalf * aspect()) + 1) * 0.5f, (p.y / (p.z * tanHalf) + 1) * 0.5f, p.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 viewport) const {
    return object().position() +
           object().rotation() * viewportToCamera({viewport.x, viewport.y}, viewport.z);
}

Vec3 Camera::screenToWorldPoint(Vec3 screenPoint) const {
    return viewportToWorldPoint({screenPoint.x / static_cast<float>(pixelWidth()),
                                 screenPoint.y / static_cast<float>(pixelHeight()), screenPoint.z});
}

}  // namespace platform
