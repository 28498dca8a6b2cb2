#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// Plays an AnimatorController on its object. Once a frame, after the updates, it advances the
// current state by the frame's scaled time (times `speed`), takes the first transition whose
// conditions hold, keys the nodes its clips name, sends the clip events that playback passed
// (receiveMessage on every component of this object, in order) and reports the root motion.
//
// Root motion: a component of this object that handlesRootMotion() gets onAnimatorMove() and
// nothing else moves; otherwise, with applyRootMotion, the animator moves its own object.
//
// Disabling the animator (or its object) stops all of this and resets it: the next enable
// starts in the default state with the parameters at their defaults.
class Animator : public Component {
public:
    float speed = 1;               // playback rate on top of the time scale; below 0 counts as 0
    bool applyRootMotion = false;  // move this object by the root motion when nothing handles it

    static void describe(Fields<Animator>& f);
    static constexpr int stringToHash(std::string_view name) { return parameterId(name); }

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Starts over in the controller's default state, parameters at their defaults.
    void setController(std::shared_ptr<const AnimatorController> controller);

    // Parameters by id (stringToHash of the name). An unknown id, or one of the wrong kind, is
    // logged and ignored.
    void setBool(int id, bool value);
    bool getBool(int id) const;  // also whether a trigger is set; false when unknown
    void setTrigger(int id);     // stays set until a transition uses it
    void resetTrigger(int id);

    // Root motion of the last animation update, in world space: the root curve's move turned by
    // this object's rotation, the turn about the up axis, and the move over the frame's time.
    Vec3 deltaPosition() const { return deltaPosition_; }
    Quat deltaRotation() const { return deltaRotation_; }
    Vec3 velocity() const { return velocity_; }

    // During a crossfade the current state is the one being left. Empty without a controller.
    std::string_view currentStateName() const;
    bool isInTransition() const { return fade_.has_value(); }

    // One animation update over `deltaTime` seconds of game time (the AnimationSystem's call).
    void animate(float deltaTime);

protected:
    void awake() override;
    void onDisable() override;

private:
    struct Playback {
        int state = 0;
        double time = 0;    // seconds of the state's own time since it was entered
        bool fresh = true;  // nothing played yet: an event at time 0 is still ahead
    };
    struct Fade {
        Playback target;
        float elapsed = 0;
        float duration = 0;
    };
    struct BoundNode {
        Ref<Object> node;
        NodePose rest;  // its pose when bound, for the properties a playing clip leaves alone
    };

    void reset();
    void bind();
    int findParameter(int id, ParameterKind kind, const char* operation) const;
    RootMotion advance(Playback& playback, float step, std::vector<const ClipEvent*>& events);
    double normalizedTime(const Playback& playback) const;
    void takeTransition();
    std::vector<NodePose> sample(const Playback& playback) const;
    void writePose(float fadeWeight);
    void sendEvents(const std::vector<const ClipEvent*>& events);
    void moveRoot(RootMotion motion, float deltaTime);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<bool> values_;  // by parameter index
    Playback current_;
    std::optional<Fade> fade_;
    std::vector<BoundNode> nodes_;  // by controller binding
    bool bound_ = false;
    Vec3 deltaPosition_;
    Quat deltaRotation_;
    Vec3 velocity_;
    std::set<std::string, std::less<>> unheardEvents_;  // warned once each
};

}  // namespace platform
