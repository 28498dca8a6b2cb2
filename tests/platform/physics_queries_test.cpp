/*
 * Checks raycasts and sphere overlaps against colliders placed by hand. A helper creates unit
 * boxes with a layer and a trigger flag, and a second one wraps the raycast with its usual
 * defaults. Most tests never advance the world, so queries must see colliders as soon as they are
 * created or moved. The last test asks the same of a world without a physics module.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

class PhysicsQueries : public ::testing::Test {
protected:
    // The collider keeps its default size of 1, so its near face lies 0.5 before its position. The
    // distances expected below build on that.
    Collider& box(Vec3 position, int layer = 0, bool trigger = false) {
        Object& o = world.createObject("Box" + std::to_string(++count_));
        o.setPosition(position);
        o.setLayer(layer);
        auto& c = o.addComponent<BoxCollider>();
        c.setIsTrigger(trigger);
        return c;
    }
    bool ray(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = physics::kInfinity,
             int mask = physics::kDefaultRaycastLayers,
             QueryTriggers triggers = QueryTriggers::UseGlobal) {
        return physics::raycast(world, {origin, direction}, hit, maxDistance, mask, triggers);
    }
    // Compares addresses, so it finds this very collider and not merely one that looks the same.
    static bool found(const std::vector<Collider*>& all, const Collider& c) {
        return std::find(all.begin(), all.end(), &c) != all.end();
    }

    World world;
    PhysicsWorld& physicsWorld = world.addModule(std::make_unique<PhysicsWorld>(world));

private:
    int count_ = 0;
};

TEST_F(PhysicsQueries, RayReportsTheNearestHitWithPointNormalAndDistance) {
    Collider& near = box({5, 0, 0});
    box({9, 0, 0});
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out as 4.5 in world
    // units, not 2.25 in multiples of the direction.
    ASSERT_TRUE(ray({0, 0, 0}, {2, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.point, (Vec3{4.5f, 0, 0}));
    EXPECT_EQ(hit.normal, (Vec3{-1, 0, 0}));
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(PhysicsQueries, RayRespectsMaximumDistanceAndZeroDirection) {
    box({5, 0, 0});
    RaycastHit hit;
    // The face is at 4.5, so the two limits lie just short of it and just beyond it.
    EXPECT_FALSE(ray({0, 0, 0}, {1, 0, 0}, hit, 4.4f));
    EXPECT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit, 4.6f));
    EXPECT_FALSE(ray({0, 0, 0}, {0, 0, 0}, hit));
    // An endless ray from far away keeps its precision.
    ASSERT_TRUE(ray({-5000, 0, 0}, {1, 0, 0}, hit));
    // Floats near 5000 are about 0.0005 apart, so the tolerance leaves room for rounding but not
    // for a coarse result.
    EXPECT_NEAR(hit.distance, 5004.5f, 0.01f);
}

TEST_F(PhysicsQueries, RayMaskSkipsOtherLayersAndTheDefaultLeavesOutLayerTwo) {
    box({3, 0, 0}, physics::kIgnoreRaycastLayer);
    Collider& layer5 = box({6, 0, 0}, 5);
    Collider& layer0 = box({9, 0, 0}, 0);
    RaycastHit hit;
    // The default mask passes over the nearest box, on the ignored layer, and stops at the second.
    // Each later mask then picks a different box on the same line, or none.
    ASSERT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &layer5);
    ASSERT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit, physics::kInfinity, 1 << 0));
    EXPECT_EQ(hit.collider, &layer0);
    EXPECT_FALSE(ray({0, 0, 0}, {1, 0, 0}, hit, physics::kInfinity, 1 << 7));
    ASSERT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit, physics::kInfinity, physics::kAllLayers));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

TEST_F(PhysicsQueries, TriggersFollowTheGlobalSettingUnlessTheCallSaysOtherwise) {
    Collider& trigger = box({3, 0, 0}, 0, true);
    Collider& solid = box({6, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &trigger) << "queries hit triggers by default";
    // A mask of -1 has every bit set, so only the trigger argument decides what is hit.
    ASSERT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit, 100, -1, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, &solid);
    EXPECT_TRUE(found(physics::overlapSphere(world, {3, 0, 0}, 1), trigger));

    physicsWorld.setQueriesHitTriggers(false);
    ASSERT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, &solid);
    // An explicit choice in the call wins over the global setting, here in the opposite direction
    // to the one above.
    ASSERT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit, 100, -1, QueryTriggers::Collide));
    EXPECT_EQ(hit.collider, &trigger);
    EXPECT_FALSE(found(physics::overlapSphere(world, {3, 0, 0}, 1), trigger));
    EXPECT_TRUE(
        found(physics::overlapSphere(world, {3, 0, 0}, 1, -1, QueryTriggers::Collide), trigger));
}

TEST_F(PhysicsQueries, OverlapFindsEachTouchingColliderOnceByMask) {
    Collider& a = box({0, 0, 0}, 1);
    Collider& b = box({1.4f, 0, 0}, 3);
    Collider& far = box({5, 0, 0}, 1);
    // The sphere spans x = 0.2 to 1.2, while the boxes end at 0.5 and begin at 0.9, so it reaches
    // 0.3 into each.
    const auto all = physics::overlapSphere(world, {0.7f, 0, 0}, 0.5f);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_TRUE(found(all, a));
    EXPECT_TRUE(found(all, b));
    EXPECT_FALSE(found(all, far));
    // The far box is on layer 1 too, so a single result shows that mask and distance both apply.
    const auto layer1 = physics::overlapSphere(world, {0.7f, 0, 0}, 0.5f, 1 << 1);
    ASSERT_EQ(layer1.size(), 1u);
    EXPECT_EQ(layer1[0], &a);
    EXPECT_TRUE(physics::overlapSphere(world, {0, 3, 0}, 0.4f).empty());
}

TEST_F(PhysicsQueries, QueriesSeeCollidersMovedByCodeAtOnce) {
    Collider& wall = box({5, 0, 0});
    RaycastHit hit;
    // Querying before the move matters: it gives the physics side a chance to keep the old place,
    // which the next ray would then reveal.
    ASSERT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit));
    wall.object().setPosition({8, 0, 0});
    ASSERT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
    EXPECT_TRUE(physics::overlapSphere(world, {5, 0, 0}, 0.3f).empty());
    EXPECT_TRUE(found(physics::overlapSphere(world, {8, 0, 0}, 0.3f), wall));
    // And after a step as well.
    world.frame(0.02f);
    wall.object().setPosition({2, 0, 0});
    ASSERT_TRUE(ray({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
}

TEST_F(PhysicsQueries, QueriesSeeEveryShapeAtItsScaleAndCentre) {
    Object& sphere = world.createObject("Sphere");
    sphere.setPosition({0, 0, 10});
    sphere.setLocalScale({2, 2, 2});
    auto& s = sphere.addComponent<SphereCollider>();
    // The offset is scaled with the object: 1 becomes 2, so the sphere's centre is at (0, 2, 10).
    // With its radius scaled to 1, a ray along z from z = 0 meets it at 9.
    s.setCenter({0, 1, 0});
    Object& capsule = world.createObject("Capsule");
    capsule.setPosition({0, 0, 20});
    auto& c = capsule.addComponent<CapsuleCollider>();
    c.setDirection(0);
    c.setHeight(4);
    c.setRadius(0.5f);
    Object& mesh = world.createObject("Mesh");
    mesh.setPosition({0, 0, 30});
    auto& m = mesh.addComponent<MeshCollider>();
    m.setMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2});

    RaycastHit hit;
    ASSERT_TRUE(ray({0, 2, 0}, {0, 0, 1}, hit, 15, -1));
    EXPECT_EQ(hit.collider, &s);
    EXPECT_NEAR(hit.distance, 9, 1e-3f) << "radius 0.5 scaled to 1 around the moved centre";
    // At x = 1.8 the ray passes only through the rounded end of a capsule lying along x. An
    // upright one reaches just 0.5 sideways and would be missed.
    ASSERT_TRUE(ray({1.8f, 0, 15}, {0, 0, 1}, hit, 10, -1));
    EXPECT_EQ(hit.collider, &c) << "the capsule lies along x";
    ASSERT_TRUE(ray({0, 0, 25}, {0, 0, 1}, hit, 10, -1));
    EXPECT_EQ(hit.collider, &m);
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    // At y = 0.9 the triangle is only 0.05 wide on either side of its middle, so this ray is
    // inside its bounding box but misses its surface.
    EXPECT_FALSE(ray({0.9f, 0.9f, 25}, {0, 0, 1}, hit, 10, -1)) << "outside the triangle";

    const Bounds b = c.bounds();
    EXPECT_EQ(b.center, (Vec3{0, 0, 20}));
    // Extents are half sizes: the height of 4 includes both round ends and gives 2 along x.
    EXPECT_EQ(b.extents, (Vec3{2, 0.5f, 0.5f}));
}

TEST(PhysicsQueriesWithoutPhysics, HitNothing) {
    World world;
    world.createObject("Box").addComponent<BoxCollider>();
    RaycastHit hit;
    // The box stands right in the ray's path, so the miss comes from the absent module and not
    // from the aim.
    EXPECT_FALSE(physics::raycast(world, {{0, 0, -5}, {0, 0, 1}}, hit));
    EXPECT_TRUE(physics::overlapSphere(world, {0, 0, 0}, 1).empty());
}

}  // namespace
}  // namespace platform
