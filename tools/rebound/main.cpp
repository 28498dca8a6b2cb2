// rebound: the game in a window.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/GameComponents.h"
#include "game/progress/OpenLevel.h"
#include "game/screen/SafeArea.h"
#include "platform/app/app.h"
#include "platform/app/window_runner.h"
#include "platform/app/window_sdl.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"
#include "platform/render/debug_draw.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "tools/rebound/replay_session.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kNoWindow = 1;
constexpr int kOutputFailed = 1;

constexpr const char* kUsage =
    "usage: rebound [--content DIR] [--data DIR] [--size WxH] [--scene NAME] [--script FILE]\n"
    "               [--device iPhoneX|iPhoneXsMax|Pixel3XL_LSL|Pixel3XL_LSR]\n"
    "               [--record FILE] [--replay FILE] [--pacing display|none]\n"
    "       rebound --help\n";

int fail(const std::string& why) {
    std::cerr << "rebound: " << why << "\n" << kUsage;
    return kBadArguments;
}

// A window side in points: the framebuffer behind it must stay allocatable.
constexpr int kMaxWindowSide = 16384;

std::optional<int> parseSide(std::string_view text) {
    const auto value = platform::parseNumber<int>(text);
    if (!value || *value <= 0 || *value > kMaxWindowSide) return std::nullopt;
    return value;
}

// The phones whose notches and rounded corners SafeArea can stand in for on the desktop.
std::optional<SafeArea::SimDevice> parseDevice(std::string_view name) {
    using Device = SafeArea::SimDevice;
    constexpr std::pair<std::string_view, Device> kDevices[] = {
        {"iPhoneX", Device::iPhoneX},
        {"iPhoneXsMax", Device::iPhoneXsMax},
        {"Pixel3XL_LSL", Device::Pixel3XL_LSL},
        {"Pixel3XL_LSR", Device::Pixel3XL_LSR}};
    for (const auto& [known, device] : kDevices)
        if (name == known) return device;
    return std::nullopt;
}

// What the command line asks for.
struct Arguments {
    platform::AppOptions options;
    platform::WindowOptions window;
    std::optional<platform::RunScript> script;
    std::string scene;
    std::optional<SafeArea::SimDevice> device;
    std::string recordFile;
    std::optional<ReplayPlayback> playback;
};

bool asksForHelp(const std::vector<std::string_view>& args) {
    return std::any_of(args.begin(), args.end(),
                       [](std::string_view arg) { return arg == "--help" || arg == "-h"; });
}

// Takes one option and its value; the fault, naming it, when either is bad.
std::optional<std::string> takeOption(Arguments& a, std::string_view option,
                                      std::string_view value) {
    const std::string text(value);
    if (option == "--content") {
        a.options.content = value;
    } else if (option == "--data") {
        // An empty folder name would fall back to the player's own save.
        if (value.empty()) return "--data needs a folder";
        a.options.dataDir = std::filesystem::path(value);
    } else if (option == "--size") {
        const auto x = value.find('x');
        const auto w = parseSide(value.substr(0, x));
        const auto h = x == std::string_view::npos ? std::nullopt : parseSide(value.substr(x + 1));
        if (!w || !h)
            return "bad size \"" + text + "\", expected WxH (1 to " +
                   std::to_string(kMaxWindowSide) + " each)";
        a.window.width = *w;
        a.window.height = *h;
    } else if (option == "--scene") {
        a.scene = value;
    } else if (option == "--script") {
        std::string error;
        a.script = platform::RunScript::load(std::filesystem::path(value), error);
        if (!a.script) return error;
    } else if (option == "--record") {
        if (value.empty()) return "--record needs a file name";
        a.recordFile = value;
    } else if (option == "--replay") {
        std::string error;
        auto replay = replay::read(std::filesystem::path(value), error);
        if (!replay) return error;
        a.options.seed = replay->seed;
        a.playback.emplace(std::move(*replay));
    } else if (option == "--pacing") {
        if (value != "display" && value != "none")
            return "bad pacing \"" + text + "\", expected display or none";
        a.window.vsync = value == "display";
    } else if (option == "--device") {
        a.device = parseDevice(value);
        if (!a.device) return "no simulated device \"" + text + "\"";
    } else {
        return "unknown option: " + std::string(option);
    }
    return std::nullopt;
}

