/*
 * Counts presses and, from the required number on, starts a slide routine for each one. The count
 * is never reset: with 2 required, the first press only counts, and the second and third each
 * start a slide.
 */
#include "game/objects/MovingWall.h"

#include "platform/scene/world.h"

void MovingWall::Activate() {
    _curButtonsPressed += 1;
    if (_curButtonsPressed >= _requiredButtonsNumber) startRoutine(Move());
}

// Steps along the wall's own axes; the final placement is in world axes and removes the
// rounding of the steps.
platform::Routine MovingWall::Move() {
    const platform::Vec3 target = object().position() + _moveDistance;
    const float end = world().time().now() + _moveDuration;
    while (end > world().time().now()) {
        // A distance of 2 over 0.2 seconds moves 0.2 in a frame of 0.02 seconds. A zero duration
        // never gets here, so nothing is divided by zero and the wall goes straight to its target.
        object().translate(_moveDistance / _moveDuration * world().time().deltaTime);
        co_await platform::endOfFrame();
    }
    object().setPosition(target);
}

void MovingWall::describe(platform::Fields<MovingWall>& f) {
    f.field("_moveDistance", &MovingWall::_moveDistance)
        .means("how far the wall slides when it moves (world axes)")
        .field("_moveDuration", &MovingWall::_moveDuration)
        .means("seconds the slide takes")
        .field("_requiredButtonsNumber", &MovingWall::_requiredButtonsNumber)
        .means("presses it waits for before it first moves; every later press moves it again");
}
