#pragma once

#include <filesystem>
#include <memory>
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
    // Game seconds from the first throw leaving the hand to the win or loss of the last level
    // played; -1 when it was not decided or nothing was thrown.
    double decidedAfter = -1;
};

// Plays plans as `play` plays them on a fresh data folder: each from a fresh load of the
// start-up scene and the level, in a world of its own. The content is read once and shared;
// the plans are spread over worker processes, each with its own world and data folder.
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

    platform::AppOptions options_;
    int jobs_;
    std::shared_ptr<platform::Content> content_;
    std::filesystem::path scratch_;
    long played_ = 0;
};

}  // namespace sim
