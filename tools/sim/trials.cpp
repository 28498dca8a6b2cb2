/*
 * Turns each plan into a short result by playing it in a new world and picking the figures out of
 * the report. With one worker the plans are played in turn in this process. With more, forked
 * children inherit the loaded content, play their share and send each result down a pipe as a line
 * holding the plan's index and JSON. The parent polls the pipes, stores each result under its
 * index, so results keep the order of the plans, and then plays any plan that has no result.
 */
#include "tools/sim/trials.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/GameState.h"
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
            {"made", r.made},       {"bounces", r.bounces}, {"changes", r.changes},
            {"decided_after", r.decidedAfter}};
}

// Fills the fields by position, so this order must match TrialResult's declaration, and the keys
// must match those toJson writes.
TrialResult fromJson(const Json& j) {
    return {j["outcome"], j["stars"],   j["game_time"],    j["made"],
            j["bounces"], j["changes"], j["decided_after"]};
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

// Loops because write may take only part of the text. If it gives up midway, the line lacks its
// newline, so the parent never parses it and plays that plan itself.
void writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

TrialRunner::TrialRunner(const platform::AppOptions& options, int jobs)
    : options_(options), jobs_(std::max(1, jobs)), content_(platform::loadContent(options)) {
    options_.soundDevice = options_.mixSound = false;
    content_->keepParsedScenes();
    // The process id and the object's address keep runners alive at the same time out of each
    // other's folders.
    scratch_ = scratchRoot() /
               ("rebound-trials-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(scratch_);
    platform::storage::setFlushToDisk(false);
    platform::log::setEcho(false);
}

TrialRunner::~TrialRunner() {
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the program.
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
    resetGameState();
    auto world = platform::createWorld(options, content_);
    std::string error;
    const auto report = playPlan(*world, plan, error);
    // The message travels in the changes field, beside the outcome "error".
    if (!report) return {"error", -1, 0, 0, 0, error, -1};
    const Json& r = *report;
    const Json& throws = r["throws"];
    // The emptiness test must come before throws[0]. A win at 9.5 after a first throw at 2.0 gives
    // 7.5.
    const bool timed = !r["decided_at"].is_null() && !throws.empty() && !throws[0]["at"].is_null();
    return {r["outcome"],
            r["stars"].is_null() ? -1 : r["stars"].get<int>(),
            r["game_time"],
            static_cast<int>(throws.size()),
            r["bounces"],
            r["changes"].dump(),
            timed ? r["decided_at"].get<double>() - throws[0]["at"].get<double>() : -1};
}

TrialResult TrialRunner::runHere(const replay::Replay& plan) {
    ++played_;
    return play(plan, scratch_ / "here");
}

std::vector<TrialResult> TrialRunner::run(const std::vector<replay::Replay>& plans) {
    std::vector<TrialResult> results(plans.size());
    // No more workers than plans: 8 jobs and 3 plans give 3, and no plans give 0, which returns an
    // empty list below.
    const int workers = std::min<int>(jobs_, static_cast<int>(plans.size()));
    if (workers <= 1) {
        for (std::size_t i = 0; i < plans.size(); ++i) results[i] = runHere(plans[i]);
        return results;
    }
    std::vector<int> pipes;
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) break;
        const pid_t pid = ::fork();
        // The child leaves through _exit, so it never returns into the caller's code or runs the
        // destructor that deletes the shared scratch folder.
        if (pid == 0) {
            ::close(fds[0]);
            const auto dir = scratch_ / ("worker-" + std::to_string(w));
            // Plans are dealt out in strides: with 3 workers and 8 plans, worker 1 plays 1, 4 and
            // 7.
            for (std::size_t i = w; i < plans.size(); i += workers)
                writeAll(fds[1], std::to_string(i) + " " + toJson(play(plans[i], dir)).dump() + "\n");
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
            // A finished worker may raise POLLHUP alone; the read then returns 0 and the pipe is
            // closed below.
            if (polled[p].fd < 0 || !(polled[p].revents & (POLLIN | POLLHUP))) continue;
            char buffer[65536];
            const ssize_t n = ::read(polled[p].fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(polled[p].fd);
                // poll skips negative descriptors, so the entry can stay and p still matches
                // pending.
                polled[p].fd = -1;
                --open;
                continue;
            }
            pending[p].append(buffer, static_cast<std::size_t>(n));
            // A read may end mid-line, so the tail waits in pending for the next one. Newlines
            // inside JSON strings are escaped, so a raw one always ends a record.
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
    // Counted once here, since children change only their own copy of played_ and the loop above
    // calls play, not runHere.
    played_ += static_cast<long>(plans.size());
    return results;
}

}  // namespace sim
