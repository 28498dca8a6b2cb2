#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class Rigidbody;
struct ColliderEntry;

// A collider's geometry in world units, in the axes of its object: sizes already carry the
// object's lossy scale.
struct ColliderShape {
    enum class Kind { Sphere, Capsule, Box, TriangleMesh, ConvexMesh };
    Kind kind = Kind::Sphere;
    Vec3 center;                                  // offset from the object's origin
    float radius = 0;                             // sphere, capsule
    float height = 0;                             // capsule: end to end, caps included
    int axis = 1;                                 // capsule: 0 = x, 1 = y, 2 = z
    Vec3 halfExtents;                             // box
    Vec3 scale = Vec3::one();                     // meshes: applied to the vertices
    const std::vector<Vec3>* vertices = nullptr;  // meshes
    const std::vector<int>* indices = nullptr;    // triangle mesh: three per triangle
};

// Base of every collider. A collider is part of the nearest body on its object or an ancestor;
// without one it is static and follows its object when code moves it. The component's enabled
// flag switches it on and off.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger stops nothing and gets no contact calls, only onTriggerEnter.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Material. Two touching colliders combine by multiplying (the physics engine's rule); a
    // body uses the material of its first collider.
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider is part of, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider.
    Bounds bounds() const;
    virtual ColliderShape shape() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;
    // Subclasses call this when their geometry changes.
    void shapeChanged();

    template <class C>
    static void describeMaterial(Fields<C>& f) {
        f.template property<bool>("isTrigger", [](C& c, bool v) { c.setIsTrigger(v); });
        f.template property<float>("friction", [](C& c, float v) { c.setFriction(v); });
        f.template property<float>("bounciness", [](C& c, float v) { c.setBounciness(v); });
    }

private:
    friend class PhysicsBackend;

    ColliderEntry* entry_ = nullptr;  // set while a physics world holds this collider
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;
};

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    ColliderShape shape() const override;
    static void describe(Fields<SphereCollider>& f);

private:
    float radius_ = 0.5f;
    Vec3 center_;
};

class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    // End to end, caps included; a height below twice the radius gives a sphere.
    float height() const { return height_; }
    void setHeight(float height);
    // The long axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    ColliderShape shape() const override;
    static void describe(Fields<CapsuleCollider>& f);

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
    Vec3 center_;
};

class BoxCollider final : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    ColliderShape shape() const override;
    static void describe(Fields<BoxCollider>& f);

private:
    Vec3 size_ = Vec3::one();
    Vec3 center_;
};

// Triangles in the object's local space. Static (or kinematic) meshes collide triangle by
// triangle; a convex mesh uses the hull of its vertices, and a mesh on a body is always convex.
class MeshCollider final : public Collider {
public:
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    ColliderShape shape() const override;
    static void describe(Fields<MeshCollider>& f);

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

}  // namespace platform
