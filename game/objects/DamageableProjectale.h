#pragma once

#include "game/objects/DamageableObject.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

// A debris piece: kills enemies like any damageable object while it flies, and once it has
// come to rest, and not before its least time, it stops being a physical body.
class DamageableProjectale : public DamageableObject {
public:
    float _timeToDeactivate = 1.5f;
    float _curTimeToDeactivate = 0;
    platform::Ref<platform::Rigidbody> _rigidBody;

    void Deactivate();

    static void describe(platform::Fields<DamageableProjectale>& f);

protected:
    void start() override;
    void fixedUpdate() override;
};
