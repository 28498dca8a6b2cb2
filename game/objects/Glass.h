#pragma once

#include <vector>

#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// A pane that breaks when anything strikes it hard enough and blows its shards away from the
// side that was struck.
class Glass : public platform::Component {
public:
    platform::Ref<platform::Object> _unbrokenVersion;
    platform::Ref<platform::Object> _brokenVersion;
    float _explosionForce = 1;
    float _explosionRadius = 1;
    // Only its values outlive the contact: the object and collider pointers are cleared.
    platform::Collision _collision;
    bool _isBroken = false;
    std::vector<platform::Ref<platform::Rigidbody>> _projectilesRigidbody;

    void Break(const platform::Collision& collision);
    // Breaks the pane without a contact and hands back the shard bodies for the caller to push.
    const std::vector<platform::Ref<platform::Rigidbody>>& Break();

    void onCollisionEnter(const platform::Collision& collision) override;

    // The bodies of a broken version, which waits switched off: its own, then those of the
    // descendants that are not switched off themselves, in hierarchy order.
    static std::vector<platform::Ref<platform::Rigidbody>> shardBodies(
        platform::Object* brokenVersion);

    static void describe(platform::Fields<Glass>& f);

protected:
    void start() override;
};
