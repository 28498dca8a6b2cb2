// rebound-sim sweep: a throw at every aim round the circle on every level, each run to be won or
// lost soon after the shield's lifetime has run out.
#include <chrono>
#include <iostream>

#include "platform/core/format.h"
#include "platform/scene/content.h"
#include "tools/sim/cli.h"
#include "tools/sim/solver.h"

namespace sim {

namespace {

using Json = nlohmann::json;

// An empty list of levels stands for the whole build list; sweep() fills it in before use.
struct SweepOptions {
    std::vector<std::string> levels;
    float step = 2;
    int budget = 1;
    float margin = 3;  // game seconds after the shield's lifetime by which a run is decided
    float maxTime = 120;
    int jobs = defaultJobs();
    bool json = false;
};

struct Late {
    float aim;
    double after;  // game seconds from the throw to the decision
};

// The account of one level. won, lost and the size of undecided add up to runs, while late runs
// are counted among the won or lost as well. A level that did not load has an error and no runs.
struct LevelSweep {
    std::string level;
    std::string error;  // it does not load
    float lifetime = 0;
    int runs = 0, won = 0, lost = 0;
    std::vector<float> undecided;  // the aims of the runs neither won nor lost
    std::vector<Late> late;        // the runs decided after the lifetime and the margin
    // Below zero means that no run was decided. longestAim has no meaning then, and both are shown
    // as null or a dash.
    double longest = -1;           // the longest time from the throw to the decision
    float longestAim = 0;

    // Losing is no failure here: a level passes when it loads and its runs are all decided in
    // time.
    bool passes() const { return error.empty() && undecided.empty() && late.empty(); }
    Json toJson() const {
        Json lateRuns = Json::array();
        for (const Late& l : late) lateRuns.push_back({{"aim", l.aim}, {"after", l.after}});
        return {{"level", level},
                {"error", error.empty() ? Json() : Json(error)},
                {"shield_lifetime", lifetime},
                {"runs", runs},
                {"won", won},
                {"lost", lost},
                {"undecided", undecided},
                {"late", lateRuns},
                {"longest", longest >= 0 ? Json(longest) : Json()},
                {"longest_aim", longest >= 0 ? Json(longestAim) : Json()}};
    }
};

std::optional<SweepOptions> parse(const Args& args, std::string& error) {
    SweepOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Moves i on to the value it returns, so it may be called once per option. At the end of
        // the line it returns nothing, and the parsing helpers receive that as a missing value.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (args[i] == "--json") {
            o.json = true;
        } else if (args[i] == "--step") {
            const auto step = parseOption("--step", value(), kAimStep, error);
            if (!step) return std::nullopt;
            o.step = static_cast<float>(*step);
        } else if (args[i] == "--budget") {
            const auto throws = parseBudget(value(), error);
            if (!throws) return std::nullopt;
            o.budget = *throws;
        } else if (args[i] == "--margin") {
            const auto seconds = parseOption("--margin", value(), replay::kGameTime, error);
            if (!seconds) return std::nullopt;
            o.margin = static_cast<float>(*seconds);
        } else if (args[i] == "--max-time") {
            const auto seconds = parseMaxTime(value(), error);
            if (!seconds) return std::nullopt;
            o.maxTime = *seconds;
        } else if (args[i] == "--jobs") {
            const auto text = value();
            const auto n = text ? parseJobs(*text) : std::nullopt;
            // The comma sets error first and then returns the empty result.
            if (!n) return error = "--jobs needs a count of 1 or more", std::nullopt;
            o.jobs = *n;
        } else if (!args[i].starts_with("--")) {
            // Bare words add up, so several levels can be named in one call.
            o.levels.emplace_back(args[i]);
        } else {
            return error = "unknown option: " + std::string(args[i]), std::nullopt;
        }
    }
    return o;
}

// Sorts one result into the level's account. The level's lifetime has to be set beforehand,
// because the limit for late runs is worked out from it.
void tally(LevelSweep& level, float aim, const TrialResult& result, float margin) {
    ++level.runs;
    // A result that says won or lost but carries a negative time counts as undecided, as there is
    // no time to judge it by.
    const bool decided = (result.outcome == "won" || result.outcome == "lost") &&
                         result.decidedAfter >= 0;
    if (!decided) {
        level.undecided.push_back(aim);
        return;
    }
    (result.outcome == "won" ? level.won : level.lost) += 1;
    // The comparison is strict, so the first aim keeps its place on a tie, and the start at -1
    // lets a time of 0 count.
    if (result.decidedAfter > level.longest) {
        level.longest = result.decidedAfter;
        level.longestAim = aim;
    }
    // With a lifetime of 10 and a margin of 3, a run decided at 13 is on time and one at 13.5 is
    // late.
    if (result.decidedAfter > level.lifetime + margin) level.late.push_back({aim, result.decidedAfter});
}

std::string seconds(double value) {
    return platform::format("{0:0.00}", value);
}

// The aims of a list, a few of them, as a line's tail.
template <class T, class Text>
std::string some(const std::vector<T>& items, const Text& text) {
    constexpr std::size_t kShown = 6;
    std::string out;
    // Eight items print six and then ", ..."; exactly six print without the dots.
    for (std::size_t i = 0; i < items.size() && i < kShown; ++i)
        out += (i ? ", " : "") + text(items[i]);
    if (items.size() > kShown) out += ", ...";
    return out;
}

