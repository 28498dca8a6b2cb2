// rebound: the game in a window.
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/GameComponents.h"
#include "game/progress/LevelManager.h"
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
// Build index 0 is the start-up scene; the levels begin at index 2.
constexpr int kFirstLevel = 2;

int fail(const std::string& why) {
    std::cerr << "rebound: " << why << "\n"
              << "usage: rebound [--content DIR] [--data DIR] [--size WxH] [--scene NAME]"
                 " [--script FILE]\n"
                 "              [--device iPhoneX|iPhoneXsMax|Pixel3XL_LSL|Pixel3XL_LSR]\n"
                 "              [--record FILE] [--replay FILE] [--pacing display|none]\n";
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

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    platform::AppOptions options;
    options.content = REBOUND_DEFAULT_CONTENT;
    options.registerComponents = registerGameComponents;
    platform::WindowOptions windowOptions;
    std::optional<platform::RunScript> script;
    std::string scene;
    std::optional<SafeArea::SimDevice> device;
    std::string recordFile;
    std::optional<ReplayPlayback> playback;

    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (!option.starts_with("--")) return fail("unexpected argument: " + std::string(option));
        if (i + 1 >= args.size()) return fail("missing value for " + std::string(option));
        const std::string_view value = args[++i];
        if (option == "--content") {
            options.content = value;
        } else if (option == "--data") {
            // An empty folder name would fall back to the player's own save.
            if (value.empty()) return fail("--data needs a folder");
            options.dataDir = std::filesystem::path(value);
        } else if (option == "--size") {
            const auto x = value.find('x');
            const auto w = parseSide(value.substr(0, x));
            const auto h =
                x == std::string_view::npos ? std::nullopt : parseSide(value.substr(x + 1));
            if (!w || !h)
                return fail("bad size \"" + std::string(value) + "\", expected WxH (1 to " +
                            std::to_string(kMaxWindowSide) + " each)");
            windowOptions.width = *w;
            windowOptions.height = *h;
        } else if (option == "--scene") {
            scene = value;
        } else if (option == "--script") {
            std::string error;
            script = platform::RunScript::load(std::filesystem::path(value), error);
            if (!script) return fail(error);
        } else if (option == "--record") {
            recordFile = value;
        } else if (option == "--replay") {
            std::string error;
            auto replay = replay::read(std::filesystem::path(value), error);
            if (!replay) return fail(error);
            options.seed = replay->seed;
            playback.emplace(std::move(*replay));
        } else if (option == "--pacing") {
            if (value != "display" && value != "none")
                return fail("bad pacing \"" + std::string(value) + "\", expected display or none");
            windowOptions.vsync = value == "display";
        } else if (option == "--device") {
            device = parseDevice(value);
            if (!device) return fail("no simulated device \"" + std::string(value) + "\"");
        } else {
            return fail("unknown option: " + std::string(option));
        }
    }

    // A replay opens its level as --scene does.
    if (playback && scene.empty()) scene = playback->level();
    auto world = platform::createWorld(options);
    if (!scene.empty() && world->content().buildIndexOf(scene) < 0)
        return fail("no scene \"" + scene + "\" in the build list");
    if (device) {
        // SafeArea simulates a phone's safe area only in a development run.
        world->time().isEditor = true;
        SafeArea::Sim = *device;
    }
    platform::debugDraw(*world);  // the development view, off until F1 or ` is pressed

    std::string error;
    auto window = platform::Window::open(windowOptions, error);
    if (!window) {
        std::cerr << "rebound: " << error << "\n";
        return kNoWindow;
    }
    platform::screen().resize(window->drawableWidth(), window->drawableHeight());
    auto renderer = platform::GlRenderer::create(world->content(), window->openGlEs(), error);
    if (!renderer) {
        std::cerr << "rebound: " << error << "\n";
        return kNoWindow;
    }
    platform::log::info("drawing with " + renderer->description());

    // Start-up path: the start-up scene, whose level catalogue opens the level to resume in its
    // first frame. --scene opens another scene right after (to try or measure one); should
    // nothing have opened a level, the first one opens.
    if (!world->scenes().loadSceneNow(0)) {
        std::cerr << "rebound: the start-up scene does not load\n";
        return kBadArguments;
    }
    platform::WindowRunner runner(*world, *window, *renderer);
    runner.setStartTime(started);
    runner.setPaced(windowOptions.vsync);
    runner.onFirstFrame([&scene](platform::World& w) {
        if (!scene.empty()) {
            // A level opens as its level-select button opens it: numbered and recorded as itself.
            LevelManager::SelectLevel(scene);
            w.scenes().loadScene(scene);
        } else if (w.scenes().activeSceneBuildIndex() == 0 &&
                   w.content().sceneCount() > kFirstLevel) {
            w.scenes().loadScene(kFirstLevel);
        }
    });
    if (script) runner.setScript(std::move(*script));
    std::optional<PointerRecorder> recorder;
    if (!recordFile.empty()) recorder.emplace(options.seed);
    runner.beforeEachFrame([&](platform::World& w) {
        if (recorder) recorder->beforeFrame(w);
        if (playback) playback->beforeFrame(w);
    });
    const platform::RunStats stats = runner.run();
    std::cout << stats.json() << std::endl;
    if (!stats.failedShots.empty()) {
        std::cerr << "rebound: cannot write the screenshot " << stats.failedShots.front() << "\n";
        return kOutputFailed;
    }
    if (recorder && !recorder->write(recordFile, error)) {
        std::cerr << "rebound: " << error << "\n";
        return kOutputFailed;
    }
    return 0;
}
