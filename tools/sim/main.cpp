// rebound-sim: the game without a window, for tests, benchmarks and level designers.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "game/GameComponents.h"
#include "tools/sim/cli.h"

namespace {

// Goes to stdout when help is asked for and to stderr after a bad argument. The words here are
// separate from kCommands and from the commands' own parsing, so a new command or option has to be
// added in both places.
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

// Looks at every word, also those after the command, so "solve --help" prints the usage instead of
// solving.
bool asksForHelp(const sim::Args& args) {
    return std::any_of(args.begin(), args.end(),
                       [](std::string_view arg) { return arg == "--help" || arg == "-h"; });
}

// What the command line asks for: the world's options, then a command and its own arguments.
struct Invocation {
    platform::AppOptions options;
    // This view and those in rest point into argv's text, which lasts as long as the program runs.
    std::string_view command;
    sim::Args rest;
};

// The game without a window: the shipped content unless --content names another, no sound
// device (sound is mixed but never played).
platform::AppOptions headlessOptions() {
    platform::AppOptions options;
    options.content = REBOUND_DEFAULT_CONTENT;
    options.registerComponents = registerGameComponents;
    options.soundDevice = false;
    return options;
}

// The options before the command; the reason when they cannot be read.
std::optional<std::string> parseArguments(const sim::Args& args, Invocation& out) {
    // Stops at the first word without a leading "--", which becomes the command; later options
    // belong to that command. For "--seed 7 solve X --jobs 2", i goes from 0 to 2, the command is
    // solve and rest holds X, --jobs and 2.
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        // Every option here takes a value, so this one test makes each ++i below stay in range. It
        // runs before the name is looked at: an unknown option in last place is reported as
        // missing its value.
        if (i + 1 >= args.size()) return "missing value for " + std::string(args[i]);
        if (args[i] == "--content") {
            out.options.content = args[++i];
        } else if (args[i] == "--data") {
            // An empty folder name would fall back to the player's own save.
            if (args[++i].empty()) return "--data needs a folder";
            out.options.dataDir = std::filesystem::path(args[i]);
        } else if (args[i] == "--seed") {
            // The step moves i onto the value, so the message below quotes the value and not the
            // option. A repeated option overwrites the earlier one.
            const auto seed = sim::parseNumber<std::uint64_t>(args[++i]);
            if (!seed) return "bad seed: " + std::string(args[i]);
            out.options.seed = *seed;
        } else {
            return "unknown option: " + std::string(args[i]);
        }
    }
    if (i == args.size()) return "no command";
    out.command = args[i];
    out.rest.assign(args.begin() + i + 1, args.end());
    return std::nullopt;
}

using Command = int (*)(const platform::AppOptions&, const sim::Args&);

// A captureless lambda converts to a plain function pointer, which lets fields, which takes no
// world options, share the table's signature.
constexpr std::pair<std::string_view, Command> kCommands[] = {
    {"step", sim::step},
    {"play", sim::play},
    {"levels", sim::levels},
    {"progress", sim::progress},
    {"run", sim::run},
    {"replay", sim::replay},
    {"solve", sim::solve},
    {"check", sim::check},
    {"sweep", sim::sweep},
    {"fields",
     [](const platform::AppOptions&, const sim::Args& rest) { return sim::fields(rest); }},
};

// What the command returns becomes the exit status of the program.
int runCommand(const Invocation& call) {
    for (const auto& [name, command] : kCommands)
        if (name == call.command) return command(call.options, call.rest);
    return sim::fail("unknown command: " + std::string(call.command));
}

}  // namespace

namespace sim {

// Returns the status so that a caller can print and leave in one statement, as in "return
// fail(...)".
int fail(const std::string& why) {
    std::cerr << "rebound-sim: " << why << "\n" << kUsage;
    return kBadArguments;
}

int failOutput(const std::string& why) {
    std::cerr << "rebound-sim: " << why << "\n";
    return kOutputFailed;
}

// Differs from failOutput only in the status: 2, as for bad arguments, so a script can tell a
// wrong file name from output that could not be written, which gives 1.
int failFile(const std::string& why) {
    std::cerr << "rebound-sim: " << why << "\n";
    return kBadArguments;
}

}  // namespace sim

int main(int argc, char** argv) {
    const sim::Args args(argv + 1, argv + argc);
    // Comes before parsing, so help is given even when the other arguments are wrong.
    if (asksForHelp(args)) {
        std::cout << kUsage;
        return 0;
    }
    Invocation call{headlessOptions(), {}, {}};
    // On a fault the options may be half filled in, so call must not be used after it.
    if (const auto fault = parseArguments(args, call)) return sim::fail(*fault);
    return runCommand(call);
}