// Reads every option into `a`; the first fault, when there is one.
std::optional<std::string> parseArguments(const std::vector<std::string_view>& args, Arguments& a) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (!args[i].starts_with("--")) return "unexpected argument: " + std::string(args[i]);
        if (i + 1 >= args.size()) return "missing value for " + std::string(args[i]);
        if (auto fault = takeOption(a, args[i], args[i + 1])) return fault;
    }
    return std::nullopt;
}

// Everything that draws the world: the window, its GL renderer.
struct Display {
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::GlRenderer> renderer;
};

std::optional<Display> openDisplay(platform::World& world, const platform::WindowOptions& options,
                                   std::string& error) {
    Display display;
    display.window = platform::Window::open(options, error);
    if (!display.window) return std::nullopt;
    world.screen().resize(display.window->drawableWidth(), display.window->drawableHeight());
    display.renderer =
        platform::GlRenderer::create(world.content(), display.window->openGlEs(), error);
    if (!display.renderer) return std::nullopt;
    platform::log::info("drawing with " + display.renderer->description());
    return display;
}

// The start-up scene, whose level catalogue goes on to the level to resume; a replay's level or
// --scene opens in its place at once, as its level-select button opens it.
bool openFirstScenes(platform::World& world, Arguments& a, std::string& error) {
    if (!world.scenes().loadSceneNow(0)) return error = "the start-up scene does not load", false;
    if (a.playback) return a.playback->open(world, error);
    return a.scene.empty() || openLevel(world, a.scene, &error);
}

// Plays until the window closes or the script quits; the exit status.
int play(platform::World& world, Display& display, Arguments& a,
         std::chrono::steady_clock::time_point started) {
    platform::WindowRunner runner(world, *display.window, *display.renderer);
    runner.setStartTime(started);
    runner.setPaced(a.window.vsync);
    runner.onFirstFrame(openFirstLevelIfNoneOpened);
    if (a.script) runner.setScript(std::move(*a.script));
    std::optional<PointerRecorder> recorder;
    if (!a.recordFile.empty()) recorder.emplace(a.options.seed);
    runner.beforeEachFrame([&](platform::World& w) {
        if (recorder) recorder->beforeFrame(w);
        if (a.playback) a.playback->beforeFrame(w);
    });
    const platform::RunStats stats = runner.run();
    std::cout << stats.json() << std::endl;
    if (!stats.failedShots.empty()) {
        std::cerr << "rebound: cannot write the screenshot " << stats.failedShots.front() << "\n";
        return kOutputFailed;
    }
    std::string error;
    if (recorder && !recorder->write(a.recordFile, error)) {
        std::cerr << "rebound: " << error << "\n";
        return kOutputFailed;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (asksForHelp(args)) {
        std::cout << kUsage;
        return 0;
    }
    Arguments a;
    a.options.content = REBOUND_DEFAULT_CONTENT;
    a.options.registerComponents = registerGameComponents;
    if (const auto fault = parseArguments(args, a)) return fail(*fault);

    auto world = platform::createWorld(a.options);
    // A replay opens its level as --scene does; either is found before a window opens.
    const std::string& level = a.playback ? a.playback->level() : a.scene;
    if (!level.empty() && world->content().buildIndexOf(level) < 0)
        return fail("no scene \"" + level + "\" in the build list");
    if (a.device) {
        // SafeArea simulates a phone's safe area only in a development run.
        world->time().isEditor = true;
        SafeArea::Sim = *a.device;
    }
    platform::debugDraw(*world);  // the development view, off until F1 or ` is pressed

    std::string error;
    auto display = openDisplay(*world, a.window, error);
    if (!display) {
        std::cerr << "rebound: " << error << "\n";
        return kNoWindow;
    }
    if (!openFirstScenes(*world, a, error)) {
        std::cerr << "rebound: " << error << "\n";
        return kBadArguments;
    }
    return play(*world, *display, a, started);
}
