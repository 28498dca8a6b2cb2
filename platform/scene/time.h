#pragma once

namespace platform {

// The clock of one world. Game time and the frame duration are scaled by timeScale; inside a
// fixed step, `time` is the step's time and `deltaTime` is the fixed step.
struct Time {
    double time = 0;              // scaled seconds since the world started
    float deltaTime = 0;          // scaled duration of this frame (or the fixed step inside one)
    float unscaledDeltaTime = 0;  // real duration of this frame
    double unscaledTime = 0;      // real seconds since the world started
    double fixedTime = 0;         // scaled time of the latest fixed step
    // Real duration of this frame if game time ran in it, else 0: what keeps its pace in real
    // time under slow motion (the camera rig) stands with the game while it is paused.
    float runningDeltaTime = 0;
    float timeScale = 1;
    // Stops game time from the next frame on, whatever timeScale holds (and keeps it, so what
    // sets the scale meanwhile, a slow motion ending, takes effect once play goes on).
    bool paused = false;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the clock accepts
    int maxFixedStepsPerFrame = 8;
    int frameCount = 0;
    int targetFrameRate = -1;  // frames a second at most, in a window; -1: the display's rate
    bool inFixedStep = false;
    bool isMobile = false;
    bool isEditor = false;

    float now() const { return static_cast<float>(time); }
};

}  // namespace platform
