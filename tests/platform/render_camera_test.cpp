/*
 * Checks how a camera maps between pixels, viewport fractions, rays and world points, what its
 * frustum contains, and which camera counts as the main one. The RenderCamera tests share one
 * posed camera on a 540 by 960 screen and state their expectations in its own frame or along its
 * forward axis, so plain trigonometry is enough. The box and main camera tests build worlds of
 * their own, because they need a default camera or several of them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/screen.h"
#include "platform/render/render.h"
#include "platform/scene/world.h"
#include "../expect_near.h"
#include "../test_world.h"

using namespace platform;

namespace {

using rebound_test::expectNear;

// A camera somewhere off the origin, turned and tilted, so that no axis lines up by chance.
class RenderCamera : public testing::Test {
protected:
    void SetUp() override {
        world.screen().resize(540, 960);
        cameraObject.setPosition({1, 2, 3});
        cameraObject.setRotation(Quat::euler(10, 30, 0));
        camera.fieldOfView = 50;
    }

    // The direction in the camera's own frame.
    Vec3 local(Vec3 worldDirection) const {
        // Only the rotation is undone; a direction has no position to subtract.
        return cameraObject.rotation().inverse() * worldDirection;
    }

    // Each of these members is initialised from the one before it, so their order matters.
    rebound_test::TestWorld world;
    Object& cameraObject = world.createObject("Cam");
    Camera& camera = cameraObject.addComponent<Camera>();
};

TEST_F(RenderCamera, RayThroughTheScreenCentreIsTheForwardAxisFromTheNearPlane) {
    const Ray ray = camera.screenPointToRay({270, 480});
    expectNear(ray.direction, cameraObject.forward());
    expectNear(ray.origin, cameraObject.position() + cameraObject.forward() * camera.nearClipPlane);
}

TEST_F(RenderCamera, CornerRaysMeetTheEdgesOfTheFieldOfView) {
    // The field of view is vertical, and the width follows from the aspect through the tangent,
    // not the angle: tan 25 is 0.466, times 0.5625 gives 0.262, which is about 14.7 degrees to
    // each side.
    const float tanHalf = std::tan(camera.fieldOfView * kDeg2Rad / 2);
    const float horizontalHalf = std::atan(tanHalf * 540.0f / 960.0f) * kRad2Deg;
    struct Corner {
        Vec2 pixel;
        float signX, signY;
    };
    // Pixel y grows upwards, so (0, 0) is the bottom left corner.
    for (const Corner& c : {Corner{{0, 0}, -1, -1}, Corner{{540, 0}, 1, -1},
                            Corner{{0, 960}, -1, 1}, Corner{{540, 960}, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.pixel.x << ", " << c.pixel.y);
        const Vec3 d = local(camera.screenPointToRay(c.pixel).direction);
        EXPECT_NEAR(length(d), 1, 1e-5f);
        // Each angle is taken in its own plane against the depth z. The angle between a corner ray
        // and the forward axis would be larger than either.
        EXPECT_NEAR(std::atan2(d.y, d.z) * kRad2Deg, c.signY * camera.fieldOfView / 2, 1e-3f);
        EXPECT_NEAR(std::atan2(d.x, d.z) * kRad2Deg, c.signX * horizontalHalf, 1e-3f);
    }
}

TEST_F(RenderCamera, AspectFollowsTheScreen) {
    EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);
    // Nothing is called on the camera after the resize, so the aspect has to come from the current
    // screen. Pixel (960, 270) is then the middle of the right edge, where x / z is the
    // half-height tangent times 16 / 9.
    world.screen().resize(960, 540);
    EXPECT_FLOAT_EQ(camera.aspect(), 960.0f / 540.0f);
    const Vec3 d = local(camera.screenPointToRay({960, 270}).direction);
    const float tanHalf = std::tan(camera.fieldOfView * kDeg2Rad / 2);
    EXPECT_NEAR(d.x / d.z, tanHalf * 960.0f / 540.0f, 1e-4f);
}

TEST_F(RenderCamera, WorldToScreenAndBackAgree) {
    // On the axis: the centre of the screen, at its distance.
    expectNear(camera.worldToScreenPoint(cameraObject.position() + cameraObject.forward() * 7),
               {270, 480, 7}, 1e-3f);
    for (const Vec3 p : {Vec3{0, 0, 10}, Vec3{4, -1, 8}, Vec3{-3, 5, 30}, Vec3{2, 2, 4}}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        // The z of a screen point is its depth from the camera, not from the near plane, and
        // screenToWorldPoint needs it to find the one point on the pixel's ray.
        const Vec3 s = camera.worldToScreenPoint(p);
        EXPECT_GT(s.z, 0);
        expectNear(camera.screenToWorldPoint(s), p, 1e-3f);
        // The ray through that pixel passes through the point.
        const Ray ray = camera.screenPointToRay({s.x, s.y});
        const Vec3 toPoint = p - ray.origin;
        // Dropping toPoint onto the unit direction gives the nearest point of the ray, which
        // equals p only if the ray passes through p.
        expectNear(ray.origin + ray.direction * dot(toPoint, ray.direction), p, 1e-3f);
        const Vec3 v = camera.worldToViewportPoint(p);
        EXPECT_NEAR(v.x * 540, s.x, 1e-2f);
        EXPECT_NEAR(v.y * 960, s.y, 1e-2f);
    }
}

TEST_F(RenderCamera, PointsBehindTheCameraHaveNegativeDepth) {
    EXPECT_LT(camera.worldToScreenPoint(cameraObject.position() - cameraObject.forward() * 5).z, 0);
}

TEST_F(RenderCamera, FrustumHoldsWhatTheCameraSees) {
    const Frustum f = camera.frustum();
    const Vec3 ahead = cameraObject.position() + cameraObject.forward() * 20;
    EXPECT_TRUE(f.contains(ahead));
    EXPECT_FALSE(f.contains(cameraObject.position() - cameraObject.forward() * 20));
    EXPECT_FALSE(f.contains(cameraObject.position() + cameraObject.forward() * 0.1f));  // too near
    EXPECT_FALSE(f.contains(cameraObject.position() + cameraObject.forward() * 2000));  // too far
    // Just inside and just outside each screen edge, 20 units out.
    for (const Vec2 viewport : {Vec2{0, 0.5f}, Vec2{1, 0.5f}, Vec2{0.5f, 0}, Vec2{0.5f, 1}}) {
        // Scales the offset from the screen centre by 2 percent either way: a viewport x of 0
        // becomes 0.01 here, just inside, and -0.01 in the outward point.
        const Vec3 inward{0.5f + (viewport.x - 0.5f) * 0.98f, 0.5f + (viewport.y - 0.5f) * 0.98f,
                          20};
        const Vec3 outward{0.5f + (viewport.x - 0.5f) * 1.02f, 0.5f + (viewport.y - 0.5f) * 1.02f,
                           20};
        EXPECT_TRUE(f.contains(camera.viewportToWorldPoint(inward)));
        EXPECT_FALSE(f.contains(camera.viewportToWorldPoint(outward)));
    }
}

TEST(RenderFrustum, BoxesMeetTheFrustumWhenAnyPartIsInside) {
    rebound_test::TestWorld world;
    world.screen().resize(540, 960);
    Camera& camera = world.createObject("Cam").addComponent<Camera>();  // at the origin, along +z
    const Frustum f = camera.frustum();
    struct Case {
        const char* what;
        Bounds box;
        bool meets;
    };
    // The 30 is half of the default field of view, which this test leaves alone. It makes edgeX
    // about 3.25, so the box across the edge spans x from -4.75 to -2.75. The frustum widens with
    // depth, to about 3.57 at the box's far side z = 11, and the box past the edge ends at -3.75
    // to stay clear even there.
    const float edgeX = 10 * std::tan(30 * kDeg2Rad) * 540.0f / 960.0f;  // half width at z = 10
    for (const Case& c : {
             Case{"ahead", {{0, 0, 10}, {1, 1, 1}}, true},
             Case{"around the camera", {{0, 0, 0}, {1, 1, 1}}, true},
             Case{"behind", {{0, 0, -5}, {1, 1, 1}}, false},
             Case{"beyond the far plane", {{0, 0, 1005}, {1, 1, 1}}, false},
             Case{"across the left edge", {{-edgeX - 0.5f, 0, 10}, {1, 1, 1}}, true},
             Case{"past the left edge", {{-edgeX - 1.5f, 0, 10}, {1, 1, 1}}, false},
             Case{"above the top edge",
                  {{0, 10 * std::tan(30 * kDeg2Rad) + 2, 10}, {1, 1, 1}},
                  false},
         }) {
        EXPECT_EQ(f.intersects(c.box), c.meets) << c.what;
    }
}

// Walks one world through a series of changes, each step relying on the state left by the one
// before.
TEST(RenderMainCamera, IsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    rebound_test::TestWorld world;
    EXPECT_EQ(Camera::main(world), nullptr);
    world.createObject("Other").addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), nullptr);

    Object& first = world.createObject("First");
    first.setTag("MainCamera");
    Camera& firstCamera = first.addComponent<Camera>();
    Object& second = world.createObject("Second");
    second.setTag("MainCamera");
    Camera& secondCamera = second.addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &firstCamera);
    EXPECT_EQ(Camera::main(world), &firstCamera);

    firstCamera.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &secondCamera);
    // The second camera is still enabled here; its inactive object alone rules it out.
    second.setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    firstCamera.setEnabled(true);
    EXPECT_EQ(Camera::main(world), &firstCamera);
    // This ends the life of first and firstCamera, so neither reference may be used below. The
    // second object is still inactive, which leaves no candidate.
    world.destroyImmediate(first);
    EXPECT_EQ(Camera::main(world), nullptr);
}

}  // namespace
