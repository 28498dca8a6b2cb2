/*
 * Ties each saved name to a setter instead of a raw field, so a value loaded from data goes
 * through the same code as one set by a script.
 */
#include "platform/physics/rigidbody.h"

namespace platform {

void Rigidbody::describe(Fields<Rigidbody>& f) {
    f.property<float>("mass", [](Rigidbody& b, float v) { b.setMass(v); });
    f.property<float>("drag", [](Rigidbody& b, float v) { b.setDrag(v); });
    f.property<float>("angularDrag", [](Rigidbody& b, float v) { b.setAngularDrag(v); });
    f.property<bool>("useGravity", [](Rigidbody& b, bool v) { b.setUseGravity(v); });
    f.property<bool>("isKinematic", [](Rigidbody& b, bool v) { b.setIsKinematic(v); });
    // The integer is a mask of Constraint bits: 14 (2 + 4 + 8) freezes the position on all three
    // axes.
    f.property<int>("constraints", [](Rigidbody& b, int v) { b.setConstraints(v); });
    // 0: discrete; any other value: continuous.
    f.property<int>("collisionDetection", [](Rigidbody& b, int v) {
        b.setCollisionDetection(v == 0 ? CollisionDetection::Discrete
                                       : CollisionDetection::Continuous);
    });
}

}  // namespace platform
