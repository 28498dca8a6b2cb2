/*
 * Setters for the joint settings, and the tables that expose them as named properties. Each setter
 * stores its value and then calls settingsChanged(), and a new one has to do the same to give that
 * notice. Properties go through the setters, except the two hinge limits.
 */
#include "platform/physics/joint.h"

#include <algorithm>

#include "platform/physics/rigidbody.h"

namespace platform {

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    settingsChanged();
}

void Joint::setAnchor(Vec3 anchor) {
    anchor_ = anchor;
    settingsChanged();
}

void Joint::setAxis(Vec3 axis) {
    axis_ = axis;
    settingsChanged();
}

void Joint::setEnableCollision(bool enable) {
    enableCollision_ = enable;
    settingsChanged();
}

void CharacterJoint::setSwingAxis(Vec3 axis) {
    swingAxis_ = axis;
    settingsChanged();
}

// The limits may come in either order: (30, -10) is stored as low -10 and high 30.
void CharacterJoint::setTwistLimits(float low, float high) {
    lowTwistLimit_ = std::min(low, high);
    highTwistLimit_ = std::max(low, high);
    settingsChanged();
}

// Stored as given, in degrees; building the constraint raises each to at least kMinSpan, which is
// in radians.
void CharacterJoint::setSwingLimits(float swing1, float swing2) {
    swing1Limit_ = swing1;
    swing2Limit_ = swing2;
    settingsChanged();
}

void CharacterJoint::describe(Fields<CharacterJoint>& f) {
    describeJoint(f);
    f.property<Vec3>("swingAxis", [](CharacterJoint& j, Vec3 v) { j.setSwingAxis(v); });
    f.property<float>("lowTwistLimit",
                      [](CharacterJoint& j, float v) { j.setTwistLimits(v, j.highTwistLimit_); });
    f.property<float>("highTwistLimit",
                      [](CharacterJoint& j, float v) { j.setTwistLimits(j.lowTwistLimit_, v); });
    f.property<float>("swing1Limit",
                      [](CharacterJoint& j, float v) { j.setSwingLimits(v, j.swing2Limit_); });
    f.property<float>("swing2Limit",
                      [](CharacterJoint& j, float v) { j.setSwingLimits(j.swing1Limit_, v); });
}

void HingeJoint::setLimits(float min, float max) {
    minLimit_ = std::min(min, max);
    maxLimit_ = std::max(min, max);
    useLimits_ = true;
    settingsChanged();
}

void HingeJoint::setUseLimits(bool use) {
    useLimits_ = use;
    settingsChanged();
}

void HingeJoint::describe(Fields<HingeJoint>& f) {
    describeJoint(f);
    f.property<bool>("useLimits", [](HingeJoint& j, bool v) { j.setUseLimits(v); });
    // Written directly because setLimits() would also switch the limits on, which is left to the
    // useLimits property. The two values are not put in order here.
    f.property<float>("minLimit", [](HingeJoint& j, float v) {
        j.minLimit_ = v;
        j.settingsChanged();
    });
    f.property<float>("maxLimit", [](HingeJoint& j, float v) {
        j.maxLimit_ = v;
        j.settingsChanged();
    });
}

}  // namespace platform
