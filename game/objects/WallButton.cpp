/*
 * Turns a strike by a body of the chosen layers into a press: the linked object is activated at
 * once, while a routine sinks the cap over the following frames and then makes the collider a
 * trigger.
 */
#include "game/objects/WallButton.h"

#include "platform/physics/collision.h"
#include "platform/scene/world.h"

namespace {
// The share of the cap's depth by which it sinks.
constexpr float kPressDepth = 0.7f;
}  // namespace

void WallButton::onCollisionEnter(const platform::Collision& collision) {
    const platform::Object* other =
        collision.transform ? collision.transform : collision.gameObject;
    // With neither a transform nor a game object there is no layer to test, so the strike is
    // ignored.
    if (!other || !_shieldLayer.contains(other->layer())) return;
    if (_relatedObject) _relatedObject->Activate();
    startRoutine(PressButton());
}

// Sinks the cap along its own forward axis, then lets bodies pass.
platform::Routine WallButton::PressButton() {
    const float end = world().time().now() + _activationTime;
    const float depth = _mesh ? kPressDepth * _mesh->mesh().bounds.size().z : 0;
    // Each frame moves the cap by its share of the depth: a mesh 0.2 deep gives 0.14, so with 0.1
    // s to sink, a frame of 0.02 s moves it 0.028. With a time of 0 the loop is skipped, and so is
    // the division by it.
    while (end > world().time().now()) {
        if (_button) _button->translate({0, 0, world().time().deltaTime * depth / _activationTime});
        co_await platform::endOfFrame();
    }
    if (_collider) _collider->setIsTrigger(true);
}

void WallButton::describe(platform::Fields<WallButton>& f) {
    f.field("_activationTime", &WallButton::_activationTime)
        .means("seconds the cap takes to sink")
        .field("_relatedObject", &WallButton::_relatedObject)
        .means("the wall, gate or bomb a press activates")
        .field("_shieldLayer", &WallButton::_shieldLayer)
        .means("layers of the bodies whose strike presses the button")
        .field("_collider", &WallButton::_collider)
        .means("the button's collider, which lets the shield pass once pressed")
        .field("_mesh", &WallButton::_mesh)
        .means("the cap's mesh, whose depth sets how far the cap sinks")
        .field("_button", &WallButton::_button)
        .means("the cap that sinks");
}
