/*
 * Game code drives the animator through setters that keep a flag here and pass the change on as a
 * bool or a trigger. In the other direction, clip events arrive by name in receiveMessage and
 * raise the throw events, start or end turns, or free the ragdoll. Root motion is applied to the
 * parent object rather than to this one. For a fall, ActivateRagdoll has to run before KnockOver,
 * which moves only bones that physics already controls.
 */
#include "game/play/CharacterAnimation.h"

#include <algorithm>

#include "platform/physics/joint.h"

using platform::Animator;

namespace {

// Knees and elbows fold: a bone on a limited hinge turns toward the middle of its range.
platform::Vec3 foldAxis(const platform::Rigidbody& bone) {
    const auto* hinge = bone.object().getComponent<platform::HingeJoint>();
    if (!hinge || !hinge->useLimits()) return platform::Vec3::zero();
    // The sum is twice the middle, which is enough because only its sign counts: limits of -120
    // and 0 give -120 and the negated axis, while -30 and 30 give 0 and no fold.
    const float middle = hinge->minLimit() + hinge->maxLimit();
    // The hinge axis is relative to the bone, so the bone's rotation turns it into the world axis
    // that the angular velocity needs.
    const platform::Vec3 axis = bone.object().rotation() * hinge->axis();
    return middle < 0 ? -axis : middle > 0 ? axis : platform::Vec3::zero();
}

}  // namespace

CharacterAnimation::CharacterAnimation()
    : spawnShieldEvent(std::make_shared<platform::Event<>>()),
      throwEvent(std::make_shared<platform::Event<>>()) {
    // The names are hashed once here and the setters pass the ids; each string has to match a
    // parameter of the animation controller.
    isVictoryParamID = Animator::stringToHash("isVictory");
    isDefeatedParamID = Animator::stringToHash("isDefeated");
    isThrowParamID = Animator::stringToHash("isThrow");
    isAimParamID = Animator::stringToHash("isAim");
    isMovingParamID = Animator::stringToHash("isMoving");
    leftTurnParamID = Animator::stringToHash("turnLeft");
    rightTurnParamID = Animator::stringToHash("turnRight");
}

void CharacterAnimation::IsAim(bool value) {
    isAim = value;
    if (_animator) _animator->setBool(isAimParamID, value);
}

void CharacterAnimation::IsThrow(bool value) {
    isThrow = value;
    if (_animator) _animator->setBool(isThrowParamID, value);
}

// Victory and defeat are triggers, not bools: passing false clears the flag but sends nothing to
// the animator.
void CharacterAnimation::IsVictory(bool value) {
    isVictory = value;
    if (value && _animator) _animator->setTrigger(isVictoryParamID);
}

void CharacterAnimation::IsDefeated(bool value) {
    isDefeated = value;
    if (value && _animator) _animator->setTrigger(isDefeatedParamID);
}

void CharacterAnimation::IsMove(bool value) {
    isMoving = value;
    if (_animator) _animator->setBool(isMovingParamID, value);
}

void CharacterAnimation::ActivateRagdoll() {
    // The animator goes off first, so that it no longer poses bones that physics is about to move.
    if (_animator) _animator->setEnabled(false);
    for (std::size_t i = 0; i < _ragdollRigidbodies.size(); ++i) {
        if (auto* body = _ragdollRigidbodies[i].get()) body->setIsKinematic(false);
        // Colliders are paired with bodies by index; the lists may differ in length, and a
        // collider past the last body is left as it is.
        if (i < _ragdollColliders.size())
            if (auto* collider = _ragdollColliders[i].get()) collider->setEnabled(true);
    }
}

