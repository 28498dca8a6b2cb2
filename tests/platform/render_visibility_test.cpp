/*
 * Checks when components hear that their object came into a camera's view or left it. Each test
 * places renderers around a main camera, runs whole frames, and then compares the renderer's own
 * visible flag with the calls counted by a watcher on the same object. The calls report changes
 * between one frame's check and the next, so a test must run a frame after each move, turn or
 * switch before it reads the counts.
 */
#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/render/render.h"
#include "platform/scene/world.h"
#include "../test_world.h"

using namespace platform;

namespace {

// Counts the visibility calls its object gets; the counts outlive it.
class Watcher : public Component {
public:
    struct Counts {
        int visible = 0;
        int invisible = 0;
    };
    // Shared ownership lets a test copy this pointer while the watcher lives and still read the
    // counts after the object is destroyed.
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
    bool destroyWhenInvisible = false;

    int visibleCalls() const { return counts->visible; }
    int invisibleCalls() const { return counts->invisible; }

    void onBecameVisible() override { ++counts->visible; }
    void onBecameInvisible() override {
        ++counts->invisible;
        // Destroying from inside the callback works because destroy() only marks the object; it
        // stays in memory until the end of the frame, so this call can still return into it.
        if (destroyWhenInvisible) world().destroy(object());
    }
};

// A main camera at the origin looking along +z, and boxes to place in front of it or behind it.
class RenderVisibility : public testing::Test {
public:  // the components of the tests below call back into it
    static constexpr Vec3 kInView{0, 0, 10};
    static constexpr Vec3 kBehind{0, 0, -10};

    // The members below are initialised before this body runs, so the world and its camera already
    // exist here.
    RenderVisibility() {
        world.screen().resize(540, 960);
        cameraObject.setTag("MainCamera");
    }

