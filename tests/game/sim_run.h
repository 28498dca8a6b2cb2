#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace rebound_test {

struct SimRun {
    int exitCode = -1;
    std::string out;
    nlohmann::json json() const { return nlohmann::json::parse(out, nullptr, false); }
};

// Starts rebound-sim with `arguments` (already quoted for the shell) on the data folder `data`.
inline FILE* startSim(const std::filesystem::path& data, const std::string& arguments) {
    const std::string command = std::string(REBOUND_SIM_PATH) + " --data '" + data.string() + "' " +
                                arguments + " 2>/dev/null";
    return popen(command.c_str(), "r");
}

// Waits for a started run and gathers what it printed.
inline SimRun finishSim(FILE* pipe) {
    SimRun run;
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline SimRun runSimIn(const std::filesystem::path& data, const std::string& arguments) {
    return finishSim(startSim(data, arguments));
}

// A fresh data folder for one run, named after this process and the run's arguments.
inline std::filesystem::path simDataFolder(const std::string& arguments) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("rebound-sim-test-" + std::to_string(::getpid()) + "-" +
                       std::to_string(std::hash<std::string>{}(arguments)));
    std::filesystem::remove_all(data);
    return data;
}

// The same in a fresh data folder of its own.
inline SimRun runSim(const std::string& arguments) {
    const auto data = simDataFolder(arguments);
    SimRun run = runSimIn(data, arguments);
    std::filesystem::remove_all(data);
    return run;
}

// Many runs, `atOnce` at a time, each in a fresh data folder; the results in the given order.
inline std::vector<SimRun> runSims(const std::vector<std::string>& runs, std::size_t atOnce = 4) {
    std::vector<SimRun> results;
    for (std::size_t first = 0; first < runs.size(); first += atOnce) {
        const std::size_t end = std::min(runs.size(), first + atOnce);
        std::vector<FILE*> started;
        for (std::size_t i = first; i < end; ++i)
            started.push_back(startSim(simDataFolder(runs[i]), runs[i]));
        for (std::size_t i = first; i < end; ++i) {
            results.push_back(finishSim(started[i - first]));
            std::filesystem::remove_all(simDataFolder(runs[i]));
        }
    }
    return results;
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
