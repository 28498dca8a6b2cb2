/*
 * Turns contacts into hits on enemies. First and lasting touches share one path that differs only
 * in the speed it demands, and that path checks for the last-enemy zoom before it delivers the
 * hit.
 */
#include "game/objects/DamageableObject.h"

#include "game/aim/Zoom.h"
#include "game/objects/Enemy.h"
#include "game/play/GameManager.h"
#include "platform/physics/collision.h"

void DamageableObject::onCollisionEnter(const platform::Collision& collision) {
    hitEnemy(collision, 1);
}

void DamageableObject::onCollisionStay(const platform::Collision& collision) {
    hitEnemy(collision, _velocityToStayHit);
}

void DamageableObject::hitEnemy(const platform::Collision& collision, float minSpeed) {
    platform::Object* other = collision.transform ? collision.transform : collision.gameObject;
    // The speed must be strictly greater: a first touch at exactly 1 does nothing. Written as a
    // negation, the test also drops a NaN speed.
    if (!other || !(length(collision.relativeVelocity) > minSpeed)) return;
    Enemy* enemy = other->getComponent<Enemy>();
    if (!enemy) return;
    CheckForLastEnemy(*other, nullptr);
    enemy->GetHit();
}

// Runs before the enemy's GetHit(), so the count still includes the struck enemy.
void DamageableObject::CheckForLastEnemy(platform::Object& enemy, platform::Object* cameraTarget) {
    GameManager* manager = GameManager::current.get();
    if (enemy.layer() != platform::layerFromMask(_enemyLayer.value) || !manager ||
        manager->EnemyCount() != 1 || Zoom::isSlowMoActivated)
        return;
    // A hit the enemy survives shows no kill; slow motion started for it would never end.
    const Enemy* struck = enemy.getComponent<Enemy>();
    // An object on the enemy layer without an Enemy component passes this test, but then gets a
    // zoom only if a camera target was given.
    if (struck && !struck->diesOfNextHit()) return;
    if (cameraTarget)
        Zoom::Activate(cameraTarget, true);
    else if (struck)
        Zoom::Activate(struck->zoomCameraTarget.get(), false);
}

void DamageableObject::describe(platform::Fields<DamageableObject>& f) {
    describeDamageable(f);
}
