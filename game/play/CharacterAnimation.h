#pragma once

#include <memory>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/event.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// The thin layer between game logic and a character's animation controller: parameters, the
// throw clip's two moments as events, turns, the switch to a ragdoll, and root motion.
class CharacterAnimation : public platform::Component {
public:
    platform::Ref<platform::Object> _parentTransform;
    platform::Ref<platform::Animator> _animator;
    int isAimParamID = 0;
    int isThrowParamID = 0;
    int isVictoryParamID = 0;
    int isDefeatedParamID = 0;
    bool isAim = false;
    bool isThrow = false;
    bool isVictory = false;
    bool isDefeated = false;
    int isMovingParamID = 0;
    int leftTurnParamID = 0;
    int rightTurnParamID = 0;
    bool isMoving = false;
    bool isTurning = false;
    std::shared_ptr<platform::Event<>> spawnShieldEvent;
    std::shared_ptr<platform::Event<>> throwEvent;
    std::vector<platform::Ref<platform::Rigidbody>> _ragdollRigidbodies;
    std::vector<platform::Ref<platform::Collider>> _ragdollColliders;
    // How fast a knocked-over ragdoll starts to topple, in radians per second about its feet:
    // a standing body left to itself balances on its legs for seconds before it falls.
    float _knockOverRate = 0;

    CharacterAnimation();

    bool IsAim() const { return isAim; }
    void IsAim(bool value);
    bool IsThrow() const { return isThrow; }
    void IsThrow(bool value);
    void IsVictory(bool value);
    void IsDefeated(bool value);
    void IsMove(bool value);

    void ActivateRagdoll();
    // Sets the freed ragdoll toppling along `direction` (horizontal), each bone the faster the
    // higher it is above the character's feet.
    void KnockOver(platform::Vec3 direction);
    void SpawnShield();
    void Throw();
    void LeftTurn();
    void RightTurn();
    void TurnEnd();

    bool receiveMessage(std::string_view name) override;
    bool handlesRootMotion() const override { return true; }
    void onAnimatorMove() override;

    static void describe(platform::Fields<CharacterAnimation>& f);
};
