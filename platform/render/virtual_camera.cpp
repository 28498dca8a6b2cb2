/*
 * Moves a camera's object in three steps that build on one another: follow a target, turn toward a
 * target, then slide along the view axis until the renderers on chosen layers fit. The last step
 * first looks for a remembered framing whose inputs are all identical and reuses its position, so
 * an unchanged view needs a comparison of bounds instead of a new fit. Enabling the camera enters
 * it in the render system, which gives the number that settles equal priorities.
 */
#include "platform/render/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/input/screen.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

namespace platform {

void VirtualCamera::describe(Fields<VirtualCamera>& f) {
    f.field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("followOffset", &VirtualCamera::followOffset)
        .field("damping", &VirtualCamera::damping)
        .field("fieldOfView", &VirtualCamera::fieldOfView)
        .field("frameLayers", &VirtualCamera::frameLayers)
        .field("frameMargin", &VirtualCamera::frameMargin);
}

void VirtualCamera::onEnable() {
    activationOrder_ = RenderSystem::of(world()).add(*this);
}

// The module is looked up and checked for null here, so disabling also works in a world that has
// no render system.
void VirtualCamera::onDisable() {
    if (auto* system = world().module<RenderSystem>()) system->remove(*this);
}

void VirtualCamera::track(float deltaTime) {
    if (Object* target = follow.get()) {
        const Vec3 wanted = target->position() + followOffset;
        const Vec3 here = object().position();
        // The share of the gap closed this frame. With damping 0.5 and a frame of 0.5 s it is 1 -
        // e^-1, about 0.63; two frames of 0.25 s toward a still target close the same share, so
        // the lag does not depend on the frame rate. Zero damping takes the whole gap and avoids
        // the division.
        const float t = damping > 0 ? 1.0f - std::exp(-deltaTime / damping) : 1.0f;
        object().setPosition(here + (wanted - here) * t);
    }
    if (Object* target = lookAt.get()) {
        // Read after the follow step has moved the object, so the turn is worked out from the new
        // position.
        const Vec3 toTarget = target->position() - object().position();
        // Sitting on the target gives no direction: keep the last one.
        if (normalize(toTarget) != Vec3::zero())
            object().setRotation(Quat::lookRotation(toTarget, Vec3::up()));
    }
    if (frameLayers.value != 0) frameLayersInView();
}

void VirtualCamera::frameLayersInView() {
    const Screen& display = world().screen();
    if (display.width <= 0 || display.height <= 0) return;
    if (const Framing* held = framingThatHolds(display.width, display.height)) {
        if (held->result) object().setPosition(*held->result);
        return;
    }
    const float aspect = static_cast<float>(display.width) / static_cast<float>(display.height);
    const float free = 1 - clamp01(frameMargin);
    // Shrinking the tangents leaves the margin free: 60 degrees gives 0.577, a margin of 0.05
    // makes that 0.548, and a 16:9 screen then gives a tanX of about 0.975.
    const float tanY = std::tan(fieldOfView * kDeg2Rad * 0.5f) * free;
    const float tanX = tanY * aspect;
    const Vec3 position = object().position();
    const Quat rotation = object().rotation();
    const Quat toCamera = rotation.inverse();
    Framing next{world().treeVersion(), display.width, display.height, fieldOfView,
                 frameMargin, frameLayers.value, position, rotation, {}, {}, std::nullopt};
    // Moving back by d adds d to every depth: the least d that puts each corner of each box
    // inside both the horizontal and the vertical edge of the view.
    float back = -std::numeric_limits<float>::infinity();
    RenderSystem::of(world()).forEachRenderer([&](const Renderer& renderer) {
        if (!frameLayers.contains(renderer.object().layer())) return;
        const Bounds box = renderer.bounds();
        next.renderers.push_back(&renderer);
        next.bounds.push_back(box);
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 p = toCamera * (box.corner(corner) - position);
            // A corner at x 6 and depth 10 with tanX 1 gives -4: the camera may go 4 forward
            // before that corner meets the edge. The largest value wins because it suits the other
            // corners too.
            back = std::max({back, std::abs(p.x) / tanX - p.z, std::abs(p.y) / tanY - p.z});
        }
    });
    // With no renderer found `back` is still minus infinity, so there is no result and the object
    // stays where it is.
    if (std::isfinite(back)) next.result = position - object().forward() * back;
    if (next.result) object().setPosition(*next.result);
    // Stored even without a result, so an empty search is remembered as well. The stored position
    // is the one before the slide.
    framings_[1] = std::move(framings_[0]);
    framings_[0] = std::move(next);
}

namespace {

// The same bits: the framing is then worked out from exactly the same numbers (a zero's sign
// included).
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

const VirtualCamera::Framing* VirtualCamera::framingThatHolds(int width, int height) const {
    const Vec3 position = object().position();
    const Quat rotation = object().rotation();
    for (const auto& framing : framings_) {
        if (!framing) continue;
        const Framing& f = *framing;
        // The tree version has to match before the loop below reads through the stored renderer
        // pointers.
        if (f.tree != world().treeVersion() || f.width != width ||
            f.height != height || !same(f.fieldOfView, fieldOfView) ||
            !same(f.margin, frameMargin) || f.layers != frameLayers.value ||
            !same(f.position, position) || !same(f.rotation, rotation))
            continue;
        bool held = true;
        for (std::size_t i = 0; i < f.renderers.size() && held; ++i) {
            const Bounds box = f.renderers[i]->bounds();
            held = same(box.center, f.bounds[i].center) && same(box.extents, f.bounds[i].extents);
        }
        if (held) return &f;
    }
    return nullptr;
}

}  // namespace platform
