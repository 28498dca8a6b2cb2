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
    float timeScale = 1;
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