    // The renderer and the watcher sit on the same object, which is how the watcher comes to hear
    // of that renderer. The world owns the object; the reference ends with its destruction.
    Object& box(Vec3 position, const char* name = "Box") {
        Object& o = world.createObject(name);
        o.setPosition(position);
        o.addComponent<MeshFilter>().setShape({PrimitiveType::Box});
        o.addComponent<MeshRenderer>();
        o.addComponent<Watcher>();
        return o;
    }
    // Dereferences the lookup unchecked, so the object must have a watcher and must not have been
    // destroyed yet.
    static Watcher& watcher(Object& o) { return *o.getComponent<Watcher>(); }
    static MeshRenderer& renderer(Object& o) { return *o.getComponent<MeshRenderer>(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
    }

    rebound_test::TestWorld world;
    // Declared after the world because members are initialised in order, and both this and the
    // camera are made from it.
    Object& cameraObject = world.createObject("Main Camera");
    Camera& camera = cameraObject.addComponent<Camera>();
};

TEST_F(RenderVisibility, LeavingEveryFrustumGivesOneInvisibleCall) {
    Object& o = box(kInView);
    frames(1);
    EXPECT_TRUE(renderer(o).isVisible());
    EXPECT_EQ(watcher(o).visibleCalls(), 1);
    EXPECT_EQ(watcher(o).invisibleCalls(), 0);

    o.setPosition(kBehind);
    frames(1);
    EXPECT_FALSE(renderer(o).isVisible());
    EXPECT_EQ(watcher(o).invisibleCalls(), 1);
    frames(5);  // staying out: no more calls
    EXPECT_EQ(watcher(o).invisibleCalls(), 1);

    o.setPosition(kInView);
    // Three frames in view raise the count from 1 to 2 only: coming back counts once, staying does
    // not.
    frames(3);
    EXPECT_EQ(watcher(o).visibleCalls(), 2);
    EXPECT_EQ(watcher(o).invisibleCalls(), 1);
}

TEST_F(RenderVisibility, TurningTheCameraAwayCountsLikeMovingTheObject) {
    Object& o = box(kInView);
    frames(1);
    // Half a turn about y makes the camera look along -z, which puts the unmoved box at z = 10
    // behind it.
    cameraObject.setRotation(Quat::euler(0, 180, 0));
    frames(2);
    EXPECT_EQ(watcher(o).invisibleCalls(), 1);
}

TEST_F(RenderVisibility, ARendererCreatedOutOfViewGetsNoCallUntilSeen) {
    // A new renderer starts as not visible, so being found out of view is no change and gives no
    // call.
    Object& o = box(kBehind);
    frames(5);
    EXPECT_FALSE(renderer(o).isVisible());
    EXPECT_EQ(watcher(o).visibleCalls(), 0);
    EXPECT_EQ(watcher(o).invisibleCalls(), 0);
    o.setPosition(kInView);
    frames(1);
    EXPECT_EQ(watcher(o).visibleCalls(), 1);
    o.setPosition(kBehind);
    frames(1);
    EXPECT_EQ(watcher(o).invisibleCalls(), 1);
}

TEST_F(RenderVisibility, ARendererCreatedInViewMidFrameIsVisibleAtItsFirstCheck) {
    // As a shield spawned by an update: seen in that frame's check, so never invisible.
    struct Spawner : Component {
        RenderVisibility* test;
        Object* spawned = nullptr;
        void update() override {
            // The test for null keeps it to one box, although update runs in each of the four
            // frames.
            if (!spawned) spawned = &test->box(kInView, "Spawned");
        }
    };
    auto& spawner = world.createObject("Spawner").addComponent<Spawner>();
    spawner.test = this;
    frames(1);
    ASSERT_NE(spawner.spawned, nullptr);
    EXPECT_TRUE(renderer(*spawner.spawned).isVisible());
    frames(3);
    EXPECT_EQ(watcher(*spawner.spawned).invisibleCalls(), 0);
}

TEST_F(RenderVisibility, ADisabledRendererCountsAsNotVisible) {
    Object& o = box(kInView);
    frames(1);
    // Switching the renderer off counts as leaving view although the box has not moved; three
    // frames still give one call.
    renderer(o).setEnabled(false);
    frames(3);
    EXPECT_FALSE(renderer(o).isVisible());
    EXPECT_EQ(watcher(o).invisibleCalls(), 1);
    renderer(o).setEnabled(true);
    frames(1);
    EXPECT_EQ(watcher(o).visibleCalls(), 2);

    // Disabled and enabled again between two checks: no call at all.
    renderer(o).setEnabled(false);
    renderer(o).setEnabled(true);
    frames(1);
    EXPECT_EQ(watcher(o).invisibleCalls(), 1);
    EXPECT_EQ(watcher(o).visibleCalls(), 2);

    // A deactivated object is not visible either; its own components, being inactive, hear
    // nothing.
    o.setActive(false);
    frames(1);
    EXPECT_FALSE(renderer(o).isVisible());
    EXPECT_EQ(watcher(o).invisibleCalls(), 1);
}

TEST_F(RenderVisibility, AnyEnabledCameraKeepsARendererVisible) {
    // Behind the main camera but in front of the rear one, which is turned to look along -z. Once
    // the rear camera is off, no camera sees the box and the invisible call follows.
    Object& o = box({0, 0, -10});
    Object& rear = world.createObject("Rear");
    rear.setRotation(Quat::euler(0, 180, 0));
    Camera& rearCamera = rear.addComponent<Camera>();
    frames(1);
    EXPECT_TRUE(renderer(o).isVisible());
    rearCamera.setEnabled(false);
    frames(1);
    EXPECT_EQ(watcher(o).invisibleCalls(), 1);
}

TEST_F(RenderVisibility, ACameraSeesOnlyTheLayersOfItsCullingMask) {
    Object& o = box(kInView);
    o.setLayer(5);
    // All bits but bit 5 are set, so the box on layer 5 is skipped even though it stands inside
    // the frustum.
    camera.cullingMask = LayerMask{~(1 << 5)};
    frames(1);
    EXPECT_FALSE(renderer(o).isVisible());
    camera.cullingMask = LayerMask{1 << 5};
    frames(1);
    EXPECT_TRUE(renderer(o).isVisible());
}

TEST_F(RenderVisibility, WithoutCamerasNothingIsSeen) {
    Object& o = box(kInView);
    // The camera component itself stays enabled; its inactive object is enough to stop it from
    // seeing.
    cameraObject.setActive(false);
    frames(3);
    EXPECT_FALSE(renderer(o).isVisible());
    EXPECT_EQ(watcher(o).visibleCalls(), 0);
}

TEST_F(RenderVisibility, AnObjectMarkedForDestructionGetsNoCall) {
    Object& o = box(kInView);
    frames(1);
    const auto counts = watcher(o).counts;
    // Moved out of view and marked in the same frame: gone before anyone could hear of it.
    struct Remover : Component {
        // A Ref rather than a pointer: by the second frame the box is gone, get() gives null and
        // update leaves it alone.
        Ref<Object> victim;
        void update() override {
            if (Object* v = victim.get()) {
                v->setPosition(kBehind);
                world().destroy(*v);
            }
        }
    };
    world.createObject("Remover").addComponent<Remover>().victim = &o;
    frames(2);
    EXPECT_EQ(counts->invisible, 0);
}

TEST_F(RenderVisibility, AHandlerMayDestroyItsObjectAndSpawnRenderers) {
    Object& shield = box(kInView, "Shield");
    watcher(shield).destroyWhenInvisible = true;
    struct SpawnWhenSeen : Component {
        RenderVisibility* test;
        Ref<Object> spawned;
        // Makes a new renderer while visibility calls are being handed out, so handing them out
        // must cope with more renderers appearing.
        void onBecameVisible() override { spawned = &test->box(kInView, "Spark"); }
    };
    auto& spawner = shield.addComponent<SpawnWhenSeen>();
    spawner.test = this;
    frames(1);
    // Copied now because the spawner is a component of the shield and goes with it in the next
    // frame.
    const Ref<Object> spark = spawner.spawned;
    const Ref<Object> shieldRef = &shield;
    shield.setPosition(kBehind);
    frames(1);
    // One frame covers it all: the check finds the shield out of view, the handler marks it, and
    // the end of the frame removes it.
    EXPECT_FALSE(shieldRef.alive());
    ASSERT_TRUE(spark.alive());
    frames(1);
    EXPECT_TRUE(renderer(*spark).isVisible());
    EXPECT_EQ(watcher(*spark).visibleCalls(), 1);
}

TEST_F(RenderVisibility, LinesAreSeenThroughTheirPoints) {
    Object& o = world.createObject("Line");
    auto& line = o.addComponent<LineRenderer>();
    auto& w = o.addComponent<Watcher>();
    o.setPosition(kInView);  // the object's own position plays no part once there are points
    // Both points are behind the camera while the object stands in view, so a check by the
    // object's position would answer true here.
    line.setPositions({{0, 0, -20}, {0, 0, -10}});
    frames(1);
    EXPECT_FALSE(line.isVisible());
    line.setPositions({{0, 0, -20}, {0, 0, 10}});  // runs from behind into view
    frames(1);
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(w.visibleCalls(), 1);
}

}  // namespace
