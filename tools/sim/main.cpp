// rebound-sim: the game without a window, for tests, benchmarks and level designers.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/app.h"
#include "platform/app/headless_runner.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace {

constexpr int kBadArguments = 2;

const char* kUsage =
    "usage: rebound-sim [--content DIR] [--data DIR] [--seed N] COMMAND\n"
    "commands:\n"
    "  step FRAMES [--scene NAME]   run the start-up scene (or NAME) for FRAMES frames of 1/60 s\n"
    "                               and print the development log\n";

int fail(const std::string& why) {
    std::cerr << "rebound-sim: " << why << "\n" << kUsage;
    return kBadArguments;
}

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int step(platform::AppOptions options, const std::vector<std::string_view>& args) {
    if (args.empty()) return fail("step needs a number of frames");
    const auto frames = parseNumber<int>(args[0]);
    if (!frames || *frames < 0) return fail("bad number of frames: " + std::string(args[0]));
    std::string sceneName;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--scene" && i + 1 < args.size())
            sceneName = args[++i];
        else
            return fail("unknown option: " + std::string(args[i]));
    }

    platform::log::Capture capture;
    auto world = platform::createWorld(options);
    const int index = sceneName.empty() ? 0 : world->content().buildIndexOf(sceneName);
    if (index < 0) return fail("no scene \"" + sceneName + "\" in the build list");
    if (!world->scenes().loadSceneNow(index)) return fail("the scene does not load");
    platform::HeadlessRunner runner(*world);
    runner.run(*frames);

    std::cout << "scene " << world->scenes().activeSceneName() << "\n"
              << "frames " << world->time().frameCount << "\n"
              << "game_time " << platform::toString(world->time().now()) << "\n"
              << "log\n";
    for (const auto& line : capture.lines()) std::cout << "  " << line << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    platform::AppOptions options;
    options.content = REBOUND_DEFAULT_CONTENT;
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        if (i + 1 >= args.size()) return fail("missing value for " + std::string(args[i]));
        if (args[i] == "--content") {
            options.content = args[++i];
        } else if (args[i] == "--data") {
            options.dataDir = std::filesystem::path(args[++i]);
        } else if (args[i] == "--seed") {
            const auto seed = parseNumber<std::uint64_t>(args[++i]);
            if (!seed) return fail("bad seed: " + std::string(args[i]));
            options.seed = *seed;
        } else {
            return fail("unknown option: " + std::string(args[i]));
        }
    }
    if (i == args.size()) return fail("no command");
    const std::string_view command = args[i];
    std::vector<std::string_view> rest(args.begin() + i + 1, args.end());
    if (command == "step") return step(options, rest);
    return fail("unknown command: " + std::string(command));
}
