#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../case_named.h"
#include "game/aim/Zoom.h"
#include "game/play/GameManager.h"
#include "game/play/PauseMenu.h"
#include "game/play/Shield.h"
#include "game/progress/LevelManager.h"
#include "platform/app/headless_runner.h"
#include "platform/render/camera.h"
#include "progress_fixture.h"
#include "tools/sim/plan_inputs.h"

using namespace platform;

namespace {

// What one frame of play left: the clock, the shields, the zoom and the main camera's pose.
struct FrameState {
    double time;
    int shields;
    bool slowMotion;
    Vec3 cameraAt;
    Quat cameraTurn;
    bool operator==(const FrameState&) const = default;
};

std::ostream& operator<<(std::ostream& s, const FrameState& f) {
    return s << "t " << f.time << " shields " << f.shields << (f.slowMotion ? " slow" : "")
             << " camera (" << f.cameraAt.x << ", " << f.cameraAt.y << ", " << f.cameraAt.z << ")";
}

// A pause: after this many frames of the zoom, the back key pauses, and after `frames` more
// it resumes.
struct PauseAt {
    const char* name;
    int zoomFrame;
    int frames = 90;
};

void PrintTo(const PauseAt& p, std::ostream* s) {
    *s << p.name;
}

// The first level's recorded one-throw win: the shield's last-enemy check starts the zoom, the
// close camera blends over to the enemy and takes the shield in the hero's hand out of view.
class PausedZoom : public testing::TestWithParam<PauseAt> {
protected:
    struct Run {
        std::vector<FrameState> played;   // the frames that were not paused
        std::vector<double> shieldsGone;  // game times at which the count of shields fell
        std::optional<double> wonAt;
        int zoomStartFrame = -1, zoomFrames = 0, pausedFrames = 0;
        bool changedWhilePaused = false;
    };

    Run play(std::optional<PauseAt> pause) {
        rebound_test::DataFolder data("paused-zoom");
        const auto made = rebound_test::shippedWorld(data.path());
        World& world = *made;
        EXPECT_TRUE(world.scenes().loadSceneNow(0));
        for (const auto& entry : LevelManager::Levels())
            if (entry->levelName == "Classic_Level_1_1")
                LevelManager::currentLevel = LevelManager::nextLevel = entry;
        EXPECT_TRUE(world.scenes().loadSceneNow(world.content().buildIndexOf("Classic_Level_1_1")));

        Run run;
        auto token = std::make_shared<int>();
        GameManager::levelCompletedEvent.add([&] { run.wonAt = world.time().time; }, token);
        replay::Replay plan;
        plan.throws = {{-41.0f, std::nullopt}};
        HeadlessRunner runner(world, 1.0f / 60);
        sim::PlanInputs inputs(world, plan, runner.script(), [&] { return runner.elapsed(); });
        const auto now = [&] {
            const Object& camera = Camera::main(world)->object();
            return FrameState{world.time().time,
                              static_cast<int>(world.findComponents<Shield>().size()),
                              Zoom::isSlowMoActivated, camera.position(), camera.rotation()};
        };
        const auto escape = [&] {
            runner.script().add({runner.elapsed(), InputEvent::Kind::Key, {}, 0, Key::Escape});
        };
        int pausedLeft = -1;
        for (int frame = 0; frame < 400; ++frame) {
            // A frame that starts paused is the pause's own: it must leave the game as it was.
            const bool paused = PauseMenu::IsPaused();
            if (Zoom::isSlowMoActivated && run.zoomStartFrame < 0) run.zoomStartFrame = frame;
            if (Zoom::isSlowMoActivated) ++run.zoomFrames;
            if (pause && !paused && pausedLeft < 0 && run.zoomStartFrame >= 0 &&
                frame - run.zoomStartFrame == pause->zoomFrame) {
                escape();
                pausedLeft = pause->frames;
            } else if (paused && --pausedLeft == 0) {
                escape();
            }
            inputs.look();
            inputs.feed();
            runner.step();
            const FrameState state = now();
            if (paused) {
                ++run.pausedFrames;
                if (!(state == run.played.back())) run.changedWhilePaused = true;
                continue;
            }
            if (!run.played.empty() && state.shields < run.played.back().shields)
                run.shieldsGone.push_back(state.time);
            run.played.push_back(state);
        }
        return run;
    }
};

// Pausing at any moment of the zoom, for a second and a half, and resuming plays the same game as
// not pausing: nothing moves while paused, and the shields go, the level is won and the camera
// stands as they would have, frame for frame.
TEST_P(PausedZoom, ResumesTheSameGame) {
    static const Run unpaused = play(std::nullopt);
    ASSERT_GE(unpaused.zoomStartFrame, 0) << "the recorded throw zooms";
    ASSERT_TRUE(unpaused.wonAt);
    ASSERT_GE(unpaused.shieldsGone.size(), 2u) << "the held shield and the thrown one go";
    ASSERT_LT(GetParam().zoomFrame, unpaused.zoomFrames);

    const Run paused = play(GetParam());
    ASSERT_EQ(paused.pausedFrames, GetParam().frames);
    EXPECT_FALSE(paused.changedWhilePaused);
    EXPECT_EQ(paused.shieldsGone, unpaused.shieldsGone);
    EXPECT_EQ(paused.wonAt, unpaused.wonAt);
    ASSERT_GE(paused.played.size(), unpaused.played.size() - GetParam().frames);
    for (std::size_t i = 0; i + GetParam().frames < unpaused.played.size(); ++i)
        ASSERT_EQ(paused.played[i], unpaused.played[i]) << "played frame " << i;
}

// The zoom lasts 69 frames (1.15 s of real time): from its first frame to its last, every tenth
// of a second.
INSTANTIATE_TEST_SUITE_P(
    Zoom, PausedZoom,
    testing::Values(PauseAt{"AtItsStart", 0}, PauseAt{"After0_1s", 6}, PauseAt{"After0_2s", 12},
                    PauseAt{"After0_3s", 18}, PauseAt{"After0_4s", 24}, PauseAt{"After0_5s", 30},
                    PauseAt{"After0_6s", 36}, PauseAt{"After0_7s", 42}, PauseAt{"After0_8s", 48},
                    PauseAt{"After0_9s", 54}, PauseAt{"After1_0s", 60}, PauseAt{"After1_1s", 66},
                    PauseAt{"AtItsLastFrame", 68}, PauseAt{"ForOneFrame", 20, 1}),
    rebound_test::CaseNamed());

}  // namespace
