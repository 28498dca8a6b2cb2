#pragma once

#include <vector>

#include "platform/core/math.h"

namespace platform {

class Collider;
class Object;
class Rigidbody;

// One point of a contact, as seen by the side that receives the call.
struct ContactPoint {
    Vec3 point;            // halfway between the two surfaces
    Vec3 normal;           // unit; from the other collider toward this one
    float separation = 0;  // gap between the surfaces; negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a contact call tells one side about the other. The pointers are valid during the call
// only: keep a Ref to anything needed later.
struct Collision {
    Object* gameObject = nullptr;    // the other collider's object
    Object* transform = nullptr;     // the other body's object, or gameObject when it has no body
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other body, or null for a static collider
    std::vector<ContactPoint> contacts;
    // This side's velocity minus the other side's, both taken before the step.
    Vec3 relativeVelocity;
    // Total impulse that the step's contact solving applied to this side.
    Vec3 impulse;
};

}  // namespace platform
