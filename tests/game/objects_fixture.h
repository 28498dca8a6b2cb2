/*
 * Provides a level assembled in code for the object tests, with factories for enemies and loose
 * bodies and helpers that fake a contact, advance game time and tell where the camera looks. A
 * test creates its objects, sets their fields, runs a first frame, then passes the result of
 * touchBy to a collision callback and calls play to watch what follows. The game state is global,
 * so it is reset both before and after a test. makeEnemy raises the manager's enemy count, which
 * decides when a death is the last.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameState.h"
#include "game/aim/Zoom.h"
#include "game/objects/Enemy.h"
#include "game/play/CharacterAnimation.h"
#include "game/play/GameManager.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/content.h"
#include "platform/scene/world.h"
#include "../case_named.h"
#include "../test_world.h"

namespace rebound_test {

inline constexpr int kShieldLayer = 3;
inline constexpr int kObstacleLayer = 6;
inline constexpr int kEnemyLayer = 7;
inline constexpr int kDeadEnemyLayer = 8;
inline constexpr int kNoCollisionLayer = 9;
inline constexpr int kInteractiveLayer = 10;
inline constexpr int kDebrisLayer = 11;

// Sets one bit for each layer number: {3} gives 8, {3, 6} gives 8 + 64 = 72. A number must be a
// valid shift for an int.
inline platform::LayerMask maskOf(std::initializer_list<int> layers) {
    platform::LayerMask mask;
    for (int layer : layers) mask.value |= 1 << layer;
    return mask;
}

// One channel at 1000 samples a second, so 0.5 s takes 500 zero samples; a fraction of a sample is
// cut off.
inline std::shared_ptr<const platform::AudioClip> silentClip(float seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 1000), 0);
    return std::make_shared<const platform::AudioClip>("silence", 1, 1000, std::move(samples));
}

// A level's worth of machinery built in code: physics, silent sound, the game manager and a zoom with its two
// cameras, so that deaths, blasts and predictions can be watched.
class LevelObjects : public testing::Test {
protected:
    // Over `content` when the objects come from its templates.
    explicit LevelObjects(std::shared_ptr<platform::Content> content = nullptr)
        : world(std::move(content)) {
        // Clears what an earlier test may have left in the global state, before the manager and
        // the zoom are created.
        resetGameState();
        manager = &world.createObject("Game").addComponent<GameManager>();
        platform::Object& zoomObject = world.createObject("Zoom");
        closeCamera = &world.createObject("Target Camera", &zoomObject)
                           .addComponent<platform::VirtualCamera>();
        wideCamera = &world.createObject("Panorama Camera", &zoomObject)
                          .addComponent<platform::VirtualCamera>();
        // Both start at 0 because zoomedOn takes a priority of 100 as the sign of an active zoom.
        closeCamera->priority = wideCamera->priority = 0;
        zoom = &zoomObject.addComponent<Zoom>();
        zoom->_targetCamera = closeCamera;
        zoom->_panoramaCamera = wideCamera;
    }
    // Runs before the members are destroyed, so the world still exists during the reset.
    ~LevelObjects() override { resetGameState(); }

    // An enemy as the template builds one: a capsule and a body on its own object, a zoom point,
    // and a ragdoll of `bones` kinematic bone bodies whose colliders wait switched off.
    Enemy& makeEnemy(const std::string& name, platform::Vec3 at, int bones = 2) {
        platform::Object& root = world.createObject(name);
        root.setTag("Enemy");
        root.setLayer(kEnemyLayer);
        root.setPosition(at);
        auto& body = root.addComponent<platform::Rigidbody>();
        // The fixture builds no floor, so with gravity the enemy would fall while frames run.
        body.setUseGravity(false);
        auto& capsule = root.addComponent<platform::CapsuleCollider>();
        capsule.setRadius(0.4f);
        capsule.setHeight(1.8f);
        capsule.setCenter({0, 0.92f, 0});
        auto& animation = root.addComponent<CharacterAnimation>();
        platform::Object* parent = &root;
        for (int i = 0; i < bones; ++i) {
            // The bones form a chain, each a child of the one before and 0.5 above it: with three,
            // they sit 0.5, 1.0 and 1.5 above the enemy's origin.
            platform::Object& bone = world.createObject("Bone " + std::to_string(i), parent);
            bone.setLocalPosition({0, 0.5f, 0});
            auto& boneBody = bone.addComponent<platform::Rigidbody>();
            boneBody.setIsKinematic(true);
            auto& box = bone.addComponent<platform::BoxCollider>();
            box.setSize({0.3f, 0.3f, 0.3f});
            // Body and collider go in together, so the same index in both lists means the same
            // bone. Nothing here turns the colliders off; look for them to be off once the first
            // frame has run.
            animation._ragdollRigidbodies.emplace_back(&boneBody);
            animation._ragdollColliders.emplace_back(&box);
            parent = &bone;
        }
        platform::Object& target = world.createObject("Zoom Target", &root);
        target.setLocalPosition({0, 1, 0});
        auto& enemy = root.addComponent<Enemy>();
        enemy._hitLayers = maskOf({kShieldLayer});
        enemy._deadEnemyLayer = maskOf({kDeadEnemyLayer});
        enemy._notCollideLayer = maskOf({kNoCollisionLayer});
        enemy._collider = &capsule;
        enemy._rigidBody = &body;
        enemy._animation = &animation;
        enemy.zoomCameraTarget = &target;
        // The count is kept by hand here. Without it the manager would not know of this enemy, and
        // the last death could not be told from the others.
        manager->_enemyCount += 1;
        return enemy;
    }

    platform::Object& makeBody(const std::string& name, int layer, platform::Vec3 at) {
        platform::Object& o = world.createObject(name);
        o.setLayer(layer);
        o.setPosition(at);
        // Without gravity the body stays where it was put. It gets no collider, so contacts with
        // it have to be made through touchBy.
        o.addComponent<platform::Rigidbody>().setUseGravity(false);
        return o;
    }

    // What a contact call tells the struck side about `other`.
    static platform::Collision touchBy(platform::Object& other, platform::Vec3 relativeVelocity,
                                       platform::Vec3 impulse = {}) {
        platform::Collision c;
        // Only a pointer is stored, so the other object must outlive the collision.
        c.gameObject = c.transform = &other;
        c.relativeVelocity = relativeVelocity;
        c.impulse = impulse;
        // The single contact lies at the other body's centre, and its normal faces a striker that
        // comes along +z.
        c.contacts.push_back({other.position(), platform::Vec3{0, 0, -1}});
        return c;
    }

    // Frames of `dt` until `seconds` of game time have passed.
    void play(float seconds, float dt = 0.02f) {
        // The slack absorbs rounding in the summed time: 0.06 s at 0.02 s a frame takes three
        // frames, where a sum a hair short would add a fourth. In slow motion more frames are
        // needed, and the loop ends only if frames advance game time.
        const double until = world.time().time + seconds - 1e-4;
        while (world.time().time < until) world.frame(dt);
    }

    // The zoom target the zoom ended up on: the close camera's, else the panorama's.
    platform::Object* zoomedOn() const {
        if (closeCamera->priority == 100) return closeCamera->follow.get();
        if (wideCamera->priority == 100) return wideCamera->follow.get();
        return nullptr;
    }

    // Must stay declared before the two modules below, whose initialisers use it; all three are
    // ready before the constructor body creates objects.
    rebound_test::TestWorld world;
    platform::PhysicsWorld& physics =
        world.addModule(std::make_unique<platform::PhysicsWorld>(world));
    platform::AudioSystem& sound =
        world.addModule(std::make_unique<platform::AudioSystem>(world, platform::AudioOutput::None));
    GameManager* manager = nullptr;
    Zoom* zoom = nullptr;
    platform::VirtualCamera* closeCamera = nullptr;
    platform::VirtualCamera* wideCamera = nullptr;
};

}  // namespace rebound_test
