#pragma once

#include "game/objects/InteractableObject.h"
#include "platform/core/math.h"
#include "platform/scene/fields.h"
#include "platform/scene/routine.h"

// A wall that slides by a fixed displacement over a short time once enough presses have come;
// every press beyond that moves it again.
class MovingWall : public InteractableObject {
public:
    platform::Vec3 _moveDistance;
    float _moveDuration = 0.2f;
    int _requiredButtonsNumber = 1;
    int _curButtonsPressed = 0;

    void Activate() override;

    static void describe(platform::Fields<MovingWall>& f);

private:
    platform::Routine Move();
};
