#pragma once

// Rigid-body physics: bodies, colliders, joints, contacts and queries, simulated by a
// PhysicsWorld module of the world.
//
// Contact calls. After each fixed step's simulation, every pair of colliders that touches gets
// onCollisionEnter on the first step it touches and onCollisionStay on each later step while it
// still touches (all enter calls of a step come before its stay calls). A pair touches when
// the surfaces are closer than kContactOffset, or when a continuous body's sweep meets the other
// within the step. A continuous ball meets static boxes by a sweep against their sharp shapes:
// it stops at the first touch and the contact carries the exact face, edge or corner normal; a
// touch starts only when that sweep meets the box. Each side's calls go to the enabled components of the collider's object and,
// when different, of its body's object; a pair with no dynamic body gets none (static or
// kinematic against static or kinematic). Triggers get no contact calls: the trigger's side and
// the other side get onTriggerEnter(other collider) when they start to overlap.
//
// Signs, as seen by the side receiving a Collision:
//   contacts[i].normal   points from the other collider toward this one: in a head-on hit it
//                        points against this side's motion.
//   relativeVelocity     this side's velocity minus the other side's, both as they were before
//                        the step (so a body hitting a wall at (20, 0, 0) gets (20, 0, 0)).
//   impulse              the impulse the step applied to this side: along the normals, so it
//                        also points away from the other side.
// The other side gets the same pair with the normals, relativeVelocity and impulse negated.
//
// Layers: a pair collides only when the content's layer table lets the two object layers
// collide. A body's layer is its object's; a layer change counts from the next step.

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/queries.h"
#include "platform/physics/rigidbody.h"

namespace platform {

class ComponentRegistry;

inline constexpr float kContactOffset = 0.01f;

// Registers every physics component under its class name.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace platform
