#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/app/headless_runner.h"
#include "platform/core/math.h"
#include "platform/scene/world.h"
#include "tools/sim/aim_point.h"

class PlayerController;

namespace sim {

inline constexpr float kFrame = 1.0f / 60;

// Makes throws through the real input path: each is a press, a frame of drag and a release, each
// at a screen point worked out afresh for its frame, whose camera ray makes the hero aim the
// asked way even while the camera moves.
class ThrowDriver {
public:
    struct Made {
        float asked;
        std::optional<float> used;  // the heading the shield left at; none until it leaves
        std::optional<double> at;   // the game time it left at
    };

    // Feeds `script`, timed by `clock` (the time the script is fed against).
    ThrowDriver(platform::World& world, platform::InputScript& script, std::function<double()> clock)
        : world_(world), script_(script), clock_(std::move(clock)) {}
    ThrowDriver(platform::World& world, platform::HeadlessRunner& runner)
        : ThrowDriver(world, runner.script(), [&runner] { return runner.elapsed(); }) {}

    // Call before every frame: follows the level's throw event and feeds the press in progress.
    void beforeFrame();
    // Starts a throw at `angle` if the hero can take one now; returns whether it started.
    bool tryThrow(float angle);
    // Whether a throw started was taken back since the last call: its level ended (or went, or
    // its win was on its way) before the shield left the hand, so it was never made.
    bool takeWithdrawn();

    // Press or release still to be fed.
    bool pressing() const { return phase_ != Phase::Idle; }
    // A throw was started whose shield has not left yet.
    bool awaitingThrow() const { return awaitingThrow_; }
    const std::vector<Made>& made() const { return made_; }

    // A player can only start a throw once the hero stands ready again after the one before,
    // and not while the win after the last enemy is on its way.
    static bool readyToThrow(const PlayerController& hero);

private:
    enum class Phase { Idle, Drag, Release };

    PlayerController* hero();
    bool dropped(const PlayerController& hero) const;
    void feed(platform::InputEvent::Kind kind, platform::Vec2 pixel);

    platform::World& world_;
    platform::InputScript& script_;
    std::function<double()> clock_;
    std::shared_ptr<int> token_ = std::make_shared<int>();
    std::weak_ptr<const void> watched_;
    std::vector<Made> made_;
    platform::Ref<PlayerController> hero_;
    Phase phase_ = Phase::Idle;
    platform::Vec2 lastPixel_{};
    bool awaitingThrow_ = false, withdrawn_ = false;
};

}  // namespace sim
