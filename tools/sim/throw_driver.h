#pragma once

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

// Makes throws through the real input path: each is a press, a frame of drag and a release at a
// screen point whose camera ray makes the hero aim the asked way.
class ThrowDriver {
public:
    struct Made {
        float asked;
        std::optional<float> used;  // the heading the shield left at; none until it leaves
    };

    ThrowDriver(platform::World& world, platform::HeadlessRunner& runner)
        : world_(world), runner_(runner) {}

    // Call before every frame: follows the level's throw event and the input being fed.
    void beforeFrame();
    // Starts a throw at `angle` if the hero can take one now; returns whether it started.
    bool tryThrow(float angle);

    // Press or release still to be fed.
    bool pressing() const { return pressing_; }
    // A throw was started whose shield has not left yet.
    bool awaitingThrow() const { return awaitingThrow_; }
    const std::vector<Made>& made() const { return made_; }

    // A player can only start a throw once the hero has finished the one before.
    static bool readyToThrow(const PlayerController& hero);

private:
    platform::World& world_;
    platform::HeadlessRunner& runner_;
    std::shared_ptr<int> token_ = std::make_shared<int>();
    std::weak_ptr<const void> watched_;
    std::vector<Made> made_;
    bool pressing_ = false, awaitingThrow_ = false;
    double releaseAt_ = 0;
};

}  // namespace sim
