/*
 * Plays a controller's states on an object's nodes. An animate call advances the current state,
 * and the incoming one during a cross-fade, then looks for a transition, writes the pose, sends
 * the passed clip events and moves the root, in that order. Game code steers it through the bool
 * and trigger values in values_, one per controller parameter, which takeTransition tests. nodes_
 * runs parallel to the controller's bindings, so a new controller needs a new bind before a pose
 * can be sampled.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/anim/animation_system.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace platform {

void Animator::describe(Fields<Animator>& f) {
    f.property<std::shared_ptr<const AnimatorController>>(
         "controller",
         [](Animator& a, std::shared_ptr<const AnimatorController> c) {
             a.setController(std::move(c));
         })
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed);
}

void Animator::awake() {
    AnimationSystem::of(world()).add(*this);
}

void Animator::onDisable() {
    reset();
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    bound_ = false;
    nodes_.clear();
    reset();
}

// Disabling also comes here, so a re-enabled animator starts over in the default state with
// default parameter values. Node transforms are not put back.
void Animator::reset() {
    values_.clear();
    if (controller_)
        for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
    current_ = Playback{controller_ ? controller_->defaultState() : 0};
    fade_.reset();
    deltaPosition_ = Vec3::zero();
    deltaRotation_ = Quat::identity();
    velocity_ = Vec3::zero();
}

void Animator::bind() {
    bound_ = true;
    nodes_.clear();
    for (const auto& binding : controller_->bindings()) {
        Object* node = object().find(binding.path);
        if (!node)
            log::warning(object().path() + ": Animator: no child \"" + binding.path +
                         "\" for the clips to key");
        // A missing child still gets an entry, since dropping it would shift later nodes away from
        // their binding index.
        BoundNode bound{Ref<Object>(node), {}};
        if (node) bound.rest = {node->localPosition(), node->localRotation(), node->localScale()};
        nodes_.push_back(std::move(bound));
    }
}

// During a fade this is still the state being left.
std::string_view Animator::currentStateName() const {
    return controller_ ? std::string_view(controller_->states()[current_.state].name)
                       : std::string_view();
}

int Animator::findParameter(int id, ParameterKind kind, const char* operation) const {
    const int index = controller_ ? controller_->parameterIndex(id) : -1;
    const bool found = index >= 0 && controller_->parameters()[index].kind == kind;
    if (!found)
        log::warning(object().path() + ": Animator." + operation + ": no " +
                     (kind == ParameterKind::Bool ? "bool" : "trigger") + " parameter with id " +
                     std::to_string(id));
    return found ? index : -1;
}

void Animator::setBool(int id, bool value) {
    if (const int i = findParameter(id, ParameterKind::Bool, "setBool"); i >= 0) values_[i] = value;
}

// Reads without a kind check or a warning: an unknown id gives false, and a trigger's pending
// value can be read too.
bool Animator::getBool(int id) const {
    const int i = controller_ ? controller_->parameterIndex(id) : -1;
    return i >= 0 && values_[i];
}

void Animator::setTrigger(int id) {
    if (const int i = findParameter(id, ParameterKind::Trigger, "setTrigger"); i >= 0)
        values_[i] = true;
}

void Animator::resetTrigger(int id) {
    if (const int i = findParameter(id, ParameterKind::Trigger, "resetTrigger"); i >= 0)
        values_[i] = false;
}

void Animator::animate(float deltaTime) {
    if (!controller_) return;
    // Event handlers may replace the controller; the clips of this update stay alive.
    const auto playing = controller_;
    if (!bound_) bind();
    // A negative speed counts as 0, so it pauses play instead of reversing it.
    const float step = deltaTime * std::max(speed, 0.0f);
    std::vector<const ClipEvent*> events;
    RootMotion motion = advance(current_, step, events);
    float fadeWeight = 0;
    if (fade_) {
        // Both states run and collect events during a fade. With a duration of 0.2, a first step
        // of 0.05 gives the incoming state a weight of 0.25.
        const RootMotion incoming = advance(fade_->target, step, events);
        fade_->elapsed += step;
        fadeWeight = clamp01(fade_->elapsed / fade_->duration);
        motion = blend(motion, incoming, fadeWeight);
        if (fadeWeight >= 1) {
            // The target keeps the time it has already played, so its motion carries on without a
            // restart.
            current_ = fade_->target;
            fade_.reset();
            fadeWeight = 0;
        }
    }
    // Transitions wait until a running fade is over; a trigger set meanwhile stays pending unless
    // it is reset.
    if (!fade_) takeTransition();
    writePose(fadeWeight);
    sendEvents(events);
    if (isActiveAndEnabled()) moveRoot(motion, deltaTime);
}

RootMotion Animator::advance(Playback& playback, float step,
                             std::vector<const ClipEvent*>& events) {
    const AnimatorState& state = controller_->states()[playback.state];
    const double from = playback.time;
    const double to = from + double(step) * state.speed;
    state.clip->collectEvents(from, to, playback.fresh, state.loop, events);
    playback.time = to;
    // Events at the exact start time are collected on the first step only; later steps begin where
    // the one before ended.
    playback.fresh = false;
    return state.clip->rootMotion(from, to, state.loop);
}

// Not wrapped for loops: 3 seconds into a 2 second clip is 1.5, so an exit time of 0.9 stays met
// after the first pass.
double Animator::normalizedTime(const Playback& playback) const {
    return playback.time / controller_->states()[playback.state].clip->length();
}

// The first fitting transition in controller order is taken, at most one per call, so their order
// is their priority. An empty condition list holds.
void Animator::takeTransition() {
    for (const auto& t : controller_->transitions()) {
        // An any-state transition is skipped while its target is current, or it could restart that
        // state again and again while its conditions hold.
        const bool fromHere = t.from == AnimatorTransition::kAnyState ? t.to != current_.state
                                                                      : t.from == current_.state;
        if (!fromHere || (t.hasExitTime && normalizedTime(current_) < t.exitTime)) continue;
        const bool hold = std::all_of(
            t.conditions.begin(), t.conditions.end(),
            [&](const TransitionCondition& c) { return values_[c.parameter] == c.equals; });
        if (!hold) continue;
        // Triggers are used up only by the transition taken; bools keep their value.
        for (const auto& c : t.conditions)
            if (controller_->parameters()[c.parameter].kind == ParameterKind::Trigger)
                values_[c.parameter] = false;
        if (t.duration > 0)
            fade_ = Fade{Playback{t.to}, 0, t.duration};
        else
            current_ = Playback{t.to};
        return;
    }
}

std::vector<NodePose> Animator::sample(const Playback& playback) const {
    std::vector<NodePose> poses;
    poses.reserve(nodes_.size());
    // Starting from rest brings back nodes that another state keyed but this one does not.
    for (const auto& node : nodes_) poses.push_back(node.rest);
    const AnimatorState& state = controller_->states()[playback.state];
    const float t = state.clip->clipTime(playback.time, state.loop);
    const auto& curves = state.clip->curves();
    const auto& targets = controller_->curveBindings(playback.state);
    for (std::size_t i = 0; i < curves.size(); ++i)
        poses[targets[i]].set(curves[i].property, curves[i].sample(t));
    return poses;
}

void Animator::writePose(float fadeWeight) {
    if (nodes_.empty()) return;
    std::vector<NodePose> poses = sample(current_);
    if (fade_) {
        const std::vector<NodePose> incoming = sample(fade_->target);
        for (std::size_t i = 0; i < poses.size(); ++i)
            poses[i] = blend(poses[i], incoming[i], fadeWeight);
    }
    const auto& bindings = controller_->bindings();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Object* node = nodes_[i].node.get();
        if (!node) continue;
        if (bindings[i].position) node->setLocalPosition(poses[i].position);
        if (bindings[i].rotation) node->setLocalRotation(poses[i].rotation);
        if (bindings[i].scale) node->setLocalScale(poses[i].scale);
    }
}

void Animator::sendEvents(const std::vector<const ClipEvent*>& events) {
    for (const ClipEvent* event : events) {
        // A handler may disable this animator or its object: the rest are not sent.
        if (!isActiveAndEnabled()) return;
        const auto components = object().components();  // handlers may add or remove some
        bool heard = false;
        // receiveMessage stands before heard so that a component is still called after another has
        // handled the event.
        for (const auto& c : components)
            if (!c->destroyed()) heard = c->receiveMessage(event->name) || heard;
        if (!heard && !destroyed() && unheardEvents_.insert(event->name).second)
            log::warning(object().path() + ": no component handles the animation event \"" +
                         event->name + "\"");
    }
}

// The deltas and velocity are up to date before the handlers run. One active handler is enough to
// take over: the object is then not moved here. Velocity divides by the frame time, not the scaled
// step: 0.1 units in 0.02 seconds is 5 per second.
void Animator::moveRoot(RootMotion motion, float deltaTime) {
    deltaPosition_ = object().rotation() * motion.position;
    deltaRotation_ = Quat::euler(0, motion.yaw, 0);
    velocity_ = deltaTime > 0 ? deltaPosition_ / deltaTime : Vec3::zero();
    bool handled = false;
    const auto components = object().components();
    for (const auto& c : components)
        if (c->handlesRootMotion() && c->isActiveAndEnabled()) {
            handled = true;
            c->onAnimatorMove();
        }
    const bool still = motion.position.x == 0 && motion.position.y == 0 && motion.position.z == 0 &&
                       motion.yaw == 0;
    if (handled || !applyRootMotion || still) return;
    // Multiplying from the left turns the object about the world's vertical axis, even when it is
    // tilted.
    object().setPositionAndRotation(object().position() + deltaPosition_,
                                    deltaRotation_ * object().rotation());
}

}  // namespace platform
