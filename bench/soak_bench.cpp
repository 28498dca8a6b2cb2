#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/scratch_dir.h"

extern char** environ;

namespace {

// The peak resident memory of a running process, in megabytes (VmHWM).
double peakMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// rebound-sim playing 1,000 levels in one process: a win on the first level (the throw of its
// recorded plan, content/solutions/Classic_Level_1_1.json), then the completed panel's restart,
// over and over. Memory must hold flat once the game has warmed up: the peak after the first 100
// levels may grow by at most 1 MB by the end.
void levels1000(benchmark::State& state) {
    constexpr int kLevels = 1000, kWarm = 100;
    const rebound_test::ScratchDir folder("rebound-soak");
    const std::filesystem::path& scratch = folder.path();
    {
        std::ofstream script(scratch / "soak.txt");
        for (int i = 0; i < kLevels; ++i)
            script << "throw -41\nwait 4\nstate\n"
                      "click HUD/Level Completed/Safe Area/Window/Restart Button\nwait 0.5\n";
    }
    for (auto _ : state) {
        int out[2];
        if (::pipe(out) != 0) return state.SkipWithError("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string data = (scratch / "data").string(),
                          script = (scratch / "soak.txt").string();
        const char* argv[] = {REBOUND_SIM_PATH, "--data", data.c_str(), "run",
                              script.c_str(),   nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, REBOUND_SIM_PATH, &actions, nullptr,
                                        const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) return state.SkipWithError("cannot start rebound-sim");
        FILE* lines = ::fdopen(out[0], "r");
        int played = 0;
        double warm = 0, last = 0;  // the peaks up to the warm-up's end and after it
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, lines)) {
            if (std::string(buffer).find("\"outcome\":\"won\"") == std::string::npos) continue;
            // The kernel updates the figure lazily: keep the highest seen.
            const double peak = peakMegabytes(pid);
            double& highest = ++played <= kWarm ? warm : last;
            highest = std::max(highest, peak);
        }
        std::fclose(lines);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || played != kLevels)
            state.SkipWithError(("only " + std::to_string(played) + " levels won").c_str());
        state.counters["levels"] = played;
        state.counters["peak_mb_at_100"] = warm;
        state.counters["peak_mb_at_1000"] = std::max(warm, last);
        state.counters["growth_mb"] = std::max(warm, last) - warm;
    }
}
BENCHMARK(levels1000)->Name("soak/levels_1000")->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