void printText(const std::vector<LevelSweep>& levels, const SweepOptions& options) {
    // The column widths must match those of the rows below, or the headings no longer stand over
    // their numbers.
    std::cout << platform::format("{0,-22} {1,5} {2,5} {3,5} {4,9} {5,8} {6,7}\n", "level", "runs",
                                  "won", "lost", "undecided", "longest", "at aim");
    for (const LevelSweep& l : levels) {
        // A level that didn't load has no figures to show, so its name and the reason take the
        // place of the row.
        if (!l.error.empty()) {
            std::cout << platform::format("{0,-22}\n", l.level) << "  FAIL " << l.error << "\n";
            continue;
        }
        std::cout << platform::format("{0,-22} {1,5} {2,5} {3,5} {4,9} {5,8} {6,7}\n", l.level,
                                      l.runs, l.won, l.lost, l.undecided.size(),
                                      l.longest >= 0 ? seconds(l.longest) : "-",
                                      l.longest >= 0 ? platform::toString(l.longestAim) : "-");
        // This line and the one for late runs are independent, so a level can show both under its
        // row.
        if (!l.undecided.empty())
            std::cout << "  FAIL " << l.undecided.size() << " runs neither won nor lost within "
                      << platform::toString(options.maxTime) << " s: aims "
                      << some(l.undecided, [](float a) { return platform::toString(a); }) << "\n";
        if (!l.late.empty())
            std::cout << "  FAIL " << l.late.size() << " runs decided later than "
                      << platform::toString(l.lifetime + options.margin)
                      << " s after the throw: aims " << some(l.late, [](const Late& late) {
                             return platform::toString(late.aim) + " (" + seconds(late.after) +
                                    " s)";
                         })
                      << "\n";
    }
}

}  // namespace

// Inspects the levels one by one, simulates all their throws as a single batch, and adds the
// results up per level. The exit code is 0 when all levels pass and 1 when at least one does not.
int sweep(const platform::AppOptions& appOptions, const Args& args) {
    std::string error;
    const auto parsed = parse(args, error);
    if (!parsed) return fail(error);
    // A copy that can be changed, since the list of levels may have to be filled in below.
    SweepOptions options = *parsed;

    const auto started = std::chrono::steady_clock::now();
    TrialRunner trials(appOptions, options.jobs);
    // Without names, the levels are the scenes from build index 2 on.
    if (options.levels.empty())
        for (int i = 2; i < trials.content()->sceneCount(); ++i)
            options.levels.push_back(trials.content()->sceneName(i));
    const std::vector<float> circle = aims(options.step);

    // Every level's runs go to the workers together, so that they share them out evenly.
    std::vector<LevelSweep> levels(options.levels.size());
    std::vector<replay::Replay> plans;
    // Runs parallel to plans and holds the index of the level a plan belongs to, which is how the
    // mixed results find their way back.
    std::vector<std::size_t> levelOf;
    for (std::size_t l = 0; l < options.levels.size(); ++l) {
        LevelSweep& level = levels[l];
        level.level = options.levels[l];
        // A level that doesn't load keeps its error and adds no plans, and the others are still
        // swept.
        const auto facts = inspectLevel(trials, level.level, level.error);
        if (!facts) continue;
        level.lifetime = facts->shieldLifetime;
        for (float aim : circle) {
            replay::Replay plan;
            plan.level = level.level;
            plan.seed = trials.options().seed;
            plan.maxTime = options.maxTime;
            plan.budget = options.budget;
            // No release time is set, so the shield is thrown at once.
            plan.throws.push_back({aim, std::nullopt});
            plans.push_back(std::move(plan));
            levelOf.push_back(l);
        }
    }
    // The results come in the order of the plans, so one index serves plans, results and levelOf.
    const std::vector<TrialResult> results = trials.run(plans);
    for (std::size_t i = 0; i < plans.size(); ++i)
        tally(levels[levelOf[i]], plans[i].throws[0].angle, results[i], options.margin);

    int runs = 0;
    // Stays below zero if no run on any level was decided, which is then printed as null or
    // "none".
    double longest = -1;
    std::string longestAt;
    std::vector<std::string> failed;
    for (const LevelSweep& l : levels) {
        runs += l.runs;
        // On a tie the earlier level keeps the place.
        if (l.longest > longest) {
            longest = l.longest;
            longestAt = l.level + " at " + platform::toString(l.longestAim) + "°";
        }
        if (!l.passes()) failed.push_back(l.level);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The report is printed before failures are judged, so a failing sweep still delivers its
    // figures.
    if (options.json) {
        Json perLevel = Json::array();
        for (const LevelSweep& l : levels) perLevel.push_back(l.toJson());
        std::cout << Json{{"levels", perLevel},
                          {"runs", runs},
                          {"longest", longest >= 0 ? Json(longest) : Json()},
                          {"failed", failed},
                          {"seconds", wall}}
                         .dump()
                  << "\n";
    } else {
        printText(levels, options);
        std::cout << runs << " runs on " << levels.size() << " levels, "
                  << levels.size() - failed.size()
                  << " levels with every run decided within the shield's lifetime + "
                  << platform::toString(options.margin) << " s; longest "
                  << (longest >= 0 ? seconds(longest) + " s (" + longestAt + ")" : "none") << "; "
                  << platform::format("{0:0.0}", wall) << " s\n";
    }
    if (failed.empty()) return 0;
    // The names go to the error stream, which leaves standard output as plain JSON when that was
    // asked for.
    std::string names;
    for (const auto& name : failed) names += (names.empty() ? "" : ", ") + name;
    std::cerr << "rebound-sim sweep: failed: " << names << "\n";
    return 1;
}

}  // namespace sim
