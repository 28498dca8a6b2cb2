#pragma once

#include "game/objects/InteractableObject.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_filter.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/routine.h"

// A pressure button: a strike by a body of its shield layers activates the object it drives
// and sinks its cap, after which its collider lets the shield pass.
class WallButton : public platform::Component {
public:
    float _activationTime = 0.1f;
    platform::Ref<InteractableObject> _relatedObject;
    platform::LayerMask _shieldLayer;
    platform::Ref<platform::Collider> _collider;
    platform::Ref<platform::MeshFilter> _mesh;
    platform::Ref<platform::Object> _button;

    void onCollisionEnter(const platform::Collision& collision) override;

    static void describe(platform::Fields<WallButton>& f);

private:
    platform::Routine PressButton();
};
