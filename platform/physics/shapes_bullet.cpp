/*
 * Turns a collider's description into a Bullet shape plus a few facts about it, such as its inner
 * radius and whether it is a plain ball or box. buildShape picks the builder by kind and raises
 * tiny sizes to a minimum; meshes become either a convex hull or a triangle mesh. The returned
 * ShapeData owns the shape and the arrays that a triangle mesh reads from, so it has to live as
 * long as the shape is in use.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_bullet.h"

namespace platform {
namespace {

// Below this a size would make the engine's shapes degenerate.
constexpr float kMinSize = 1e-4f;
// Hulls grow by their margin, so theirs is kept small.
constexpr float kHullMargin = 0.005f;

// `cylinder` is the length of the straight middle part without the round caps, as Bullet expects.
// Any axis other than 0 or 2 gives a capsule along y.
std::unique_ptr<btCollisionShape> capsule(float radius, float cylinder, int axis) {
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

btVector3 scaledVertex(const ColliderShape& s, Vec3 v) {
    return toBt(platform::scale(v, s.scale));
}

void buildHull(const ColliderShape& s, ShapeData& data) {
    auto hull = std::make_unique<btConvexHullShape>();
    // `false` puts off the bounds update, which would otherwise run for every point;
    // recalcLocalAabb then does it once.
    for (Vec3 v : *s.vertices) hull->addPoint(scaledVertex(s, v), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    btVector3 min, max;
    hull->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    // Half of the smallest half-extent of the bounds, as a hull may fill its bounds only partly:
    // bounds of 2 x 1 x 4 give 0.25, leaving the margin aside.
    data.innerRadius = std::max(kMinSize, 0.5f * half[half.minAxis()]);
    data.shape = std::move(hull);
}

// Bullet keeps pointers into meshVertices and meshIndices and does not copy them, so both must be
// complete before the mesh is made and must not be resized afterwards.
void buildTriangleMesh(const ColliderShape& s, ShapeData& data) {
    const auto& vertices = *s.vertices;
    const auto& indices = *s.indices;
    data.meshVertices.reserve(vertices.size() * 3);
    for (Vec3 v : vertices) {
        const btVector3 p = scaledVertex(s, v);
        data.meshVertices.insert(data.meshVertices.end(), {p.x(), p.y(), p.z()});
    }
    const int count = static_cast<int>(vertices.size());
    // One or two indices left over at the end are ignored: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Drops a triangle that names a vertex outside the array, since Bullet would read through
        // the index unchecked.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        data.meshIndices.insert(data.meshIndices.end(), {a, b, c});
    }
    if (data.meshIndices.empty()) {
        data.shape = std::make_unique<btEmptyShape>();
        return;
    }
    data.mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data.meshIndices.size() / 3), data.meshIndices.data(),
        static_cast<int>(3 * sizeof(int)), count, data.meshVertices.data(),
        static_cast<int>(3 * sizeof(float)));
    data.shape = std::make_unique<btBvhTriangleMeshShape>(data.mesh.get(), true);
}

}  // namespace

ShapeData buildShape(const ColliderShape& s, bool onBody) {
    ShapeData data;
    data.local.setOrigin(toBt(s.center));
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: {
            const float r = std::max(kMinSize, s.radius);
            data.shape = std::make_unique<btSphereShape>(r);
            data.innerRadius = r;
            data.ball = true;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(kMinSize, s.radius);
            // The height includes both caps: height 2 with radius 0.5 leaves a cylinder of 1. A
            // height of at most twice the radius leaves 0, and the capsule counts as a ball.
            const float cylinder = std::max(0.0f, s.height - 2 * r);
            data.shape = capsule(r, cylinder, s.axis);
            data.innerRadius = r;
            data.ball = cylinder == 0;
            break;
        }
        case ColliderShape::Kind::Box: {
            const Vec3 h = componentMax(s.halfExtents, {kMinSize, kMinSize, kMinSize});
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Sharp edges: a margin would round them, and the shield would glance off an edge
            // that is not drawn.
            box->setMargin(0);
            data.shape = std::move(box);
            data.innerRadius = std::min({h.x, h.y, h.z});
            data.box = true;
            data.halfExtents = h;
            break;
        }
        case ColliderShape::Kind::TriangleMesh:
        case ColliderShape::Kind::ConvexMesh:
            if (!s.vertices || s.vertices->empty()) {
                data.shape = std::make_unique<btEmptyShape>();
            } else if (s.kind == ColliderShape::Kind::ConvexMesh || onBody || !s.indices) {
                // A collider on a body gets a hull even if it asked for a triangle mesh, because
                // Bullet's BVH triangle meshes are meant for static objects.
                buildHull(s, data);
            } else {
                buildTriangleMesh(s, data);
            }
            break;
    }
    return data;
}

}  // namespace platform
