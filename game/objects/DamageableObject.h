#pragma once

#include "game/objects/InteractableObject.h"
#include "platform/scene/fields.h"

// A physical object that kills any enemy it strikes hard enough.
class DamageableObject : public InteractableObject {
public:
    platform::LayerMask _enemyLayer;
    float _velocityToStayHit = 1;

    void onCollisionEnter(const platform::Collision& collision) override;
    void onCollisionStay(const platform::Collision& collision) override;

    static void describe(platform::Fields<DamageableObject>& f);

protected:
    // Starts the zoom when `enemy` is the last one standing: on its own zoom point, or in
    // panorama on `cameraTarget` when one is given.
    void CheckForLastEnemy(platform::Object& enemy, platform::Object* cameraTarget);

    template <class C>
    static void describeDamageable(platform::Fields<C>& f) {
        f.field("_enemyLayer", &DamageableObject::_enemyLayer)
            .means("the enemies' layer (for the slow-motion zoom on the last one)")
            .field("_velocityToStayHit", &DamageableObject::_velocityToStayHit)
            .means("speed of a lasting touch that still kills an enemy (a first strike needs 1)");
    }

private:
    void hitEnemy(const platform::Collision& collision, float minSpeed);
};
