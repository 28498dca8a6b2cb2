#pragma once

#include <deque>
#include <functional>

#include "platform/app/run_stats.h"

namespace platform {

class GlRenderer;
class WebCanvas;
class WebInput;
class World;

// The browser's frame loop: each animation frame feeds the page's input, fits the canvas to the
// page (resizes and rotations reach the world's screen), runs one world frame of the time that
// passed, draws it and saves the settings store if it changed. While the page is hidden no frame
// runs; back in view the game sees the focus it lost (and pauses) with no jump in time and no
// finger left down.
class WebRunner {
public:
    WebRunner(World& world, WebCanvas& canvas, WebInput& input, GlRenderer& renderer);
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    // Called once, after the first frame is drawn.
    void onFirstFrame(std::function<void(World&)> call) { onFirstFrame_ = std::move(call); }
    // Asks the browser for the frames; returns at once.
    void start();
    bool hidden() const { return hidden_; }
    // While frozen no frame runs and the input waits: the last frame stays on the canvas, for
    // a screenshot that matches what the game says it drew.
    void setFrozen(bool frozen);
    // The figures of the latest frames; the first frame counts from the page's navigation start.
    // No memory figure.
    RunStats stats() const;

    // --- called by the page's events
    void frame(double nowMs);
    void setHidden(bool hidden);

private:
    void fitScreen();

    World& world_;
    WebCanvas& canvas_;
    WebInput& input_;
    GlRenderer& renderer_;
    bool hidden_ = false;
    bool frozen_ = false;
    bool resumed_ = true;  // the next frame is the first one, or the first after being hidden
    double previousMs_ = 0;
    double firstFrameMs_ = 0;
    int frames_ = 0;
    struct Sample {
        double atMs, cpuMs;
    };
    std::deque<Sample> samples_;  // the latest frames'
    std::function<void(World&)> onFirstFrame_;
};

}  // namespace platform
