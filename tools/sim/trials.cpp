#include "tools/sim/trials.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/scene/content.h"
#include "platform/scene/world.h"
#include "platform/storage/storage.h"
#include "tools/sim/play_run.h"

namespace sim {

namespace {

using Json = nlohmann::json;

Json toJson(const TrialResult& r) {
    return {{"outcome", r.outcome}, {"stars", r.stars},     {"game_time", r.gameTime},
            {"made", r.made},       {"bounces", r.bounces}, {"changes", r.changes}};
}

TrialResult fromJson(const Json& j) {
    return {j["outcome"], j["stars"], j["game_time"], j["made"], j["bounces"], j["changes"]};
}

// Trials write a save and settings file each, and throw them away: a folder in memory spares
// them the file system's costs (renames over a file wait for its data to reach the disk).
std::filesystem::path scratchRoot() {
    const std::filesystem::path memory = "/dev/shm";
    std::error_code error;
    if (std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK) == 0)
        return memory;
    return std::filesystem::temp_directory_path();
}

void writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::string readAll(int fd) {
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// What plans that differ only in their last throw have in common.
std::string prefixKey(const replay::Replay& plan) {
    replay::Replay prefix = plan;
    if (!prefix.throws.empty()) prefix.throws.pop_back();
    prefix.outcome.clear();
    prefix.gameTime.reset();
    return replay::toJson(prefix).dump() + (plan.throws.empty() ? "" : "+");
}

// The files of a data folder, to put it back as it was.
using FolderFiles = std::vector<std::pair<std::filesystem::path, std::string>>;

FolderFiles readFolder(const std::filesystem::path& dir) {
    FolderFiles files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (!entry.is_regular_file(error)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.emplace_back(entry.path().filename(),
                           std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return files;
}

void restoreFolder(const std::filesystem::path& dir, const FolderFiles& files) {
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    std::filesystem::create_directories(dir, error);
    for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
}

// Thrown in the process that has handed a run on to copies of itself: its own run ends there.
struct HandedOn {};

}  // namespace

TrialRunner::TrialRunner(const platform::AppOptions& options, int jobs)
    : options_(options), jobs_(std::max(1, jobs)), content_(platform::loadContent(options)) {
    options_.soundDevice = options_.mixSound = false;
    content_->keepParsedScenes();
    scratch_ = scratchRoot() /
               ("rebound-trials-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(scratch_);
    platform::storage::setFlushToDisk(false);
    platform::log::setEcho(false);
}

TrialRunner::~TrialRunner() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

TrialResult TrialRunner::play(const replay::Replay& plan, const std::filesystem::path& dataDir) {
    // A fresh data folder each time: no save, settings or skins carried from one plan to the next.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    std::filesystem::create_directories(dataDir, ignored);
    platform::AppOptions options = options_;
    options.dataDir = dataDir;
    options.seed = plan.seed;
    auto world = platform::createWorld(options, content_);
    std::string error;
    return resultOf(playPlan(*world, plan, error), error);
}

TrialResult TrialRunner::resultOf(const std::optional<Json>& report, const std::string& error) {
    if (!report) return {"error", -1, 0, 0, 0, error};
    const Json& r = *report;
    return {r["outcome"],
            r["stars"].is_null() ? -1 : r["stars"].get<int>(),
            r["game_time"],
            static_cast<int>(r["throws"].size()),
            r["bounces"],
            r["changes"].dump()};
}

void TrialRunner::playAlike(const std::vector<const replay::Replay*>& group,
                            const std::filesystem::path& dataDir, std::vector<TrialResult>& out) {
    out.assign(group.size(), {});
    if (group.size() == 1) {
        out[0] = play(*group[0], dataDir);
        return;
    }
    std::vector<bool> got(group.size(), false);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    std::filesystem::create_directories(dataDir, ignored);
    platform::AppOptions options = options_;
    options.dataDir = dataDir;
    options.seed = group[0]->seed;
    replay::Replay current = *group[0];
    int resultFd = -1;  // in a copy: where its result goes
    // Where the plans part, each goes on in a copy of this process, one after the other, from
    // the same state and on the same data folder as it stood.
    auto handOn = [&] {
        const FolderFiles files = readFolder(dataDir);
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (i > 0) restoreFolder(dataDir, files);
            int fds[2];
            if (::pipe(fds) != 0) break;
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                resultFd = fds[1];
                current.throws.back() = group[i]->throws.back();
                return;
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                break;
            }
            const std::string text = readAll(fds[0]);
            ::close(fds[0]);
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty()) {
                out[i] = fromJson(Json::parse(text));
                got[i] = true;
            }
        }
        throw HandedOn{};
    };
    try {
        auto world = platform::createWorld(options, content_);
        std::string error;
        const auto report = playPlan(*world, current, error, {}, handOn);
        const TrialResult result = resultOf(report, error);
        if (resultFd >= 0) {
            writeAll(resultFd, toJson(result).dump());
            ::_exit(0);
        }
        // The run ended before its last throw: every plan of the group ends as it did.
        out.assign(group.size(), result);
        return;
    } catch (const HandedOn&) {
    }
    // Whatever a copy left undone (it could not start, or died) is played on its own.
    for (std::size_t i = 0; i < group.size(); ++i)
        if (!got[i]) out[i] = play(*group[i], dataDir);
}

void TrialRunner::playAll(const std::vector<replay::Replay>& plans,
                          const std::vector<std::size_t>& which, const std::filesystem::path& dir,
                          const std::function<void(std::size_t, const TrialResult&)>& done) {
    std::map<std::string, std::vector<std::size_t>> groups;
    std::vector<std::string> order;
    for (std::size_t i : which) {
        auto& members = groups[prefixKey(plans[i])];
        if (members.empty()) order.push_back(prefixKey(plans[i]));
        members.push_back(i);
    }
    for (const auto& key : order) {
        const auto& members = groups[key];
        std::vector<const replay::Replay*> group;
        for (std::size_t i : members) group.push_back(&plans[i]);
        std::vector<TrialResult> results;
        playAlike(group, dir, results);
        for (std::size_t k = 0; k < members.size(); ++k) done(members[k], results[k]);
    }
}

TrialResult TrialRunner::runHere(const replay::Replay& plan) {
    ++played_;
    return play(plan, scratch_ / "here");
}

std::vector<TrialResult> TrialRunner::run(const std::vector<replay::Replay>& plans) {
    std::vector<TrialResult> results(plans.size());
    const int workers = std::min<int>(jobs_, static_cast<int>(plans.size()));
    if (workers <= 1) {
        std::vector<std::size_t> all(plans.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
        playAll(plans, all, scratch_ / "here",
                [&](std::size_t i, const TrialResult& r) { results[i] = r; });
        played_ += static_cast<long>(plans.size());
        return results;
    }
    std::vector<int> pipes;
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const auto dir = scratch_ / ("worker-" + std::to_string(w));
            std::vector<std::size_t> mine;
            for (std::size_t i = w; i < plans.size(); i += workers) mine.push_back(i);
            playAll(plans, mine, dir, [&](std::size_t i, const TrialResult& r) {
                writeAll(fds[1], std::to_string(i) + " " + toJson(r).dump() + "\n");
            });
            ::close(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        pipes.push_back(fds[0]);
        children.push_back(pid);
    }
    std::vector<bool> got(plans.size(), false);
    std::vector<std::string> pending(pipes.size());
    std::vector<pollfd> polled;
    for (int fd : pipes) polled.push_back({fd, POLLIN, 0});
    for (std::size_t open = pipes.size(); open > 0;) {
        if (::poll(polled.data(), polled.size(), -1) < 0) break;
        for (std::size_t p = 0; p < polled.size(); ++p) {
            if (polled[p].fd < 0 || !(polled[p].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            const ssize_t n = ::read(polled[p].fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(polled[p].fd);
                polled[p].fd = -1;
                --open;
                continue;
            }
            pending[p].append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending[p].find('\n')) != std::string::npos;) {
                const std::string line = pending[p].substr(0, end);
                pending[p].erase(0, end + 1);
                const std::size_t space = line.find(' ');
                const std::size_t index = std::stoul(line.substr(0, space));
                results[index] = fromJson(Json::parse(line.substr(space + 1)));
                got[index] = true;
            }
        }
    }
    for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
    // Whatever a worker left undone (it could not start, or died) is played here.
    for (std::size_t i = 0; i < plans.size(); ++i)
        if (!got[i]) results[i] = play(plans[i], scratch_ / "here");
    played_ += static_cast<long>(plans.size());
    return results;
}

}  // namespace sim
