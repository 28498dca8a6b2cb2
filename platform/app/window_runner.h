#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/run_stats.h"
#include "platform/input/input_sdl.h"
#include "platform/input/key.h"

namespace platform {

class GlRenderer;
class Window;
class World;

// A scripted run: timed lines, seconds of wall-clock time since the first frame.
//     # a comment
//     at SECONDS down X Y     the pointer goes down at screen pixel X, Y (origin top left)
//     at SECONDS move X Y
//     at SECONDS up X Y
//     at SECONDS key NAME     a key goes down (D, F1, Space...)
//     at SECONDS shot PATH    saves the frame as a PNG (PATH ends in .png; the view goes beside
//                             it as .json)
//     at SECONDS quit
struct ScriptStep {
    enum class Kind { Down, Move, Up, Key, Shot, Quit };
    double time = 0;
    Kind kind = Kind::Quit;
    Vec2 point;  // top-left origin, as written
    Key key = Key::Unknown;
    std::string path;
};

class RunScript {
public:
    // Steps in time order (ties keep the file's order). Nullopt with `error` set to
    // "NAME:LINE: why" for a line it cannot read. load() takes regular files of up to
    // kMaxBytes only (a script is typed by hand).
    [[nodiscard]] static std::optional<RunScript> parse(std::istream& in, const std::string& name,
                                                        std::string& error);
    [[nodiscard]] static std::optional<RunScript> load(const std::filesystem::path& file,
                                                       std::string& error);
    static constexpr std::size_t kMaxBytes = 1 << 20;

    const std::vector<ScriptStep>& steps() const { return steps_; }
    // The steps due by `elapsed` seconds that were not taken yet.
    std::vector<ScriptStep> take(double elapsed);
    bool finished() const { return next_ == steps_.size(); }

private:
    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
};

// The windowed frame loop: window events and script input, one world frame of the real time
// that passed, drawing, scripted screenshots, the settings store saved each frame. F1 (also from
// a script) or the backquote key turns the development view on and off.
class WindowRunner {
public:
    WindowRunner(World& world, Window& window, GlRenderer& renderer);

    void setScript(RunScript script) { script_ = std::move(script); }
    // Called once, after the first frame is on screen.
    void onFirstFrame(std::function<void(World&)> call) { onFirstFrame_ = std::move(call); }
    // Called every frame once its input is in, before the world's frame (to record or add input).
    void beforeEachFrame(std::function<void(World&)> call) { beforeEachFrame_ = std::move(call); }
    // When the program started, for first_frame_ms; by default, when the runner was made.
    void setStartTime(std::chrono::steady_clock::time_point t) { started_ = t; }
    // Unpaced, a frame starts as soon as the one before is shown: for measuring what the
    // machine can draw, past the display's rate.
    void setPaced(bool paced) { paced_ = paced; }

    // Until the window closes or the script quits.
    RunStats run();

private:
    void feed(const ScriptStep& step);
    // False when the picture or its view could not be written.
    [[nodiscard]] bool saveShot(const std::string& path, int width, int height);
    // How long a frame lasts at the least: the display's period, even where vsync is not
    // honoured, or longer where the game asks for fewer frames (`Time::targetFrameRate`).
    std::chrono::steady_clock::duration framePeriod() const;

    World& world_;
    Window& window_;
    GlRenderer& renderer_;
    PointerFeed pointers_;
    std::optional<RunScript> script_;
    std::function<void(World&)> onFirstFrame_, beforeEachFrame_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool paced_ = true;
};

}  // namespace platform
