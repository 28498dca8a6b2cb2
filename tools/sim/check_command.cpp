#include <algorithm>
#include <chrono>
#include <iostream>
#include <sstream>

#include "game/progress/LevelManager.h"
#include "platform/core/format.h"
#include "platform/scene/content.h"
#include "tools/sim/cli.h"
#include "tools/sim/difficulty_curve.h"
#include "tools/sim/solver.h"

namespace sim {

namespace {

using Json = nlohmann::json;

struct CheckOptions {
    std::vector<std::string> levels;
    bool json = false, markdown = false, writeSolutions = false;
    int jobs = defaultJobs();
};

struct Row {
    Solution solution;
    std::vector<std::string> problems;
};

std::filesystem::path solutionFile(const platform::Content& content, const std::string& level) {
    return content.root() / "solutions" / (level + ".json");
}

// The budget a level may have: at least one ordinary throw, no negative counts or awards.
std::optional<std::string> budgetProblem(const LevelFacts& level) {
    if (level.throws < 1) return "its budget grants no ordinary throw";
    if (level.extraThrows < 0) return "its extra throws are negative";
    if (level.award < 0) return "its award per star is negative";
    return std::nullopt;
}

// The area of the build list's first level, from which the curve counts; 0 when it has none.
int firstAreaOf(const platform::Content& content) {
    constexpr int kFirst = LevelManager::kFirstLevelIndex;
    if (content.sceneCount() <= kFirst) return 0;
    const auto place = levelPlace(content.sceneName(kFirst));
    return place ? place->area : 0;
}

CurvePoint curvePoint(const Solution& s) {
    return {s.level.name, s.oneThrowWinShare, s.needsRicochet};
}

Row checkLevel(TrialRunner& trials, const std::string& name, const CheckOptions& options) {
    Row row;
    row.solution.level.name = name;
    std::string error;
    const auto facts = inspectLevel(trials, name, error);
    if (!facts) return row.problems.push_back(error), row;
    for (const auto& warning : facts->warnings)
        row.problems.push_back("it warns while loading: " + warning);
    if (facts->enemies < 1) row.problems.push_back("it has no enemy");
    if (const auto why = budgetProblem(*facts)) row.problems.push_back(*why);

    row.solution = solveLevel(trials, *facts, {});
    const Solution& s = row.solution;
    if (!s.won())
        row.problems.push_back("no win within its budget of " + std::to_string(facts->budget()) +
                               " throws");
    else if (!s.threeStars())
        row.problems.push_back("no 3-star plan: the fewest throws are " + std::to_string(s.fewest) +
                               " of a budget of " + std::to_string(facts->budget()));
    if (const auto off = levelCurveProblem(curvePoint(s), firstAreaOf(*trials.content())))
        row.problems.push_back(*off);

    const auto file = solutionFile(*trials.content(), name);
    if (options.writeSolutions && s.won()) {
        std::error_code failed;
        std::filesystem::create_directories(file.parent_path(), failed);
        if (failed)
            row.problems.push_back("cannot make " + file.parent_path().string() + ": " +
                                   failed.message());
        else if (!replay::write(file, *s.plan, error))
            row.problems.push_back(error);
        return row;
    }
    std::error_code unseen;
    if (!std::filesystem::exists(file, unseen) && !unseen) {
        row.problems.push_back("no recorded plan in " + file.string());
        return row;
    }
    const auto recorded = replay::read(file, error);
    if (!recorded) return row.problems.push_back(error), row;
    if (recorded->level != name) row.problems.push_back(file.string() + " is a plan for " + recorded->level);
    const TrialResult replayed = trials.runHere(*recorded);
    if (replayed.outcome != "won")
        row.problems.push_back("its recorded plan no longer wins (" + replayed.outcome + ")");
    return row;
}

std::string share(double value) {
    return platform::format("{0:0.000}", value);
}

void printText(const std::vector<Row>& rows, const std::vector<std::string>& setProblems) {
    std::cout << platform::format("{0,-22} {1,7} {2,7} {3,6} {4,7} {5,10} {6,9} {7,8}\n", "level",
                                  "enemies", "budget", "fewest", "3-star", "one-throw", "ricochet",
                                  "seconds");
    for (const Row& r : rows) {
        const Solution& s = r.solution;
        std::cout << platform::format(
            "{0,-22} {1,7} {2,7} {3,6} {4,7} {5,10} {6,9} {7,8}\n", s.level.name, s.level.enemies,
            std::to_string(s.level.throws) + "+" + std::to_string(s.level.extraThrows),
            s.won() ? std::to_string(s.fewest) : "none", s.threeStars() ? "yes" : "no",
            share(s.oneThrowWinShare), s.needsRicochet ? "yes" : "no",
            platform::format("{0:0.0}", s.seconds));
        for (const auto& problem : r.problems) std::cout << "  FAIL " << problem << "\n";
    }
    for (const auto& problem : setProblems) std::cout << "FAIL all levels: " << problem << "\n";
}

// The whole of docs/levels.md.
void printMarkdown(const std::vector<Row>& rows) {
    std::cout << "# Levels\n\n"
                 "Made by `rebound-sim check --markdown > docs/levels.md`; do not edit it by hand.\n"
                 "For each level of the build list: its enemies, its throw budget (ordinary + "
                 "extra), the fewest throws that win it, whether a 3-star plan exists (the budget "
                 "leaves 3 throws over), the share of the circle of one-throw aims that wins (1° "
                 "apart), whether the fewest-throw wins all need a ricochet, and the plan that "
                 "`content/solutions/` keeps (aims in degrees, 0 along +z, 90 along +x).\n\n"
                 "`check` holds the levels to the difficulty curve (one table, in "
                 "`tools/sim/difficulty_curve.h`): each is won within its budget, which leaves "
                 "3 throws over its fewest (a 3-star plan); at most 25% of the one-throw aims win "
                 "each of the first 3 levels of the first area (the area of the build list's "
                 "first level), at most 10% the rest of the first area and at most 5% any level "
                 "of a later area, whose median is at most 2%; and at least half of all levels "
                 "need a ricochet. The last two rules hold when the whole build list is "
                 "checked.\n\n"
                 "After a change to the levels or to how the game plays them, write the plans and "
                 "this table again:\n\n"
                 "    ./build/release/tools/rebound-sim check --write-solutions\n"
                 "    ./build/release/tools/rebound-sim check --markdown > docs/levels.md\n\n";
    std::cout << "| Level | Enemies | Budget | Fewest throws | 3-star plan | One-throw win share | "
                 "Needs a ricochet | Plan |\n"
                 "|---|---:|---:|---:|:---:|---:|:---:|---|\n";
    for (const Row& r : rows) {
        const Solution& s = r.solution;
        std::ostringstream plan;
        if (s.plan)
            for (const auto& t : s.plan->throws)
                plan << (plan.tellp() > 0 ? ", " : "") << platform::toString(t.angle) << "°"
                     << (t.at ? " at " + platform::toString(*t.at) + " s" : "");
        std::cout << "| " << s.level.name << " | " << s.level.enemies << " | " << s.level.throws
                  << " + " << s.level.extraThrows << " | "
                  << (s.won() ? std::to_string(s.fewest) : "none") << " | "
                  << (s.threeStars() ? "yes" : "no") << " | " << share(s.oneThrowWinShare) << " | "
                  << (s.needsRicochet ? "yes" : "no") << " | " << plan.str() << " |\n";
    }
    const auto ricochets = std::count_if(rows.begin(), rows.end(),
                                         [](const Row& r) { return r.solution.needsRicochet; });
    std::cout << "\n" << ricochets << " of " << rows.size() << " levels need a ricochet.\n";
}

}  // namespace

int check(const platform::AppOptions& appOptions, const Args& args) {
    CheckOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            options.json = true;
        } else if (args[i] == "--markdown") {
            options.markdown = true;
        } else if (args[i] == "--write-solutions") {
            options.writeSolutions = true;
        } else if (args[i] == "--jobs") {
            const auto n = i + 1 < args.size() ? parseJobs(args[++i]) : std::nullopt;
            if (!n) return fail("--jobs needs a count of 1 or more");
            options.jobs = *n;
        } else if (!args[i].starts_with("--")) {
            options.levels.emplace_back(args[i]);
        } else {
            return fail("unknown option: " + std::string(args[i]));
        }
    }
    if (options.json && options.markdown) return fail("--json and --markdown exclude each other");

    const auto started = std::chrono::steady_clock::now();
    TrialRunner trials(appOptions, options.jobs);
    // The whole set's rules hold for the whole build list, not for levels picked from it.
    const bool wholeSet = options.levels.empty();
    if (wholeSet)
        for (int i = LevelManager::kFirstLevelIndex; i < trials.content()->sceneCount(); ++i)
            options.levels.push_back(trials.content()->sceneName(i));
    std::vector<Row> rows;
    std::vector<std::string> failed;
    for (const auto& level : options.levels) {
        rows.push_back(checkLevel(trials, level, options));
        if (!rows.back().problems.empty()) failed.push_back(level);
    }
    std::vector<std::string> setProblems;
    if (wholeSet) {
        std::vector<CurvePoint> points;
        for (const Row& r : rows) points.push_back(curvePoint(r.solution));
        setProblems = setCurveProblems(points, firstAreaOf(*trials.content()));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (options.json) {
        Json levels = Json::array();
        for (const Row& r : rows) {
            Json level = r.solution.toJson();
            level["problems"] = r.problems;
            levels.push_back(std::move(level));
        }
        std::cout << Json{{"levels", levels}, {"failed", failed}, {"set_problems", setProblems},
                          {"seconds", seconds}}
                         .dump()
                  << "\n";
    } else if (options.markdown) {
        printMarkdown(rows);
    } else {
        printText(rows, setProblems);
        std::cout << rows.size() - failed.size() << " of " << rows.size() << " levels pass in "
                  << platform::format("{0:0.0}", seconds) << " s\n";
    }
    if (failed.empty() && setProblems.empty()) return 0;
    std::string names;
    for (const auto& name : failed) names += (names.empty() ? "" : ", ") + name;
    if (!failed.empty()) std::cerr << "rebound-sim check: failed: " << names << "\n";
    for (const auto& problem : setProblems)
        std::cerr << "rebound-sim check: the levels fail together: " << problem << "\n";
    return 1;
}

}  // namespace sim
