#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "tools/replay/replay_file.h"

namespace platform {
class Content;
}

namespace sim {

// What came of one plan.
struct TrialResult {
    std::string outcome;  // "won", "lost", "undecided", or "error"
    int stars = -1;       // none recorded: -1
    double gameTime = 0;
    int made = 0;         // throws made
    int bounces = 0;      // obstacle ricochets of its shields
    std::string changes;  // what its throws changed in the last level played (play's "changes")
};

// Plays plans as `play` plays them on a fresh data folder: each from a fresh load of the
// start-up scene and the level, in a world of its own. The content is read once and shared;
// the plans are spread over worker processes, each with its own world and data folder. Plans
// that differ only in their last throw share the run up to it: it is played once, and each
// plan goes on from there in a copy of the process (fork), which starts from the very state a
// run of its own would have reached, so the results are those of separate runs.
class TrialRunner {
public:
    TrialRunner(const platform::AppOptions& options, int jobs);
    ~TrialRunner();
    TrialRunner(const TrialRunner&) = delete;
    TrialRunner& operator=(const TrialRunner&) = delete;

    std::vector<TrialResult> run(const std::vector<replay::Replay>& plans);
    // One plan here, in this process.
    TrialResult runHere(const replay::Replay& plan);

    const std::shared_ptr<platform::Content>& content() const { return content_; }
    const platform::AppOptions& options() const { return options_; }
    long played() const { return played_; }

private:
    TrialResult play(const replay::Replay& plan, const std::filesystem::path& dataDir);
    static TrialResult resultOf(const std::optional<nlohmann::json>& report,
                                const std::string& error);
    // Plays plans that differ only in their last throw: the run up to that throw once, then each
    // plan on from there in a copy of this process; results in the group's order.
    void playAlike(const std::vector<const replay::Replay*>& group,
                   const std::filesystem::path& dataDir, std::vector<TrialResult>& out);
    // Plays plans[i] for each i of `which`, those alike together; `done` gets each result.
    void playAll(const std::vector<replay::Replay>& plans, const std::vector<std::size_t>& which,
                 const std::filesystem::path& dir,
                 const std::function<void(std::size_t, const TrialResult&)>& done);

    platform::AppOptions options_;
    int jobs_;
    std::shared_ptr<platform::Content> content_;
    std::filesystem::path scratch_;
    long played_ = 0;
};

}  // namespace sim
