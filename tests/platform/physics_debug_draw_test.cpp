/*
 * Checks the two sources of debug lines: rays that code asks for, which expire in game time, and
 * outlines computed from the colliders in a world. Each test builds its own world, and the outline
 * test adds a physics module to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/physics.h"
#include "platform/render/debug_draw.h"
#include "platform/scene/world.h"
#include "../test_world.h"

namespace platform {
namespace {

TEST(PhysicsDebugDraw, RaysLastTheirDurationInGameTimeWhetherOrNotTheViewIsOn) {
    rebound_test::TestWorld world;
    world.time().timeScale = 0.5f;
    DebugDraw& debug = debugDraw(world);
    // Asking again for the same world must return the same object, or rays added through one
    // reference would be missing from the other.
    EXPECT_EQ(&debugDraw(world), &debug);
    EXPECT_FALSE(debug.enabled());
    world.frame(0.02f);
    debug.ray({1, 2, 3}, {0, 0, 2}, Color::red(), 0.1f);
    debug.ray({0, 0, 0}, {1, 0, 0}, Color::green());
    ASSERT_EQ(debug.rays().size(), 2u);
    EXPECT_EQ(debug.rays()[0].color, Color::red());
    EXPECT_EQ(debug.rays()[0].direction, (Vec3{0, 0, 2}));

    world.frame(0.02f);
    ASSERT_EQ(debug.rays().size(), 1u) << "a ray without duration shows for its frame only";
    // 0.1 s of game time at half speed is 0.2 s of real time.
    for (int i = 0; i < 8; ++i) world.frame(0.02f);
    // Nine frames have passed since the rays were added, 0.09 s of game time, so the 0.1 s ray is
    // still there. Three more make 0.12 s and it must be gone.
    EXPECT_EQ(debug.rays().size(), 1u);
    for (int i = 0; i < 3; ++i) world.frame(0.02f);
    EXPECT_TRUE(debug.rays().empty());
}

TEST(PhysicsDebugDraw, OutlinesCoverEveryColliderWhereItIs) {
    rebound_test::TestWorld world;
    world.addModule(std::make_unique<PhysicsWorld>(world));
    Object& box = world.createObject("Box");
    box.setPosition({10, 0, 0});
    box.addComponent<BoxCollider>().setSize({2, 2, 2});
    Object& sphere = world.createObject("Sphere");
    sphere.addComponent<SphereCollider>().setRadius(1);
    Object& off = world.createObject("Off");
    off.addComponent<CapsuleCollider>().setEnabled(false);

    const auto lines = colliderOutlines(world);
    int boxEdges = 0;
    for (const LineSegment& l : lines) {
        // The box spans x = 9 to 11 and the sphere stays within 1 of the origin, so 8 separates
        // their lines.
        if (l.from.x > 8) {
            ++boxEdges;
            EXPECT_NEAR(distance(l.from, l.to), 2, 1e-4f);
        } else {
            EXPECT_NEAR(length(l.from), 1, 1e-4f) << "on the sphere";
        }
    }
    EXPECT_EQ(boxEdges, 12);
    EXPECT_EQ(lines.size(), 12u + 3u * 16u) << "three rings of the sphere; the capsule is off";
}

}  // namespace
}  // namespace platform
