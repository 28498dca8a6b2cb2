#pragma once

#include <sys/wait.h>
#include <unistd.h>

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

// Runs rebound-sim with `arguments` (already quoted for the shell) on the data folder `data`.
inline SimRun runSimIn(const std::filesystem::path& data, const std::string& arguments) {
    const std::string command = std::string(REBOUND_SIM_PATH) + " --data '" + data.string() + "' " +
                                arguments + " 2>/dev/null";
    SimRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The same in a fresh data folder of its own.
inline SimRun runSim(const std::string& arguments) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("rebound-sim-test-" + std::to_string(::getpid()) + "-" +
                       std::to_string(std::hash<std::string>{}(arguments)));
    std::filesystem::remove_all(data);
    SimRun run = runSimIn(data, arguments);
    std::filesystem::remove_all(data);
    return run;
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
