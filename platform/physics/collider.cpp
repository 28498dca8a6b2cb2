/*
 * Works out each collider's shape in world units from its settings and its object's scale, and the
 * world box around it. shape() is computed afresh on each call with the lossy scale multiplied in,
 * so bounds() only adds the object's rotation and position. Meshes differ: they hand out their raw
 * vertices with the scale beside them. The setters store their value before calling
 * shapeChanged(), so that a shape read from there is already the new one.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace platform {
namespace {

Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float maxOf(Vec3 v) {
    return std::max({v.x, v.y, v.z});
}

Vec3 axisVector(int axis) {
    Vec3 v;
    v[std::clamp(axis, 0, 2)] = 1;
    return v;
}

// A box rotated by `r`, centred at `c`.
Bounds rotatedBox(Vec3 c, Quat r, Vec3 half) {
    // The extent along a world axis is the sum of what the three turned box axes reach along it. A
    // box with half size 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    const Vec3 x = absolute(r * Vec3::right()), y = absolute(r * Vec3::up()),
               z = absolute(r * Vec3::forward());
    return {c, x * half.x + y * half.y + z * half.z};
}

}  // namespace

// Walks from the collider's own object up through its parents. A disabled or inactive body is
// passed over and the search goes on above it.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Object* o = &object(); o; o = o->parent())
        if (Rigidbody* body = o->getComponent<Rigidbody>(); body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

Bounds Collider::bounds() const {
    const ColliderShape s = shape();
    const Object& o = object();
    const Quat rotation = o.rotation();
    // The shape's centre already carries the scale, so only rotation and position are left to
    // apply.
    const Vec3 centre = o.position() + rotation * s.center;
    switch (s.kind) {
        case ColliderShape::Kind::Sphere:
            return {centre, Vec3::one() * s.radius};
        case ColliderShape::Kind::Capsule: {
            // Half the distance between the cap centres. Height 2 and radius 0.5 give 0.5, so an
            // upright capsule gets half extents (0.5, 1, 0.5). A height below twice the radius
            // gives 0, a sphere.
            const float half = std::max(0.0f, 0.5f * s.height - s.radius);
            const Vec3 tip = absolute(rotation * axisVector(s.axis)) * half;
            return {centre, tip + Vec3::one() * s.radius};
        }
        case ColliderShape::Kind::Box:
            return rotatedBox(centre, rotation, s.halfExtents);
        case ColliderShape::Kind::TriangleMesh:
        case ColliderShape::Kind::ConvexMesh:
            break;
    }
    // A mesh without vertices has no front() to start from; it gets an empty box at the object's
    // origin.
    if (s.vertices->empty()) return {o.position(), Vec3::zero()};
    // Starts at a real vertex, as a box started at the origin would take in a point that may lie
    // outside the mesh. transformPoint works on the raw local vertices, so the shape's scale is
    // not applied here.
    Bounds b{o.transformPoint(s.vertices->front()), Vec3::zero()};
    for (Vec3 v : *s.vertices) b.encapsulate(o.transformPoint(v));
    return b;
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void SphereCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    const Vec3 s = object().lossyScale();
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = scale(center_, s);
    // A sphere stays round under uneven scale and follows the largest axis: scale (1, -3, 2) turns
    // radius 0.5 into 1.5. The centre keeps the sign and is mirrored.
    shape.radius = radius_ * maxOf(absolute(s));
    return shape;
}

// The properties go through the setters, so a value given by name is also followed by
// shapeChanged().
void SphereCollider::describe(Fields<SphereCollider>& f) {
    describeMaterial(f);
    f.property<float>("radius", [](SphereCollider& c, float v) { c.setRadius(v); });
    f.property<Vec3>("center", [](SphereCollider& c, Vec3 v) { c.setCenter(v); });
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // shape() indexes the scale with this value, so it must stay within 0 to 2.
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

void CapsuleCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    const Vec3 s = absolute(object().lossyScale());
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = scale(center_, object().lossyScale());
    shape.axis = direction_;
    // The radius follows the larger of the two cross axes.
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    // The remainder picks the two axes other than the long one: direction 1 gives 2 and 0. With
    // scale (2, 3, 1), radius 0.5 and height 2 become radius 1 and height 6.
    shape.radius = radius_ * across;
    shape.height = height_ * s[direction_];
    return shape;
}

void CapsuleCollider::describe(Fields<CapsuleCollider>& f) {
    describeMaterial(f);
    f.property<float>("radius", [](CapsuleCollider& c, float v) { c.setRadius(v); });
    f.property<float>("height", [](CapsuleCollider& c, float v) { c.setHeight(v); });
    f.property<int>("direction", [](CapsuleCollider& c, int v) { c.setDirection(v); });
    f.property<Vec3>("center", [](CapsuleCollider& c, Vec3 v) { c.setCenter(v); });
}

void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    const Vec3 s = object().lossyScale();
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = scale(center_, s);
    // Made positive because a mirrored object still has a box of positive size: size (2, 2, 2)
    // under scale (-1, 1, 3) gives (1, 1, 3).
    shape.halfExtents = absolute(scale(size_, s)) * 0.5f;
    return shape;
}

void BoxCollider::describe(Fields<BoxCollider>& f) {
    describeMaterial(f);
    f.property<Vec3>("size", [](BoxCollider& c, Vec3 v) { c.setSize(v); });
    f.property<Vec3>("center", [](BoxCollider& c, Vec3 v) { c.setCenter(v); });
}

// Replaces both lists before the single shapeChanged(), so the new indices are never paired with
// the old vertices.
void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape shape;
    shape.kind = convex_ ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
    shape.scale = object().lossyScale();
    // Points into this collider instead of copying, so the shape may not outlive it or be kept
    // across a change of the mesh.
    shape.vertices = &vertices_;
    shape.indices = &triangles_;
    return shape;
}

void MeshCollider::describe(Fields<MeshCollider>& f) {
    describeMaterial(f);
    // Writes the member directly, since setMesh() wants both lists at once.
    f.property<std::vector<Vec3>>("vertices", [](MeshCollider& c, std::vector<Vec3> v) {
        c.vertices_ = std::move(v);
        c.shapeChanged();
    });
    f.property<std::vector<int>>("triangles", [](MeshCollider& c, std::vector<int> v) {
        c.triangles_ = std::move(v);
        c.shapeChanged();
    });
    f.property<bool>("convex", [](MeshCollider& c, bool v) { c.setConvex(v); });
}

}  // namespace platform
