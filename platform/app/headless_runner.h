#pragma once

#include "platform/input/input_script.h"

namespace platform {

class World;

// Drives a world without a window: every frame lasts the same real time, input comes from a
// script, and the settings store is saved at the end of each frame in which it changed.
class HeadlessRunner {
public:
    explicit HeadlessRunner(World& world, float frameDuration = 1.0f / 60.0f);

    InputScript& script() { return script_; }
    float frameDuration() const { return frameDuration_; }
    // Real seconds since the first frame (what scripted input is timed against).
    double elapsed() const { return elapsed_; }

    void step();
    void run(int frames);

private:
    World& world_;
    InputScript script_;
    float frameDuration_;
    double elapsed_ = 0;
};

}  // namespace platform
