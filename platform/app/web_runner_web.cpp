/*
 * Turns browser callbacks into world frames. start() registers an animation loop that calls
 * frame(), and the visibility callback calls setHidden(); both find the runner through the raw
 * pointer given as user data. hidden_ and frozen_ hold frames back, and resumed_ gives the next
 * frame that runs a delta of zero. Each frame leaves a sample in samples_, from which stats()
 * works out its figures.
 */
#include <emscripten.h>
#include <emscripten/html5.h>

#include <vector>

#include "platform/app/web_canvas.h"
#include "platform/app/web_runner.h"
#include "platform/input/input.h"
#include "platform/input/input_web.h"
#include "platform/input/screen.h"
#include "platform/render/debug_draw.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

namespace platform {

namespace {

// Frames kept for the CPU-time figures: a minute at 60 a second.
constexpr std::size_t kMeasuredFrames = 3600;

EM_BOOL onAnimationFrame(double nowMs, void* user) {
    static_cast<WebRunner*>(user)->frame(nowMs);
    // EM_TRUE keeps the loop going, so frames skipped while hidden or frozen do not end it.
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebRunner*>(user)->setHidden(e->hidden);
    return EM_FALSE;
}

}  // namespace

WebRunner::WebRunner(World& world, WebCanvas& canvas, WebInput& input, GlRenderer& renderer)
    : world_(world), canvas_(canvas), input_(input), renderer_(renderer) {
    fitScreen();
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
}

WebRunner::~WebRunner() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

void WebRunner::start() {
    emscripten_request_animation_frame_loop(onAnimationFrame, this);
}

void WebRunner::fitScreen() {
    canvas_.fitToPage();
    Screen& s = world_.screen();
    const Rect safe = canvas_.safeArea();
    const Rect& was = s.safeArea;
    const bool sameSafeArea =
        was.x == safe.x && was.y == safe.y && was.width == safe.width && was.height == safe.height;
    // The safe area is compared too, since it can change while the size stays the same.
    if (s.width == canvas_.width() && s.height == canvas_.height() && sameSafeArea) return;
    s.resize(canvas_.width(), canvas_.height());
    // A pixel ratio of 2 gives 320.
    s.dpi = 160 * canvas_.pixelRatio();  // a CSS pixel is about a phone's density-free point
    s.safeArea = safe;
}

void WebRunner::setHidden(bool hidden) {
    // A repeated event must stop here: going on would set resumed_ and cost a running frame its
    // delta.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        // The page's fingers and keys are gone by the time it shows again.
        input_.drop();
        world_.input().reset();
    }
    // The game sees the loss in the first frame back (no frame runs while hidden), and pauses.
    input_.focus(hidden ? std::optional(FocusLoss::Hidden) : std::nullopt);
    resumed_ = true;
}

void WebRunner::setFrozen(bool frozen) {
    // previousMs_ still holds the time of the last frame before the freeze, so the first delta
    // after it must be zero.
    if (frozen_ && !frozen) resumed_ = true;
    frozen_ = frozen;
}

void WebRunner::frame(double nowMs) {
    if (hidden_ || frozen_) return;
    const WebInput::Frame events = input_.feed(world_.input());
    if (events.toggleDevelopmentView || world_.input().keyDown(Key::F1)) {
        DebugDraw& debug = debugDraw(world_);
        debug.setEnabled(!debug.enabled());
    }
    fitScreen();
    // Milliseconds to seconds: frames at 1000 and 1016 give 0.016.
    const float delta = resumed_ ? 0.0f : static_cast<float>((nowMs - previousMs_) / 1000);
    resumed_ = false;
    previousMs_ = nowMs;

    const double startMs = emscripten_get_now();
    world_.frame(delta);
    const double updateMs = emscripten_get_now() - startMs;
    // draw() returns seconds; the samples are in milliseconds.
    const double planMs = renderer_.draw(world_, canvas_.width(), canvas_.height()) * 1000;
    // Dropping the oldest sample first keeps the deque at kMeasuredFrames or fewer.
    if (samples_.size() == kMeasuredFrames) samples_.pop_front();
    samples_.push_back({nowMs, updateMs + planMs});
    world_.settings().save();
    if (frames_++ == 0) {
        firstFrameMs_ = emscripten_get_now();
        if (onFirstFrame_) onFirstFrame_(world_);
    }
}

RunStats WebRunner::stats() const {
    RunStats s;
    s.frames = frames_;
    std::vector<double> cpuMs;
    for (const Sample& sample : samples_) cpuMs.push_back(sample.cpuMs);
    s.cpuMsMedian = percentile(cpuMs, 0.5);
    s.cpuMsP99 = percentile(cpuMs, 0.99);
    s.cpuMsMax = percentile(cpuMs, 1);
    // Samples bound one interval fewer than their number: 61 samples over 1000 ms give 60 fps.
    // With one sample or none there is no interval, and fps keeps its default.
    if (samples_.size() > 1) {
        const double spanMs = samples_.back().atMs - samples_.front().atMs;
        if (spanMs > 0) s.fps = static_cast<double>(samples_.size() - 1) * 1000 / spanMs;
    }
    s.firstFrameMs = firstFrameMs_;
    return s;
}

}  // namespace platform
