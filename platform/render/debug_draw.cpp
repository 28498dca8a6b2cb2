/*
 * Keeps timed debug rays and turns the physics colliders into world-space line segments. Stale
 * rays are dropped whenever rays are added, read or presented, so callers need no clean-up step.
 * colliderOutlines() does not touch that list: it reads the colliders' current shapes and lets an
 * Outliner for each append its edges to one vector, built anew on each call.
 */
#include "platform/render/debug_draw.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

constexpr int kRingSegments = 16;

// Gathers the outline of one collider in world space.
class Outliner {
public:
    // Holds a reference to `out`, so the vector must outlive the outliner. Position and rotation
    // are copied once; the object's scale is not applied here.
    Outliner(const Object& object, std::vector<LineSegment>& out)
        : position_(object.position()), rotation_(object.rotation()), out_(out) {}

    // Shape-local points, in the object's axes and world units.
    void line(Vec3 a, Vec3 b) { out_.push_back({toWorld(a), toWorld(b)}); }

    // A circle around `centre` in the plane of the unit vectors u and v; `turns` of 0.5 draws
    // half of it, starting at u.
    void arc(Vec3 centre, Vec3 u, Vec3 v, float radius, float turns = 1) {
        // A whole turn takes 16 steps and a half turn 8, both 22.5 degrees apart; the floor of 1
        // keeps the division below valid for a tiny `turns`.
        const int segments = std::max(1, int(kRingSegments * turns));
        Vec3 previous = centre + u * radius;
        for (int i = 1; i <= segments; ++i) {
            const float angle = 360 * kDeg2Rad * turns * float(i) / float(segments);
            const Vec3 next = centre + (u * std::cos(angle) + v * std::sin(angle)) * radius;
            line(previous, next);
            previous = next;
        }
    }

    void box(Vec3 c, Vec3 h) {
        // For each axis, the four sign pairs of the other two pick the edges parallel to it: 3 x 4
        // = 12 edges, none drawn twice.
        for (int axis = 0; axis < 3; ++axis) {
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            for (float sa : {-1.0f, 1.0f})
                for (float sb : {-1.0f, 1.0f}) {
                    Vec3 from = c, to = c;
                    from[axis] -= h[axis];
                    to[axis] += h[axis];
                    from[a] = to[a] = c[a] + sa * h[a];
                    from[b] = to[b] = c[b] + sb * h[b];
                    line(from, to);
                }
        }
    }

    void sphere(Vec3 c, float r) {
        arc(c, Vec3::right(), Vec3::up(), r);
        arc(c, Vec3::up(), Vec3::forward(), r);
        arc(c, Vec3::forward(), Vec3::right(), r);
    }

    void capsule(Vec3 c, float r, float height, int axis) {
        Vec3 along, u, v;
        along[axis] = 1;
        u[(axis + 1) % 3] = 1;
        v[(axis + 2) % 3] = 1;
        // `height` counts the caps, so a height of 2 with radius 0.5 puts the cap centres 0.5
        // either side of `c`. A height under two radii gives 0, and the outline becomes a
        // sphere's.
        const float half = std::max(0.0f, 0.5f * height - r);
        const Vec3 top = c + along * half, bottom = c - along * half;
        arc(top, u, v, r);
        arc(bottom, u, v, r);
        for (Vec3 side : {u, v, -u, -v}) line(top + side * r, bottom + side * r);
        // The caps: half circles in the two planes through the axis.
        arc(top, u, along, r, 0.5f);
        arc(top, v, along, r, 0.5f);
        // Both directions are negated so that the half circle bulges away from the top cap.
        arc(bottom, -u, -along, r, 0.5f);
        arc(bottom, -v, -along, r, 0.5f);
    }

    void mesh(const ColliderShape& s) {
        const auto& vertices = *s.vertices;
        const auto& indices = *s.indices;
        const int count = int(vertices.size());
        auto at = [&](int i) { return scale(vertices[i], s.scale); };
        if (s.kind == ColliderShape::Kind::ConvexMesh || indices.empty()) {
            // A hull has no triangles of its own: its points' box stands in for it.
            if (vertices.empty()) return;
            // Starts at the first point with no size; starting at the origin would stretch the box
            // to include it.
            Bounds b{at(0), Vec3::zero()};
            for (int i = 0; i < count; ++i) b.encapsulate(at(i));
            box(b.center, b.extents);
            return;
        }
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int t[3] = {indices[i], indices[i + 1], indices[i + 2]};
            // A triangle with an index outside the vertices is left out whole, before at() can
            // read past the array.
            if (std::any_of(t, t + 3, [count](int k) { return k < 0 || k >= count; })) continue;
            for (int e = 0; e < 3; ++e) line(at(t[e]), at(t[(e + 1) % 3]));
        }
    }

private:
    Vec3 toWorld(Vec3 p) const { return position_ + rotation_ * p; }

    Vec3 position_;
    Quat rotation_;
    std::vector<LineSegment>& out_;
};

}  // namespace

void DebugDraw::ray(Vec3 origin, Vec3 direction, Color color, float durationSeconds) {
    expire();
    const Time& time = world_.time();
    rays_.push_back({origin, direction, color, time.time + durationSeconds, time.frameCount});
}

// The result refers to the live list, so a later ray(), rays(), present() or clear() may change it
// under the caller.
const std::vector<DebugRay>& DebugDraw::rays() {
    expire();
    return rays_;
}

void DebugDraw::expire() {
    const Time& time = world_.time();
    // The frame test lets a ray of zero duration last out its own frame: drawn in frame 10 at time
    // 2, its endTime is 2 as well, yet it goes only from frame 11 on.
    std::erase_if(rays_, [&time](const DebugRay& r) {
        return r.frame != time.frameCount && r.endTime <= time.time;
    });
}

DebugDraw& debugDraw(World& world) {
    return world.moduleOf<DebugDraw>("DebugDraw");
}

std::vector<LineSegment> colliderOutlines(World& world) {
    std::vector<LineSegment> segments;
    auto* physics = world.module<PhysicsWorld>();
    if (!physics) return segments;
    for (const Collider* collider : physics->colliders()) {
        const ColliderShape s = collider->shape();
        Outliner outline(collider->object(), segments);
        switch (s.kind) {
            case ColliderShape::Kind::Sphere:
                outline.sphere(s.center, s.radius);
                break;
            case ColliderShape::Kind::Capsule:
                outline.capsule(s.center, s.radius, s.height, s.axis);
                break;
            case ColliderShape::Kind::Box:
                outline.box(s.center, s.halfExtents);
                break;
            case ColliderShape::Kind::TriangleMesh:
            case ColliderShape::Kind::ConvexMesh:
                outline.mesh(s);
                break;
        }
    }
    return segments;
}

}  // namespace platform
