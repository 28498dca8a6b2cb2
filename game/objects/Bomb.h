#pragma once

#include <memory>
#include <vector>

#include "game/objects/DamageableObject.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/fields.h"

// A damageable object that explodes when struck hard by a body of its contact layers, at once
// or after a fuse: it swaps its model for its debris and pushes, kills, breaks and sets off
// what lies in its blast radius.
class Bomb : public DamageableObject {
public:
    bool _delayedExplosion = false;
    std::shared_ptr<const platform::AudioClip> _activationClip;
    platform::Ref<platform::AudioSource> _activationAudioSource;
    float _explosionDelay = 0;
    platform::Ref<platform::Object> _unbrokenVersion;
    platform::Ref<platform::Object> _brokenVersion;
    platform::LayerMask _contactLayer;
    platform::Ref<platform::Collider> _triggerCollider;
    float _explosionForce = 5;
    std::shared_ptr<const platform::AudioClip> _explosionClip;
    std::vector<platform::Ref<platform::Rigidbody>> _projectilesRigidbody;

    void Activate() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    bool exploded() const { return exploded_; }

    static void describe(platform::Fields<Bomb>& f);

protected:
    void start() override;

private:
    float blastRadius() const;
    void scheduleActivate(float delay);
    void blast(platform::Vec3 centre, float radius);
    void push(platform::Rigidbody* body, platform::Vec3 centre, float radius) const;

    bool exploded_ = false;
};