void CharacterAnimation::KnockOver(platform::Vec3 direction) {
    // A rate of 0, the default, turns the push off and leaves the bones the velocities they have.
    if (_knockOverRate <= 0) return;
    const platform::Vec3 along = platform::normalize({direction.x, 0, direction.z});
    // The knees give way too: what stands higher also sinks, at half its toppling speed.
    const platform::Vec3 fall = along - platform::Vec3::up() * 0.5f;
    const float feet = object().position().y;
    // The blow decides how the body starts to fall: whatever the bones' last animated moves gave
    // them (more, the longer the frame) is replaced.
    for (const auto& bone : _ragdollRigidbodies)
        if (auto* body = bone.get(); body && !body->isKinematic()) {
            // Speed grows with height, as in a stiff body tipping about its feet: at rate 2, a
            // bone 1.5 above them gets 3 along the blow and 1.5 downward. A bone below the feet
            // counts as height 0, otherwise it would be thrown backward and up.
            const float height = std::max(0.0f, body->worldCenterOfMass().y - feet);
            body->setVelocity(fall * (_knockOverRate * height));
            body->setAngularVelocity(foldAxis(*body) * _knockOverRate);
        }
}

void CharacterAnimation::SpawnShield() {
    spawnShieldEvent->raise();
    IsThrow(false);
}

void CharacterAnimation::Throw() {
    throwEvent->raise();
}

void CharacterAnimation::LeftTurn() {
    if (_animator) _animator->setTrigger(leftTurnParamID);
    isTurning = true;
}

void CharacterAnimation::RightTurn() {
    if (_animator) _animator->setTrigger(rightTurnParamID);
    isTurning = true;
}

// Ends what LeftTurn or RightTurn began; isTurning stays true until this is called, normally by
// the clip's own event.
void CharacterAnimation::TurnEnd() {
    isTurning = false;
}

// Clip events call the operation that bears the event's name.
bool CharacterAnimation::receiveMessage(std::string_view name) {
    return platform::dispatchMessage(*this, name,
                                     {{"Throw", &CharacterAnimation::Throw},
                                      {"SpawnShield", &CharacterAnimation::SpawnShield},
                                      {"TurnEnd", &CharacterAnimation::TurnEnd},
                                      {"LeftTurn", &CharacterAnimation::LeftTurn},
                                      {"RightTurn", &CharacterAnimation::RightTurn},
                                      {"ActivateRagdoll", &CharacterAnimation::ActivateRagdoll}});
}

void CharacterAnimation::onAnimatorMove() {
    platform::Object* parent = _parentTransform.get();
    Animator* animator = _animator.get();
    if (!parent || !animator) return;
    // The new pose is worked out in world space: the parent's position plus this frame's step, and
    // this object's own forward turned by this frame's rotation.
    const platform::Vec3 position = parent->position() + animator->deltaPosition();
    const platform::Vec3 forward = animator->deltaRotation() * object().forward();
    // Standing still, the animation moves nothing: a write that would leave the same pose is
    // left out, so it does not wake the body and everything that follows the object.
    const platform::Object* above = parent->parent();
    // A forward of almost no length gives no usable heading, so it does not count as a turn.
    const bool turns = platform::sqrLength(forward) >= 1e-12f;
    const platform::Quat heading = platform::Quat::lookRotation(forward);
    // The parent's stored pose is relative to the object above it, so the new pose is brought into
    // that same frame before the two are compared.
    const platform::Quat turned =
        (above ? above->rotation().inverse() * heading : heading).normalized();
    const platform::Vec3 moved = above ? above->inverseTransformPoint(position) : position;
    if ((!turns || turned == parent->localRotation()) && moved == parent->localPosition())
        return;
    parent->setPosition(position);
    parent->setForward(forward);
}

void CharacterAnimation::describe(platform::Fields<CharacterAnimation>& f) {
    f.field("_parentTransform", &CharacterAnimation::_parentTransform)
        .field("_animator", &CharacterAnimation::_animator)
        .field("_ragdollRigidbodies", &CharacterAnimation::_ragdollRigidbodies)
        .field("_ragdollColliders", &CharacterAnimation::_ragdollColliders)
        .field("_knockOverRate", &CharacterAnimation::_knockOverRate);
}
