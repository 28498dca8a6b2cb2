/*
 * Checks at which point of a world's frame routines resume, delayed calls run, event listeners are
 * dropped and fixed steps happen. The tests drive a World by hand with chosen frame lengths, while
 * small components and a module push text into the shared journal, so the order of entries shows
 * the order of the frame's phases. Tests that compare the journal run one frame first and then
 * clear it, which keeps the start-up entries out of the expected list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/event.h"
#include "platform/scene/scene_manager.h"
#include "scene_probe.h"

using namespace platform;
using rebound_test::journal;
using testing::ElementsAre;

namespace {

// Records where in the frame each of its routine's waits resumed.
class Waiter : public Component {
public:
    // Read again on each turn of the routine's loop, so tests set it before begin() and it then
    // governs every later wait.
    RoutineWait wait;
    int resumes = 0;

    RoutineHandle begin() { return startRoutine(run()); }

    Routine run() {
        journal().push_back("begin");
        // The loop has no end of its own: the routine lives until it is stopped by its handle or
        // along with its object, which is what the stopping test relies on.
        while (true) {
            co_await wait;
            ++resumes;
            journal().push_back(std::string(world().time().inFixedStep ? "fixed" : "frame") + " " +
                                std::to_string(world().time().frameCount));
        }
    }

protected:
    void update() override {
        journal().push_back("update " + std::to_string(world().time().frameCount));
    }
};

// Notes the end of each fixed step's contact phase, so routine resumes can be placed after it.
class StepMarker : public WorldModule {
public:
    void reportContacts() override { journal().push_back("contacts"); }
};

class Scheduling : public testing::Test {
protected:
    // The journal outlives a test, so entries from an earlier one would otherwise show up in this
    // one.
    void SetUp() override { journal().clear(); }
    World world;
};

TEST_F(Scheduling, NextFrameResumesInTheFollowingFrameAfterTheUpdates) {
    auto& waiter = world.createObject("W").addComponent<Waiter>();
    world.frame(0.0f);  // frame 1: start
    journal().clear();
    waiter.wait = nextFrame();
    waiter.begin();  // started outside the frame, as if from an update of frame 1
    world.frame(0.0f);
    world.frame(0.0f);
    EXPECT_THAT(journal(), ElementsAre("begin", "update 2", "frame 2", "update 3", "frame 3"));
}

TEST_F(Scheduling, EndOfFrameResumesTheSameFrameAfterTheUpdates) {
    auto& waiter = world.createObject("W").addComponent<Waiter>();
    waiter.wait = endOfFrame();
    world.frame(0.0f);
    journal().clear();
    waiter.begin();
    world.frame(0.0f);
    // The routine waits again as soon as it has resumed, so a single "frame 2" also shows that the
    // new wait is not met within the same frame.
    EXPECT_THAT(journal(), ElementsAre("begin", "update 2", "frame 2"));
}

TEST_F(Scheduling, FixedStepResumesAfterTheStepsContacts) {
    world.addModule(std::make_unique<StepMarker>());
    auto& waiter = world.createObject("W").addComponent<Waiter>();
    waiter.wait = nextFixedStep();
    world.frame(0.0f);
    journal().clear();
    waiter.begin();
    world.frame(0.02f);  // one fixed step
    // The frame count is already 2 during the fixed step, and the step comes before the frame's
    // updates.
    EXPECT_THAT(journal(), ElementsAre("begin", "contacts", "fixed 2", "update 2"));
}

TEST_F(Scheduling, SecondsAreGameSeconds) {
    world.time().timeScale = 0.5f;
    auto& waiter = world.createObject("W").addComponent<Waiter>();
    waiter.wait = seconds(0.5f);
    world.frame(0.0f);
    waiter.begin();
    int frames = 0;
    // The limit of 100 turns a wait that never ends into a failed check instead of a hang.
    while (waiter.resumes == 0 && frames < 100) {
        world.frame(0.1f);
        ++frames;
    }
    // Each frame adds 0.1 * 0.5 = 0.05 game seconds, so the wait of 0.5 is met after ten frames.
    EXPECT_EQ(frames, 10);  // 1 real second at half speed
}

TEST_F(Scheduling, RoutinesStopByHandleDeactivationAndDestruction) {
    Object& a = world.createObject("A");
    Object& b = world.createObject("B");
    Object& c = world.createObject("C");
    auto& byHandle = a.addComponent<Waiter>();
    auto& byDeactivation = b.addComponent<Waiter>();
    auto& byDestruction = c.addComponent<Waiter>();
    for (Waiter* w : {&byHandle, &byDeactivation, &byDestruction}) w->wait = nextFrame();
    const RoutineHandle handle = byHandle.begin();
    byDeactivation.begin();
    byDestruction.begin();
    world.frame(0.0f);
    // Each routine has resumed once and is waiting again, so all three still count.
    EXPECT_EQ(world.scheduler().routineCount(), 3u);

    byHandle.stopRoutine(handle);
    b.setActive(false);
    world.destroy(c);
    world.frame(0.0f);
    world.frame(0.0f);
    // The count of byDestruction is not read, because its component went with the destroyed
    // object; the scheduler's count of zero covers that routine.
    EXPECT_EQ(byHandle.resumes, 1);
    EXPECT_EQ(byDeactivation.resumes, 1);
    EXPECT_EQ(world.scheduler().routineCount(), 0u);
    b.setActive(true);  // reactivation does not bring a stopped routine back
    world.frame(0.0f);
    EXPECT_EQ(byDeactivation.resumes, 1);
}

// A component with one named delayed call, like the game's delayed level completion.
class Delayer : public Component {
public:
    int fired = 0;
    double firedAt = -1;
    void schedule(float delay) {
        // The name is what cancelInvoke and isInvoking use to find the call.
        invoke("Finish", delay, [this] {
            ++fired;
            firedAt = world().time().unscaledTime;
        });
    }

protected:
    void onSceneLoaded(const SceneInfo&) override { cancelInvoke("Finish"); }
};

TEST_F(Scheduling, ADelayedCallAtTimeScalePointThreeRunsInGameTime) {
    world.time().timeScale = 0.3f;
    auto& delayer = world.createObject("GM").addComponent<Delayer>();
    world.frame(0.0f);
    delayer.schedule(1.0f * world.time().timeScale);  // 0.3 game seconds
    for (int i = 0; i < 120 && !delayer.fired; ++i) world.frame(1.0f / 60);
    EXPECT_EQ(delayer.fired, 1);
    // At scale 0.3 the 0.3 game seconds take 0.3 / 0.3 = 1 unscaled second. A call can only run
    // during a frame, hence the tolerance of one frame length.
    EXPECT_NEAR(delayer.firedAt, 1.0, 1.0 / 60 + 1e-6);  // one real second
}

TEST_F(Scheduling, CancelledAndOrphanedDelayedCallsNeverRun) {
    auto& survivor = world.createObject("GM").addComponent<Delayer>();
    auto& doomed = world.createObject("Level").addComponent<Delayer>();
    Ref<Delayer> doomedRef(&doomed);
    survivor.schedule(0.5f);
    // Two requests under one name: the single cancelInvoke below must leave neither pending, since
    // fired has to stay 0.
    survivor.schedule(0.5f);
    EXPECT_TRUE(survivor.isInvoking("Finish"));
    doomed.schedule(0.5f);
    survivor.cancelInvoke("Finish");
    world.destroy(doomed.object());
    // Sixty frames make one second, twice the delay, so a call that was still pending would have
    // run.
    for (int i = 0; i < 60; ++i) world.frame(1.0f / 60);
    EXPECT_EQ(survivor.fired, 0);
    EXPECT_FALSE(doomedRef);
}

TEST_F(Scheduling, EventListenersOfDestroyedComponentsAreSkippedAndDropped) {
    Event<> event;
    std::vector<std::string> heard;
    auto& kept = world.createObject("Kept").addComponent<Delayer>();
    auto& gone = world.createObject("Gone").addComponent<Delayer>();
    event.add([&] { heard.push_back("kept"); }, kept.weak_from_this());
    event.add([&] { heard.push_back("gone"); }, gone.weak_from_this());
    world.destroy(gone.object());
    event.raise();  // marked, but still there until the frame ends
    world.frame(0.0f);
    event.raise();
    EXPECT_THAT(heard, ElementsAre("kept", "gone", "kept"));
    // The size shows that the dead listener was removed, not merely passed over.
    EXPECT_EQ(event.size(), 1u);
}

TEST(Clock, FixedStepsFollowTheScaledClockWithACapPerFrame) {
    World world;
    auto& probe = world.createObject("P").addComponent<rebound_test::Probe>();
    probe.label = "p";
    world.frame(0.0f);
    journal().clear();
    world.frame(0.1f);  // 5 steps of 0.02
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:fixed"), 5);

    world.time().timeScale = 0.3f;
    world.time().fixedDeltaTime = 0.006f;
    journal().clear();
    world.frame(0.1f);  // 0.03 game seconds
    // 0.1 * 0.3 = 0.03 game seconds, and 0.03 / 0.006 gives 5 steps again.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:fixed"), 5);

    journal().clear();
    world.time().timeScale = 1;
    // The fixed step is still 0.006, so ten full seconds would ask for about 1667 steps. The check
    // below needs the longest allowed frame to hold at least maxFixedStepsPerFrame steps of that
    // size.
    world.frame(10.0f);  // clamped to the longest frame, then capped in steps
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:fixed"),
              world.time().maxFixedStepsPerFrame);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, world.time().maximumDeltaTime);
}

}  // namespace
