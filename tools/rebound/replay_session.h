#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/input/input_script.h"
#include "platform/scene/world.h"
#include "tools/replay/replay_file.h"
#include "tools/sim/plan_inputs.h"

// Records the player's pointer, from the first level on screen, as a replay file.
class PointerRecorder {
public:
    explicit PointerRecorder(std::uint64_t seed) { replay_.seed = seed; }

    // Call every frame once its input is in.
    void beforeFrame(platform::World& world);
    // False, with `error` set, when nothing was recorded or the file cannot be written.
    [[nodiscard]] bool write(const std::filesystem::path& file, std::string& error) const;

private:
    void record(platform::World& world, platform::InputEvent::Kind kind, platform::Vec2 pixel);

    replay::Replay replay_;
    double origin_ = 0;  // the game time at which the recorded level started
    platform::Vec2 last_{};
};

// Plays a replay's inputs in the window, in the level it opens for them.
class ReplayPlayback {
public:
    explicit ReplayPlayback(replay::Replay replay) : replay_(std::move(replay)) {}
    const std::string& level() const { return replay_.level; }

    // Opens the replay's level now, as its level-select button opens it, and plays the inputs
    // there from the next frame on; false, with `error` set, when it cannot be opened.
    [[nodiscard]] bool open(platform::World& world, std::string& error);
    // Call every frame once its input is in.
    void beforeFrame(platform::World& world);

private:
    replay::Replay replay_;
    platform::InputScript script_;
    double clock_ = 0;  // counts the frames the replay has been fed in
    std::unique_ptr<sim::PlanInputs> inputs_;
};
