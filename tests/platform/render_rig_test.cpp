/*
 * Tests the camera rig: virtual cameras work out poses, and a brain on the main camera picks the
 * live one, blends to it and adds shakes. The tests change priorities, targets or the screen, run
 * frames of a fixed length, and then read the main camera's pose. Since the brain acts during a
 * frame, a change to the rig shows in that pose after the next one. Blends and shakes are timed in
 * real time, so several tests slow the game clock to tell the two apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../expect_near.h"
#include "../test_world.h"
#include "platform/input/screen.h"
#include "platform/render/render.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// At 0.05 s a frame, the 0.5 s blend takes ten frames.
constexpr float kFrame = 0.05f;

using rebound_test::expectNear;

// A main camera with a brain, the level's ordinary virtual camera (priority 10) and a zoom
// camera (priority 0) that follows and looks at a target.
struct Rig {
    // The body runs once the members below have created every object; it then sets up the scene.
    explicit Rig(World& w) : world(w) {
        mainObject.setTag("MainCamera");
        ordinaryObject.setPosition({0, 10, -10});
        ordinaryObject.setRotation(Quat::euler(45, 0, 0));
        ordinary.fieldOfView = 60;
        zoomObject.setPosition({3, 3, 3});
        zoom.priority = 0;
        zoom.fieldOfView = 30;
        zoom.follow = &target;
        zoom.lookAt = &target;
        zoom.followOffset = {0, 2, -4};
        target.setPosition({5, 0, 5});
        // One frame lets the brain cut to the ordinary camera and the zoom camera reach its follow
        // pose, so tests begin from a settled rig.
        world.frame(kFrame);
    }

    void frames(float seconds) {
        // The small margin keeps rounding in t from adding a frame: 0.2 s gives four frames and
        // 0.55 s gives eleven.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.frame(kFrame);
    }

    // Declaration order matters: the world must come first because the other members are made from
    // it, and each object before its components. It also enables the ordinary camera before the
    // zoom camera, which the test of equal priorities relies on.
    World& world;
    Object& mainObject = world.createObject("Main Camera");
    Camera& camera = mainObject.addComponent<Camera>();
    CameraBrain& brain = mainObject.addComponent<CameraBrain>();
    Object& ordinaryObject = world.createObject("Ordinary");
    VirtualCamera& ordinary = ordinaryObject.addComponent<VirtualCamera>();
    Object& zoomObject = world.createObject("Zoom");
    VirtualCamera& zoom = zoomObject.addComponent<VirtualCamera>();
    Object& target = world.createObject("Target");
};

class RenderRig : public testing::Test {
protected:
    void frames(float seconds) { rig.frames(seconds); }

    // Declared before the rig, which creates its objects in it and keeps a reference to it.
    rebound_test::TestWorld world;
    Rig rig{world};
    Object& mainObject = rig.mainObject;
    Camera& camera = rig.camera;
    CameraBrain& brain = rig.brain;
    Object& ordinaryObject = rig.ordinaryObject;
    VirtualCamera& ordinary = rig.ordinary;
    Object& zoomObject = rig.zoomObject;
    VirtualCamera& zoom = rig.zoom;
    Object& target = rig.target;
};

TEST_F(RenderRig, TheFirstLiveCameraIsCutTo) {
    EXPECT_EQ(brain.liveCamera(), &ordinary);
    // There was no earlier live camera to come from, so the first one is taken at once, without a
    // blend.
    EXPECT_FALSE(brain.isBlending());
    expectNear(mainObject.position(), {0, 10, -10});
    EXPECT_EQ(mainObject.rotation(), Quat::euler(45, 0, 0));
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60);
}

TEST_F(RenderRig, HigherPriorityTakesOverWithABlendAndTheOrdinaryCameraReturnsAtZero) {
    zoom.priority = 100;
    world.frame(kFrame);
    EXPECT_EQ(brain.liveCamera(), &zoom);
    EXPECT_TRUE(brain.isBlending());
    const Vec3 zoomPosition{5, 2, 1};  // target + offset
    // One frame in: still near the ordinary camera.
    EXPECT_GT(distance(mainObject.position(), zoomPosition), 5);

    frames(0.2f);  // halfway through the 0.5 s blend
    EXPECT_TRUE(brain.isBlending());
    // The distance covered as a share of the whole way; five frames in, 0.25 s of 0.5 s, it should
    // be one half.
    const float part = distance(mainObject.position(), Vec3{0, 10, -10}) /
                       distance(Vec3{0, 10, -10}, zoomPosition);
    EXPECT_NEAR(part, 0.5f, 0.01f);
    EXPECT_GT(camera.fieldOfView, 30);
    EXPECT_LT(camera.fieldOfView, 60);

    // Six more frames make 0.55 s in all, just past the end of the blend.
    frames(0.3f);
    EXPECT_FALSE(brain.isBlending());
    expectNear(mainObject.position(), zoomPosition);
    EXPECT_EQ(mainObject.rotation(), zoomObject.rotation());
    EXPECT_FLOAT_EQ(camera.fieldOfView, 30);

    // Back to 0, below the ordinary camera's 10, so the return has to be a blend of its own.
    zoom.priority = 0;
    world.frame(kFrame);
    EXPECT_EQ(brain.liveCamera(), &ordinary);
    frames(0.55f);
    EXPECT_FALSE(brain.isBlending());
    expectNear(mainObject.position(), {0, 10, -10});
    EXPECT_EQ(mainObject.rotation(), Quat::euler(45, 0, 0));
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60);
}

TEST_F(RenderRig, BlendsRunInRealTime) {
    // The 0.55 s below is only 0.165 s of game time, so a blend timed by the game clock would
    // still be running.
    world.time().timeScale = 0.3f;
    zoom.priority = 100;
    frames(0.55f);
    EXPECT_FALSE(brain.isBlending());
    expectNear(mainObject.position(), {5, 2, 1});
}

// A pause in the middle of a slow-motion blend, with a damped follow and a shake under way,
// holds the camera where it is; once resumed the rig goes on as if there had been no pause.
// One world at a time: the rig that is never paused plays first, in a world of its own.
TEST(RenderRigPause, APauseHoldsTheRigAndResumingGoesOnAsBefore) {
    // Compared exactly, without tolerance: both rigs take the same steps, so even the last bit
    // should agree.
    struct Pose {
        Vec3 at;
        Quat turn;
        float fieldOfView;
        bool operator==(const Pose&) const = default;
    };
    const auto pose = [](const Rig& r) {
        return Pose{r.mainObject.position(), r.mainObject.rotation(), r.camera.fieldOfView};
    };
    // Everything that carries state from frame to frame is put in motion, then stopped after 0.2
    // s, inside both the 0.5 s blend and the 1 s shake.
    const auto zoomIn = [](Rig& r) {
        r.world.time().timeScale = 0.3f;
        r.zoom.damping = 0.2f;
        r.target.setPosition({5, 0, 15});
        r.zoom.priority = 100;
        r.brain.shake(0.2f, 1, 18);
        r.frames(0.2f);
    };
    // Declared outside the block so the result survives while the first world is destroyed before
    // the second is made.
    Pose expected;
    {
        rebound_test::TestWorld world;
        Rig neverPaused(world);
        zoomIn(neverPaused);
        neverPaused.frames(0.4f);
        expected = pose(neverPaused);
    }
    rebound_test::TestWorld world;
    Rig rig(world);
    zoomIn(rig);
    const Pose before = pose(rig);
    world.time().paused = true;
    // One second is enough to finish both the blend and the shake if either went on during the
    // pause.
    rig.frames(1);
    EXPECT_EQ(pose(rig), before);
    EXPECT_TRUE(rig.brain.isBlending());
    EXPECT_TRUE(rig.brain.isShaking());
    world.time().paused = false;
    rig.frames(0.4f);
    // At 0.6 s unpaused the blend is over but the shake is not, so its offset must be repeatable
    // too for the poses to match.
    EXPECT_EQ(pose(rig), expected);
}

TEST_F(RenderRig, ZeroBlendTimeCuts) {
    brain.blendTime = 0;
    zoom.priority = 100;
    world.frame(kFrame);
    EXPECT_FALSE(brain.isBlending());
    expectNear(mainObject.position(), {5, 2, 1});
}

TEST_F(RenderRig, VirtualCamerasFollowAndLookAtTheirTargets) {
    expectNear(zoomObject.position(), {5, 2, 1});
    // From an offset of (0, 2, -4) the way back to the target is (0, -2, 4).
    expectNear(zoomObject.forward(), normalize(Vec3{0, -2, 4}));

    target.setPosition({-1, 1, 8});
    world.frame(kFrame);
    expectNear(zoomObject.position(), {-1, 3, 4});
    expectNear(zoomObject.forward(), normalize(Vec3{0, -2, 4}));

    // Look-at only: it stays where it is and turns.
    zoom.follow = nullptr;
    target.setPosition({-1, 3, 10});
    world.frame(kFrame);
    // Clearing follow keeps the last followed position; the target now sits level with the camera
    // and straight ahead in z.
    expectNear(zoomObject.position(), {-1, 3, 4});
    expectNear(zoomObject.forward(), {0, 0, 1});

    // Without targets (or once they are destroyed) the pose stays.
    world.destroyImmediate(target);
    zoomObject.setRotation(Quat::euler(0, 90, 0));
    world.frame(kFrame);
    expectNear(zoomObject.position(), {-1, 3, 4});
    expectNear(zoomObject.forward(), {1, 0, 0});
    expectNear(ordinaryObject.position(), {0, 10, -10});
}

TEST_F(RenderRig, DampingClosesTheGapOverTime) {
    zoom.damping = 0.2f;
    target.setPosition({5, 0, 15});  // wanted: (5, 2, 11), from (5, 2, 1)
    world.frame(kFrame);
    const float first = zoomObject.position().z;
    // Between the start at 1 and the goal at 11: the camera must have moved in the first frame,
    // but not arrived.
    EXPECT_GT(first, 1.5f);
    EXPECT_LT(first, 10);
    // Two seconds is ten times the damping value, long enough for the rest of the gap to close to
    // within 0.001.
    frames(2);
    expectNear(zoomObject.position(), {5, 2, 11}, 1e-3f);
}

TEST_F(RenderRig, EqualPrioritiesGoToTheMostRecentlyEnabled) {
    zoom.priority = 10;
    world.frame(kFrame);
    EXPECT_EQ(brain.liveCamera(), &zoom);  // enabled after the ordinary one

    // Switching off and on again makes this the latest enabled; doing the same to the whole
    // object, as with the zoom camera below, must count equally.
    ordinary.setEnabled(false);
    ordinary.setEnabled(true);
    world.frame(kFrame);
    EXPECT_EQ(brain.liveCamera(), &ordinary);
    zoomObject.setActive(false);
    zoomObject.setActive(true);
    world.frame(kFrame);
    EXPECT_EQ(brain.liveCamera(), &zoom);

    // A disabled camera is never live, whatever its priority.
    zoom.priority = 100;
    zoom.setEnabled(false);
    world.frame(kFrame);
    EXPECT_EQ(brain.liveCamera(), &ordinary);
}

TEST_F(RenderRig, WithNoVirtualCameraThePoseIsLeftAlone) {
    ordinaryObject.setActive(false);
    zoom.setEnabled(false);
    // Set by hand, and with no live camera the brain must not overwrite it.
    mainObject.setPosition({7, 7, 7});
    world.frame(kFrame);
    EXPECT_EQ(brain.liveCamera(), nullptr);
    expectNear(mainObject.position(), {7, 7, 7});
    // The next live camera is blended to from where the camera was.
    ordinaryObject.setActive(true);
    world.frame(kFrame);
    EXPECT_TRUE(brain.isBlending());
}

// An effect's shake jiggles the camera within its amplitude, in the view's plane, in real time
// whatever the time scale, and the camera comes back to rest exactly on the live camera.
TEST_F(RenderRig, AShakeJigglesTheCameraAcrossTheViewThenSettles) {
    world.time().timeScale = 0.3f;
    Object& effect = world.createObject("Effect");
    // Inactive before the component is added, so the shake cannot begin until the test wakes the
    // effect.
    effect.setActive(false);
    auto& jolt = effect.addComponent<CameraShake>();
    jolt.amplitude = 0.2f;
    jolt.duration = 0.5f;
    world.frame(kFrame);
    EXPECT_FALSE(brain.isShaking()) << "not before the effect comes alive";
    effect.setActive(true);
    // No frame in between: waking the effect is enough to start the shake on the brain.
    EXPECT_TRUE(brain.isShaking());
    float farthest = 0;
    // Eight frames are 0.4 s, still inside the shake's 0.5 s.
    for (int i = 0; i < 8; ++i) {
        world.frame(kFrame);
        const Vec3 offset = mainObject.position() - ordinaryObject.position();
        // Each of the view's two axes may move by up to 0.2, so the diagonal may reach 0.2 times
        // the root of two, about 0.28.
        EXPECT_LE(length(offset), 0.2f * std::sqrt(2.0f));
        EXPECT_NEAR(dot(offset, ordinaryObject.forward()), 0, 1e-4f) << "across the view";
        farthest = std::max(farthest, length(offset));
    }
    // Without this, a shake that never moved the camera would meet the limits above.
    EXPECT_GT(farthest, 0.05f);
    // Brings the total to 0.55 s of real time; by the game clock only 0.165 s would have passed
    // and the shake would go on.
    frames(0.15f);
    EXPECT_FALSE(brain.isShaking());
    expectNear(mainObject.position(), ordinaryObject.position());
}

TEST_F(RenderRig, AWeakerShakeDoesNotCutAStrongOneShort) {
    brain.shake(0.3f, 0.5f, 18);
    world.frame(kFrame);
    // Weaker but four times as long: had it replaced the strong one, the brain would still be
    // shaking after the 0.55 s run here.
    brain.shake(0.05f, 2, 18);
    frames(0.5f);
    EXPECT_FALSE(brain.isShaking()) << "the strong shake ran its own time";
}

// The largest distance of a box corner from the centre of the main camera's view, in halves of
// the view's width or height (1 is the edge).
float farthestFromTheCentre(const Camera& camera, const Object& box) {
    const Bounds b = box.getComponent<MeshRenderer>()->bounds();
    float farthest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // Viewport coordinates run from 0 to 1, so v * 2 - 1 puts the centre at 0 and the edges at
        // 1 either way; 0.95 becomes 0.9.
        const Vec3 v = camera.worldToViewportPoint(b.corner(corner));
        farthest = std::max({farthest, std::abs(v.x * 2 - 1), std::abs(v.y * 2 - 1)});
    }
    return farthest;
}

TEST_F(RenderRig, AFramingCameraSlidesAlongItsAxisUntilItsLayersFillTheView) {
    Object& left = world.createObject("Left");
    Object& right = world.createObject("Right");
    Object& elsewhere = world.createObject("Elsewhere");
    for (Object* wall : {&left, &right, &elsewhere}) {
        wall->addComponent<MeshFilter>().setShape({PrimitiveType::Box});
        wall->addComponent<MeshRenderer>();
        wall->setLocalScale({1, 1, 10});
    }
    left.setPosition({-5, 0, 0});
    right.setPosition({5, 0, 0});
    left.setLayer(6);
    right.setLayer(6);
    elsewhere.setPosition({40, 0, 40});  // on a layer it does not frame
    // The layers are a bit mask; this selects layer 6, which only the left and right walls are on.
    ordinary.frameLayers.value = 1 << 6;
    ordinary.frameMargin = 0.1f;
    brain.blendTime = 0;
    // The designed pose is kept to check that framing slides the camera along its line of sight
    // and nothing else.
    const Vec3 designed = ordinaryObject.position();
    const Vec3 axis = ordinaryObject.forward();

    // Portrait, a taller portrait and landscape, so the fit is checked over very different shapes
    // of view.
    for (const auto& [width, height] : {std::pair{540, 960}, {540, 1260}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        world.screen().resize(width, height);
        world.frame(kFrame);
        world.frame(kFrame);  // a framed pose stays put
        // A margin of 0.1 leaves 0.9 of the half view to fill. It must be reached as well as not
        // exceeded, hence a near-equality on the farthest corner.
        EXPECT_NEAR(
            std::max(farthestFromTheCentre(camera, left), farthestFromTheCentre(camera, right)),
            0.9f, 1e-4f);
        // The cross product with the axis vanishes only if the camera's shift is parallel to it.
        expectNear(cross(ordinaryObject.position() - designed, axis), {}, 1e-3f);
        expectNear(ordinaryObject.forward(), axis);
    }
}

// The framing is remembered while what it was worked out from holds: each of these changes must
// frame the camera anew.
TEST_F(RenderRig, AFramingCameraFramesAgainWhenWhatItFramesChanges) {
    std::vector<Object*> walls;
    // Records every wall, so framedFill also sees those added while the changes run.
    auto addWall = [&](Vec3 at, int layer) {
        Object& wall = world.createObject("Wall");
        wall.addComponent<MeshFilter>().setShape({PrimitiveType::Box});
        wall.addComponent<MeshRenderer>();
        wall.setLocalScale({1, 1, 10});
        wall.setPosition(at);
        wall.setLayer(layer);
        walls.push_back(&wall);
        return &wall;
    };
    Object* left = addWall({-5, 0, 0}, 6);
    Object* right = addWall({5, 0, 0}, 6);
    Object* elsewhere = addWall({12, 0, 0}, 0);
    ordinary.frameLayers.value = 1 << 6;
    ordinary.frameMargin = 0.1f;
    brain.blendTime = 0;
    // Repeats the rule the framing should follow: a wall counts if its renderer is active and
    // enabled and it is on layer 6.
    auto framedFill = [&] {
        float farthest = 0;
        for (Object* wall : walls)
            if (wall->getComponent<MeshRenderer>()->isActiveAndEnabled() && wall->layer() == 6)
                farthest = std::max(farthest, farthestFromTheCentre(camera, *wall));
        return farthest;
    };
    // The changes add up, each starting from the scene the last one left, so their order matters:
    // the far wall joins the layer before its renderer is disabled. "nothing" comes first to check
    // the initial framing.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"a wall moves",
         [&] {
             right->setPosition({7, 0, 0});
         }},
        {"a wall grows",
         [&] {
             left->setLocalScale({1, 1, 16});
         }},
        {"a wall goes", [&] { right->setActive(false); }},
        {"a wall joins the layer", [&] { elsewhere->setLayer(6); }},
        {"its renderer is disabled",
         [&] { elsewhere->getComponent<MeshRenderer>()->setEnabled(false); }},
        {"a wall is added",
         [&] {
             addWall({0, 0, 14}, 6);
         }},
        {"the screen turns", [&] { world.screen().resize(1280, 720); }},
        {"the margin widens", [&] { ordinary.frameMargin = 0.3f; }},
    };
    float margin = 0;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        // Read after the change, because the last one alters the margin itself.
        margin = ordinary.frameMargin;
        world.frame(kFrame);
        // The second frame changes nothing, so it also checks that a remembered framing holds
        // still.
        world.frame(kFrame);
        // A margin of 0.1 asks for 0.9, and the last change to 0.3 asks for 0.7; a framing left
        // over from before the change would miss this.
        EXPECT_NEAR(framedFill(), 1 - margin, 1e-4f);
    }
}

}  // namespace
