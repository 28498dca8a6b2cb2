/*
 * Records a window's pointer as a replay's actions and plays a replay's inputs back into a level.
 * Recording starts at the first level seen, then stores each action's game time since that moment
 * and its point on the reference screen. Playback does nothing until open succeeds; after that its
 * own clock, one fixed step per frame, times the inputs.
 */
#include "tools/rebound/replay_session.h"

#include "game/progress/LevelManager.h"
#include "platform/input/screen.h"
#include "platform/scene/scene.h"
#include "tools/sim/throw_driver.h"

void PointerRecorder::beforeFrame(platform::World& world) {
    if (replay_.level.empty()) {
        if (world.activeScene().info().buildIndex < LevelManager::kFirstLevelIndex) return;
        replay_.level = world.activeScene().name();
        origin_ = world.time().now();
    }
    using Kind = platform::InputEvent::Kind;
    const platform::Input& input = world.input();
    // The first touch takes precedence: every phase returns, so the mouse is not read in the same
    // frame.
    if (input.touchCount() > 0) {
        const platform::Touch& touch = input.touch(0);
        switch (touch.phase) {
            case platform::TouchPhase::Began:
                return record(world, Kind::Down, touch.position);
            case platform::TouchPhase::Moved:
                return record(world, Kind::Move, touch.position);
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Canceled:
                return record(world, Kind::Up, touch.position);
            case platform::TouchPhase::Stationary:
                return;
        }
    }
    const platform::Vec2 at = input.mousePosition();
    if (input.mouseButtonDown(0))
        record(world, Kind::Down, at);
    else if (input.mouseButtonUp(0))
        record(world, Kind::Up, at);
    else if (input.mouseButton(0) && (at.x != last_.x || at.y != last_.y))
        record(world, Kind::Move, at);
}

void PointerRecorder::record(platform::World& world, platform::InputEvent::Kind kind,
                             platform::Vec2 pixel) {
    // Kept in raw pixels, since beforeFrame compares it with the raw mouse position to skip moves
    // that go nowhere.
    last_ = pixel;
    const platform::Screen& screen = world.screen();
    // Scales to the reference screen and flips y: on a screen 1000 high, y 250 lands at three
    // quarters of the reference height.
    const platform::Vec2 point{pixel.x * replay::kReferenceScreen.x / screen.width,
                               (screen.height - pixel.y) * replay::kReferenceScreen.y / screen.height};
    replay_.pointer.push_back({world.time().now() - origin_, kind, point});
}

bool PointerRecorder::write(const std::filesystem::path& file, std::string& error) const {
    if (replay_.level.empty()) {
        error = "no level was played, so nothing was recorded";
        return false;
    }
    return replay::write(file, replay_, error);
}

bool ReplayPlayback::open(platform::World& world, std::string& error) {
    if (!sim::openPlanLevel(world, replay_.level, replay_, error)) return false;
    // The lambda captures this, so the object must not move from here on.
    inputs_ = std::make_unique<sim::PlanInputs>(
        world, replay_, script_, [this] { return clock_; }, world.time().now());
    return true;
}

void ReplayPlayback::beforeFrame(platform::World& world) {
    if (!inputs_) return;
    inputs_->look();
    inputs_->feed();
    script_.feedUntil(clock_, world.input());
    // Advanced last, so the first frame is fed at time 0.
    clock_ += sim::kFrame;
}
