#include <nlohmann/json.hpp>
#include <optional>

#include "tools/replay/replay_file.h"
#include "tools/sim/cli.h"
#include "tools/sim/play_run.h"

namespace sim {

int replay(const platform::AppOptions& appOptions, const Args& args) {
    std::string file, traceFile;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--trace") {
            if (i + 1 >= args.size()) return fail("--trace needs a file");
            traceFile = args[++i];
        } else if (file.empty() && !args[i].starts_with("--")) {
            file = args[i];
        } else {
            return fail("unknown option: " + std::string(args[i]));
        }
    }
    if (file.empty()) return fail("replay needs a FILE");
    std::string error;
    const auto recorded = replay::read(file, error);
    if (!recorded) return fail(error);

    platform::AppOptions options = appOptions;
    options.seed = recorded->seed;
    auto world = platform::createWorld(options);
    auto report = playPlan(*world, *recorded, error, traceFile);
    if (!report) return fail(error);
    (*report)["matches"] = !recorded->outcome.empty() && recorded->gameTime &&
                           (*report)["outcome"] == recorded->outcome &&
                           (*report)["game_time"].get<double>() == *recorded->gameTime;
    printPlayReport(*report, json);
    return 0;
}

}  // namespace sim
