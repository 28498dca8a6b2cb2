/*
 * Runs a world in a desktop window, optionally driven by a script, and measures it. RunScript
 * parses timed lines into sorted steps and hands each out once through take(). WindowRunner::run()
 * gathers window events and due steps into the world's input, runs and draws a frame, saves the
 * shots, then swaps, saves the settings and sleeps out the frame period. Script time and the frame
 * rate both count from the start of the first frame. After the loop the world is told to quit, and
 * queued writes are finished before the figures are returned.
 */
#include "platform/app/window_runner.h"

#include <stb/stb_image_write.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/app/view_description.h"
#include "platform/app/window_sdl.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/debug_draw.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The peak over the whole life of the process, not just the run: 204800 kilobytes give 200.
double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string trimmed(const std::string& line) {
    // A # cuts the line wherever it stands, even inside a shot's path. Without one, find() gives
    // npos and substr() takes the whole line.
    const auto hash = line.find('#');
    std::string s = line.substr(0, hash);
    // Trimming \r as well lets scripts with Windows line ends parse.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

}  // namespace

// Reads each line word by word and stops at the first bad one, so a script is taken whole or not
// at all. `error` is left alone on success.
std::optional<RunScript> RunScript::parse(std::istream& in, const std::string& name,
                                          std::string& error) {
    RunScript script;
    std::string line;
    int number = 0;
    // Captures by reference, so the message carries the number of the line being read when it is
    // called.
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so that errors name the line as an
        // editor shows it.
        ++number;
        const std::string text = trimmed(line);
        if (text.empty()) continue;
        std::istringstream words(text);
        std::string at, verb;
        ScriptStep step;
        if (!(words >> at >> step.time) || at != "at")
            return fail("expected \"at SECONDS COMMAND\"");
        if (step.time < 0) return fail("the time must not be negative");
        if (!(words >> verb)) return fail("expected a command after the time");
        if (verb == "down" || verb == "move" || verb == "up") {
            step.kind = verb == "down" ? ScriptStep::Kind::Down
                        : verb == "up" ? ScriptStep::Kind::Up
                                       : ScriptStep::Kind::Move;
            if (!(words >> step.point.x >> step.point.y))
                return fail(verb + " needs the pixel X Y");
        } else if (verb == "key") {
            std::string key;
            if (!(words >> key)) return fail("key needs a key name");
            const auto found = keyFromName(key);
            if (!found) return fail("no key named \"" + key + "\"");
            step.kind = ScriptStep::Kind::Key;
            step.key = *found;
        } else if (verb == "shot") {
            // The path is a single word: a space in it ends the path, and the rest is refused as
            // an extra word or by the extension check.
            if (!(words >> step.path)) return fail("shot needs a file path");
            // The view is written beside the picture as .json, so the picture must not be one.
            if (std::filesystem::path(step.path).extension() != ".png")
                return fail("shot needs a file name ending in .png");
            step.kind = ScriptStep::Kind::Shot;
        } else if (verb == "quit") {
            step.kind = ScriptStep::Kind::Quit;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        std::string extra;
        if (words >> extra) return fail("unexpected \"" + extra + "\" at the end of the line");
        script.steps_.push_back(std::move(step));
    }
    // take() stops at the first step that is not due, so the order matters: unsorted, a step at 2
    // seconds written before one at 1 would hold it back.
    std::stable_sort(script.steps_.begin(), script.steps_.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.time < b.time; });
    return script;
}

std::optional<RunScript> RunScript::load(const std::filesystem::path& file, std::string& error) {
    std::string why;
    const auto text = storage::readFile(file, &why, kMaxBytes);
    if (!text) {
        error = "cannot read " + file.string() + ": " + why;
        return std::nullopt;
    }
    std::istringstream in(*text);
    return parse(in, file.string(), error);
}

// Moves next_ past what it returns, so no step comes twice. With steps at 0, 0.5 and 2, take(0.6)
// returns the first two and leaves next_ at 2. A slow frame gets all the steps that fell due
// during it.
std::vector<ScriptStep> RunScript::take(double elapsed) {
    std::vector<ScriptStep> due;
    while (next_ < steps_.size() && steps_[next_].time <= elapsed) due.push_back(steps_[next_++]);
    return due;
}

WindowRunner::WindowRunner(World& world, Window& window, GlRenderer& renderer)
    : world_(world), window_(window), renderer_(renderer) {}

void WindowRunner::feed(const ScriptStep& step) {
    Input& input = world_.input();
    // Scripts count y down from the top, the input counts it up from the bottom: y 100 on a screen
    // 960 high becomes 860.
    const Vec2 pixel{step.point.x, static_cast<float>(world_.screen().height) - step.point.y};
    switch (step.kind) {
        case ScriptStep::Kind::Down:
            input.moveMouse(pixel);
            input.pressMouse(0, pixel);
            break;
        case ScriptStep::Kind::Move:
            input.moveMouse(pixel);
            break;
        case ScriptStep::Kind::Up:
            input.releaseMouse(0, pixel);
            break;
        case ScriptStep::Kind::Key:
            input.pressKey(step.key);
            break;
        // These two need the drawn frame, so run() handles them after drawing.
        case ScriptStep::Kind::Shot:
        case ScriptStep::Kind::Quit:
            break;
    }
}

