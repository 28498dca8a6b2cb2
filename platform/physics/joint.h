#pragma once

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace platform {

class Rigidbody;
struct JointEntry;

// Ties the body on this joint's object to `connectedBody`, or to the world when that is none.
// The anchor and axes are in this object's local space; the connected side's anchor is where
// the anchor sits when the joint is made. Angles are in degrees, measured as this body's turn
// relative to the connected one.
class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody* body);
    Vec3 anchor() const { return anchor_; }
    void setAnchor(Vec3 anchor);
    Vec3 axis() const { return axis_; }
    void setAxis(Vec3 axis);
    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool enable);

protected:
    void onEnable() override;
    void onDisable() override;
    void settingsChanged();

    template <class C>
    static void describeJoint(Fields<C>& f) {
        f.template property<Ref<Rigidbody>>(
            "connectedBody", [](C& j, Ref<Rigidbody> body) { j.setConnectedBody(body.get()); });
        f.template property<Vec3>("anchor", [](C& j, Vec3 v) { j.setAnchor(v); });
        f.template property<Vec3>("axis", [](C& j, Vec3 v) { j.setAxis(v); });
        f.template property<bool>("enableCollision", [](C& j, bool v) { j.setEnableCollision(v); });
    }

private:
    friend class PhysicsBackend;

    JointEntry* entry_ = nullptr;
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_;
    Vec3 axis_ = Vec3::right();
    bool enableCollision_ = false;
};

// A ragdoll joint: twist about `axis` between two limits, swing within an elliptic cone
// (swing 1 about `swingAxis`, swing 2 about the axis perpendicular to both).
class CharacterJoint final : public Joint {
public:
    Vec3 swingAxis() const { return swingAxis_; }
    void setSwingAxis(Vec3 axis);
    float lowTwistLimit() const { return lowTwistLimit_; }
    float highTwistLimit() const { return highTwistLimit_; }
    void setTwistLimits(float low, float high);
    float swing1Limit() const { return swing1Limit_; }
    float swing2Limit() const { return swing2Limit_; }
    void setSwingLimits(float swing1, float swing2);
    static void describe(Fields<CharacterJoint>& f);

private:
    Vec3 swingAxis_ = Vec3::up();
    float lowTwistLimit_ = -20;
    float highTwistLimit_ = 70;
    float swing1Limit_ = 40;
    float swing2Limit_ = 40;
};

// Turns about `axis` only, optionally between two limits.
class HingeJoint final : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    float minLimit() const { return minLimit_; }
    float maxLimit() const { return maxLimit_; }
    void setLimits(float min, float max);  // also switches the limits on
    void setUseLimits(bool use);
    static void describe(Fields<HingeJoint>& f);

private:
    bool useLimits_ = false;
    float minLimit_ = 0;
    float maxLimit_ = 0;
};

}  // namespace platform
