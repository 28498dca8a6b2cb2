#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../scratch_dir.h"

namespace rebound_test {

struct SimRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    nlohmann::json json() const { return nlohmann::json::parse(out, nullptr, false); }
};

// What a failed check shows: the exit status and both outputs.
inline std::ostream& operator<<(std::ostream& s, const SimRun& run) {
    return s << "exit " << run.exitCode << "\n--- stdout\n" << run.out << "--- stderr\n" << run.err;
}

// A command line running in the background, with a scratch folder for its error output (and a
// data folder, for runs that want a fresh one) that lasts as long as it does.
struct StartedRun {
    std::unique_ptr<ScratchDir> scratch = std::make_unique<ScratchDir>("rebound-run");
    FILE* pipe = nullptr;
    std::filesystem::path errFile() const { return *scratch / "stderr"; }
    std::filesystem::path dataFolder() const { return *scratch / "data"; }
};

inline void start(StartedRun& run, const std::string& commandLine) {
    const std::string command = commandLine + " 2>'" + run.errFile().string() + "'";
    run.pipe = popen(command.c_str(), "r");
}

// Waits for a started run and gathers what it printed.
inline SimRun finish(StartedRun& started) {
    SimRun run;
    if (!started.pipe) return run;
    std::array<char, 4096> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), started.pipe))
        run.out.append(buffer.data(), n);
    const int status = pclose(started.pipe);
    started.pipe = nullptr;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(started.errFile());
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    return run;
}

// Runs a shell command line, keeping its exit status and both outputs.
inline SimRun runCommand(const std::string& commandLine) {
    StartedRun run;
    start(run, commandLine);
    return finish(run);
}

// rebound-sim with `arguments` (already quoted for the shell) on the data folder `data`.
inline std::string simCommand(const std::filesystem::path& data, const std::string& arguments) {
    return std::string(REBOUND_SIM_PATH) + " --data '" + data.string() + "' " + arguments;
}

inline SimRun runSimIn(const std::filesystem::path& data, const std::string& arguments) {
    return runCommand(simCommand(data, arguments));
}

// The same in a fresh data folder of its own.
inline SimRun runSim(const std::string& arguments) {
    StartedRun run;
    start(run, simCommand(run.dataFolder(), arguments));
    return finish(run);
}

// Many runs, `atOnce` at a time, each in a fresh data folder; the results in the given order.
inline std::vector<SimRun> runSims(const std::vector<std::string>& runs, std::size_t atOnce = 4) {
    std::vector<SimRun> results;
    for (std::size_t first = 0; first < runs.size(); first += atOnce) {
        const std::size_t end = std::min(runs.size(), first + atOnce);
        std::vector<StartedRun> started(end - first);
        for (std::size_t i = first; i < end; ++i)
            start(started[i - first], simCommand(started[i - first].dataFolder(), runs[i]));
        for (StartedRun& run : started) results.push_back(finish(run));
    }
    return results;
}

// Writes a script or other input file into `dir`; its path quoted for the shell.
inline std::string writeFile(const ScratchDir& dir, const std::string& name,
                             const std::string& text) {
    const auto path = dir / name;
    std::ofstream(path) << text;
    return "'" + path.string() + "'";
}

inline std::string fixture(const std::string& name) {
    return "'" + std::string(REBOUND_TEST_FIXTURES) + "/" + name + "'";
}

// The JSON lines a run printed (its `ui` and `state` actions), one value each.
inline std::vector<nlohmann::json> lines(const std::string& out) {
    std::vector<nlohmann::json> parsed;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) parsed.push_back(nlohmann::json::parse(line));
    return parsed;
}

// The element at `path` in a `ui` line, or null.
inline const nlohmann::json* element(const nlohmann::json& ui, const std::string& path) {
    for (const auto& e : ui["elements"])
        if (e["path"] == path) return &e;
    return nullptr;
}

}  // namespace rebound_test