// Must be called after the draw and before the swap, while the frame can still be read back. A
// picture already written stays on disk when its view fails.
bool WindowRunner::saveShot(const std::string& path, int width, int height) {
    const auto pixels = renderer_.readPixels(width, height);
    // Four bytes a pixel, so a row is width * 4 bytes long.
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        log::error("cannot write the screenshot " + path);
        return false;
    }
    // shots/a.png gets its view in shots/a.json.
    std::filesystem::path view(path);
    view.replace_extension(".json");
    std::ofstream out(view);
    out << describeView(world_, width, height).dump(1) << "\n";
    // Flushing brings out write errors while they can still be reported; a file that failed to
    // open fails here too.
    if (!out.flush()) {
        log::error("cannot write the screenshot's view " + view.string());
        return false;
    }
    return true;
}

// On a 60 Hz display a target of 30 gives 1/30 s, while a target of 120 is capped to 1/60 s. A
// target of zero or less means the display's own rate.
Clock::duration WindowRunner::framePeriod() const {
    const int target = world_.time().targetFrameRate;
    const double rate =
        target > 0 ? std::min<double>(target, window_.refreshRate()) : window_.refreshRate();
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

RunStats WindowRunner::run() {
    RunStats stats;
    std::vector<double> cpuMs;
    Clock::time_point firstFrame, previous;
    bool running = true;
    while (running) {
        const auto frameStart = Clock::now();
        // firstFrame is not set until the first frame is done, so that frame counts as time 0 and
        // takes the steps written for 0.
        const double elapsed = stats.frames == 0 ? 0 : secondsSince(firstFrame);
        Input& input = world_.input();
        // Comes before the window events and script steps, which both add to this frame's input.
        input.beginFrame();
        const WindowEvents events =
            pumpSdlEvents({window_.pointWidth(), window_.pointHeight(), window_.drawableWidth(),
                           window_.drawableHeight()},
                          input, pointers_);
        // Leaves before the world runs, so this pass is not counted as a frame.
        if (events.quit) break;
        std::vector<ScriptStep> due;
        if (script_) due = script_->take(elapsed);
        for (const ScriptStep& step : due) feed(step);
        if (events.toggleDevelopmentView || input.keyDown(Key::F1)) {
            DebugDraw& debug = debugDraw(world_);
            debug.setEnabled(!debug.enabled());
        }
        const int width = window_.drawableWidth(), height = window_.drawableHeight();
        Screen& screen = world_.screen();
        // Resized before the world's frame, so that the world and the renderer work with the same
        // size.
        if (width != screen.width || height != screen.height) screen.resize(width, height);

        if (beforeEachFrame_) beforeEachFrame_(world_);
        const float delta =
            stats.frames == 0
                ? 0.0f
                : static_cast<float>(std::chrono::duration<double>(frameStart - previous).count());
        // Measured from start to start, so the next delta includes this frame's swap and sleep.
        previous = frameStart;
        const auto updateStart = Clock::now();
        world_.frame(delta);
        const double updateSeconds = secondsSince(updateStart);
        const double planSeconds = renderer_.draw(world_, width, height);
        // Only the update and the time draw() reports are counted; the swap and the sleep are left
        // out.
        cpuMs.push_back((updateSeconds + planSeconds) * 1000);

        // Shots come before the swap, since the back buffer's content is undefined after it. Quit
        // only clears the flag, so this frame is still shown and other shots due in it are still
        // saved.
        for (const ScriptStep& step : due) {
            if (step.kind == ScriptStep::Kind::Shot && !saveShot(step.path, width, height))
                stats.failedShots.push_back(step.path);
            if (step.kind == ScriptStep::Kind::Quit) running = false;
        }
        window_.swap();
        world_.settings().save();
        // Script time starts at this frame's beginning, but firstFrameMs runs until after its
        // swap.
        if (stats.frames++ == 0) {
            firstFrame = frameStart;
            stats.firstFrameMs = secondsSince(started_) * 1000;
            if (onFirstFrame_) onFirstFrame_(world_);
        }
        // The frame's own work is part of the period: 5 ms of work in a 20 ms period leaves 15 ms
        // of sleep. A time already past returns at once.
        if (paced_) std::this_thread::sleep_until(frameStart + framePeriod());
    }
    // The world quits before the last save, so that settings changed while quitting are saved too.
    world_.quit();
    world_.settings().save();
    storage::finishWrites();  // nothing queued is lost when the window closes
    // The first frame is left out of the count: 121 frames and 2 seconds give 60. A single frame
    // gives 0 rather than a division by zero.
    const double wall = stats.frames > 1 ? secondsSince(firstFrame) : 0;
    stats.fps = wall > 0 ? static_cast<double>(stats.frames - 1) / wall : 0;
    stats.cpuMsMedian = percentile(cpuMs, 0.5);
    stats.cpuMsP99 = percentile(cpuMs, 0.99);
    stats.cpuMsMax = percentile(cpuMs, 1);
    stats.peakRssMb = peakResidentMegabytes();
    return stats;
}

}  // namespace platform
