// rebound-sim: the game without a window, for tests, benchmarks and level designers.
#include <algorithm>
#include <iostream>

#include "game/GameComponents.h"
#include "tools/sim/cli.h"

namespace {

constexpr const char* kUsage =
    "usage: rebound-sim [--content DIR] [--data DIR] [--seed N] COMMAND\n"
    "       rebound-sim --help\n"
    "commands:\n"
    "  step FRAMES [--scene NAME]\n"
    "  play [LEVEL] [--throw ANGLE[@T]]... [--budget N] [--max-time S] [--trace FILE]\n"
    "       [--record FILE] [--json]\n"
    "  replay FILE [--json] [--trace FILE] [--repeat N]\n"
    "  solve LEVEL [--step DEG] [--max-throws N] [--jobs N] [--json]\n"
    "  check [--json] [--markdown] [--write-solutions] [--jobs N] [LEVEL...]\n"
    "  sweep [--step DEG] [--budget N] [--margin S] [--max-time S] [--jobs N] [--json]\n"
    "        [LEVEL...]\n"
    "  levels [--json]\n"
    "  fields [--markdown]   the game components' fields and their new values\n"
    "  progress [--json]\n"
    "  run SCRIPT      one action a line: throw ANGLE, wait SECONDS, click PATH,\n"
    "                  key NAME, ui, state\n";

bool asksForHelp(const sim::Args& args) {
    return std::any_of(args.begin(), args.end(),
                       [](std::string_view arg) { return arg == "--help" || arg == "-h"; });
}

}  // namespace

namespace sim {

int fail(const std::string& why) {
    std::cerr << "rebound-sim: " << why << "\n" << kUsage;
    return kBadArguments;
}

int failOutput(const std::string& why) {
    std::cerr << "rebound-sim: " << why << "\n";
    return kOutputFailed;
}

int failFile(const std::string& why) {
    std::cerr << "rebound-sim: " << why << "\n";
    return kBadArguments;
}

}  // namespace sim

int main(int argc, char** argv) {
    sim::Args args(argv + 1, argv + argc);
    if (asksForHelp(args)) {
        std::cout << kUsage;
        return 0;
    }
    platform::AppOptions options;
    options.content = REBOUND_DEFAULT_CONTENT;
    options.registerComponents = registerGameComponents;
    options.soundDevice = false;  // headless: sound is mixed but never played
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        if (i + 1 >= args.size()) return sim::fail("missing value for " + std::string(args[i]));
        if (args[i] == "--content") {
            options.content = args[++i];
        } else if (args[i] == "--data") {
            // An empty folder name would fall back to the player's own save.
            if (args[++i].empty()) return sim::fail("--data needs a folder");
            options.dataDir = std::filesystem::path(args[i]);
        } else if (args[i] == "--seed") {
            const auto seed = sim::parseNumber<std::uint64_t>(args[++i]);
            if (!seed) return sim::fail("bad seed: " + std::string(args[i]));
            options.seed = *seed;
        } else {
            return sim::fail("unknown option: " + std::string(args[i]));
        }
    }
    if (i == args.size()) return sim::fail("no command");
    const std::string_view command = args[i];
    const sim::Args rest(args.begin() + i + 1, args.end());
    if (command == "step") return sim::step(options, rest);
    if (command == "play") return sim::play(options, rest);
    if (command == "levels") return sim::levels(options, rest);
    if (command == "progress") return sim::progress(options, rest);
    if (command == "run") return sim::run(options, rest);
    if (command == "replay") return sim::replay(options, rest);
    if (command == "solve") return sim::solve(options, rest);
    if (command == "check") return sim::check(options, rest);
    if (command == "sweep") return sim::sweep(options, rest);
    if (command == "fields") return sim::fields(rest);
    return sim::fail("unknown command: " + std::string(command));
}
