/*
 * Searches for the fewest throws that win a level by simulating many plans through a TrialRunner.
 * inspectLevel opens the level once to read its budget, its enemies and whether any of them move;
 * solveLevel then goes through depths one throw at a time, extending the plans that left the level
 * changed but undecided. A set of level changes already seen keeps equivalent positions from being
 * searched twice. pickWinner chooses among the wins of a group and depends on the plans being in
 * order of aim.
 */
#include "tools/sim/solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "game/GameState.h"
#include "game/objects/Enemy.h"
#include "game/play/GameManager.h"
#include "game/play/ScoreHandler.h"
#include "game/play/Shield.h"
#include "game/progress/LevelManager.h"
#include "game/progress/OpenLevel.h"
#include "platform/core/log.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace sim {

namespace {

using Json = nlohmann::json;

// Release times tried where something moves by itself, besides throwing at once.
constexpr float kReleaseTimes[] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f};
// How many differently changed levels each further throw is searched from, and how many of them
// at a time: the search stops after the first group that gives a win.
constexpr std::size_t kMaxPrefixes = 24;
constexpr std::size_t kPrefixesAtATime = 4;

// How far a throw took the level toward a win, as its changes read: enemies down first, then
// bombs spent, panes broken and walls moved.
int progressOf(const std::string& changes) {
    // Exceptions are turned off, so unreadable text becomes a value that is not an object and
    // scores 0.
    const Json c = Json::parse(changes, nullptr, false);
    if (!c.is_object()) return 0;
    const auto count = [&](const char* key) { return c.value(key, 0); };
    const int down = c.contains("enemies_down") ? static_cast<int>(c["enemies_down"].size()) : 0;
    // Two enemies down and three panes broken give 203. The factor lets one more enemy outweigh up
    // to 99 of the other changes.
    return down * 100 + count("bombs_gone") + count("glass_broken") + count("walls_moved");
}

// Pairs a plan with its own result, so that the two stay together when groups are cut out of the
// full list.
struct Candidate {
    replay::Replay plan;
    TrialResult result;
};

// The winner to keep: most stars, then the one in the middle of the longest run of winning aims
// next to each other (with the same throws before), so that small changes to bounces keep it.
const Candidate* pickWinner(const std::vector<Candidate>& all) {
    // Points into the caller's vector, so the winner must be copied before that vector goes away.
    // It stays null when nothing won.
    const Candidate* best = nullptr;
    std::size_t bestRun = 0;
    int bestStars = -1;
    for (std::size_t i = 0; i < all.size();) {
        if (all[i].result.outcome != "won") {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // Compares everything except the angle of the last throw, which is what varies within a
        // run. Both plans need at least one throw, since back() is read without a check.
        const auto samePrefix = [&](const Candidate& a, const Candidate& b) {
            const auto& x = a.plan.throws;
            const auto& y = b.plan.throws;
            if (x.size() != y.size() || x.back().at != y.back().at) return false;
            for (std::size_t t = 0; t + 1 < x.size(); ++t)
                if (x[t].angle != y[t].angle || x[t].at != y[t].at) return false;
            return true;
        };
        while (end < all.size() && all[end].result.outcome == "won" &&
               samePrefix(all[i], all[end]))
            ++end;
        // With wins at positions 10 to 14, end is 15 and the middle is 12. With an even number, 10
        // to 13, it is 11, the lower of the two in the middle.
        const Candidate& middle = all[(i + end - 1) / 2];
        const int stars = middle.result.stars;
        // The stars are those of the middle aim, not the best in its run. Equal stars and equal
        // length keep the earlier run, and starting from -1 lets a win with no stars count.
        if (stars > bestStars || (stars == bestStars && end - i > bestRun)) {
            best = &middle;
            bestRun = end - i;
            bestStars = stars;
        }
        // The whole run has been dealt with, so the scan goes on behind it and doesn't look at
        // shorter pieces of it.
        i = end;
    }
    return best;
}

}  // namespace

// A step of 1 gives 360 aims from -180 to 179; 180 is left out because it is the same direction as
// -180. The step must be above zero.
std::vector<float> aims(float step) {
    std::vector<float> out;
    // A step that doesn't divide the circle is rounded to a whole count: 7 gives 51 aims, the last
    // at 170, which leaves a gap of 10 degrees before the start.
    const int count = static_cast<int>(std::lround(360 / step));
    for (int k = 0; k < count; ++k)
        out.push_back(std::round((-180 + k * step) * 1000) / 1000);
    return out;
}

// A search without a win writes null for both the number of throws and the plan, so a reader
// needn't know that 0 means none.
Json Solution::toJson() const {
    return {{"level", level.name},
            {"enemies", level.enemies},
            {"budget", {{"throws", level.throws}, {"extra_throws", level.extraThrows}}},
            {"fewest_throws", fewest > 0 ? Json(fewest) : Json()},
            {"plan", plan ? replay::toJson(*plan) : Json()},
            {"stars", stars},
            {"three_star_plan", threeStars()},
            {"one_throw_win_share", oneThrowWinShare},
            {"needs_ricochet", needsRicochet},
            {"throws_simulated", throwsSimulated},
            {"throws_per_second", throwsPerSecond()},
            {"seconds", seconds}};
}

std::optional<LevelFacts> inspectLevel(TrialRunner& trials, const std::string& level,
                                       std::string& error) {
    const int index = trials.content()->buildIndexOf(level);
    // Refuses an unknown name and also the scenes that come before the first level.
    if (index < LevelManager::kFirstLevelIndex)
        return error = "no level \"" + level + "\" in the build list", std::nullopt;
    platform::AppOptions options = trials.options();
    // The process id gives each running process its own directory, and clearing it first means
    // that no saved data from an earlier run affects what is read.
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("rebound-inspect-" + std::to_string(::getpid()));
    std::filesystem::remove_all(*options.dataDir);
    resetGameState();
    auto world = platform::createWorld(options, trials.content());
    LevelFacts facts;
    facts.name = level;
    // Loaded before the capture begins, so messages from the start-up scene don't count as
    // warnings of the level.
    bool loaded = world->scenes().loadSceneNow(0);
    {
        platform::log::Capture capture;
        // The level is not opened when the start-up scene has failed.
        loaded = loaded && openLevel(*world, level);
        for (const auto& entry : capture.entries())
            if (entry.level != platform::log::Level::Info) facts.warnings.push_back(entry.text);
    }
    if (loaded) {
        facts.enemies = GameManager::current ? GameManager::current->EnemyCount() : 0;
        // Without a score handler the throws stay at 0, which makes the budget 0 and leaves
        // solveLevel no depth to search.
        if (const ScoreHandler* score = ScoreHandler::current.get()) {
            facts.throws = score->_numberOfThrows;
            facts.extraThrows = score->_extraThrows;
            facts.award = score->_awardForThrows;
        }
        // One movable enemy is enough to make the time of release matter.
        for (const Enemy* enemy : world->findComponents<Enemy>())
            facts.moves = facts.moves || enemy->_movableEnemy;
        if (const auto shields = world->findComponents<Shield>(); !shields.empty())
            facts.shieldLifetime = shields.front()->_lifeTime;
    }
    // The world goes before its data directory, so that it is not left running on files that have
    // been removed.
    world.reset();
    std::filesystem::remove_all(*options.dataDir);
    if (!loaded) {
        // The last warning is the one nearest the failure, so it is given as the reason.
        error = "level \"" + level + "\" does not load" +
                (facts.warnings.empty() ? "" : ": " + facts.warnings.back());
        return std::nullopt;
    }
    return facts;
}

// Works in depths: all plans of one throw, then of two, and so on. The first depth with a win ends
// the search. Within a depth the prefixes are tried in small groups, so an early win spares the
// remaining ones.
Solution solveLevel(TrialRunner& trials, const LevelFacts& level, const SolveOptions& options) {
    const auto started = std::chrono::steady_clock::now();
    Solution solution;
    solution.level = level;
    // The option can lower the limit but not raise it: 10 asked for with a budget of 5 gives 5.
    const int maxThrows =
        options.maxThrows > 0 ? std::min(options.maxThrows, level.budget()) : level.budget();

    replay::Replay base;
    base.level = level.name;
    base.seed = trials.options().seed;

    // The first throw: every aim at once, and where something moves, at later release times too.
    std::vector<std::optional<float>> times{std::nullopt};
    // The empty entry, throwing at once, stays in front of the six times. At one degree this makes
    // 7 × 360 = 2520 plans for the first throw.
    if (level.moves) times.insert(times.end(), std::begin(kReleaseTimes), std::end(kReleaseTimes));
    const std::vector<float> sweep = aims(1);
    const std::vector<float> searched = options.step == 1 ? sweep : aims(options.step);

    std::vector<replay::Replay> prefixes{base};
    // What the level is like before any throw, and after every throw kept to go on from.
    std::set<std::string> explored{trials.runHere(base).changes};
    // Also ends when no plan is left that is worth extending, even if the budget would allow more
    // throws.
    for (int depth = 1; depth <= maxThrows && !prefixes.empty(); ++depth) {
        std::vector<Candidate> all;
        bool won = false;
        for (std::size_t first = 0; first < prefixes.size() && !won; first += kPrefixesAtATime) {
            const std::size_t last = std::min(prefixes.size(), first + kPrefixesAtATime);
            std::vector<replay::Replay> plans;
            if (depth == 1 && options.step != 1)
                for (float a : sweep) {  // the share of the circle is always read from 1° apart
                    replay::Replay plan = base;
                    plan.throws.push_back({a, std::nullopt});
                    plans.push_back(std::move(plan));
                }
            // How many plans at the front serve the share alone: 360 with a step other than 1,
            // otherwise 0, as the search then covers those aims itself.
            const std::size_t shareCount = depth == 1 && options.step != 1 ? plans.size() : 0;
            // The aim has to be the innermost loop. pickWinner finds runs of neighbouring aims by
            // their position in the list, and the share relies on the first block being the throws
            // made at once.
            for (std::size_t p = first; p < last; ++p)
                for (const auto& at :
                     depth == 1 ? times : std::vector<std::optional<float>>{std::nullopt})
                    for (float a : searched) {
                        replay::Replay plan = prefixes[p];
                        plan.throws.push_back({a, at});
                        plans.push_back(std::move(plan));
                    }
            const std::vector<TrialResult> results = trials.run(plans);
            const std::size_t before = all.size();
            for (std::size_t i = 0; i < plans.size(); ++i) {
                // Counts the throws made in each run, including those of the prefix, because a
                // longer plan plays them again.
                solution.throwsSimulated += results[i].made;
                // Results match plans by index. The plans for the share are not candidates, so a
                // win at one of those aims is counted in the share but not offered as the
                // solution.
                if (i >= shareCount) all.push_back({plans[i], results[i]});
            }
            // The first depth has a single prefix and so a single group, which means the share is
            // set once. Its first 360 results are the one degree sweep thrown at once, whatever
            // the step.
            if (depth == 1) {
                int wins = 0;
                for (std::size_t i = 0; i < sweep.size(); ++i) wins += results[i].outcome == "won";
                solution.oneThrowWinShare = static_cast<double>(wins) / sweep.size();
            }
            // Holds this group alone, and the winner points into it, so the plan is copied out
            // before the block ends.
            const std::vector<Candidate> group(all.begin() + before, all.end());
            if (const Candidate* winner = pickWinner(group)) {
                solution.fewest = depth;
                solution.plan = winner->plan;
                solution.plan->outcome = "won";
                solution.plan->gameTime = winner->result.gameTime;
                solution.stars = winner->result.stars;
                // Assumed until a win in this group turns up that made no bounce.
                solution.needsRicochet = true;
                for (const auto& c : group)
                    if (c.result.outcome == "won" && c.result.bounces == 0)
                        solution.needsRicochet = false;
                won = true;
            }
        }
        if (won) break;
        // Only a throw that changed something is worth a next throw; of throws that changed the
        // same, one is enough. The ones that took the level furthest are searched first.
        prefixes.clear();
        // These pointers stay good because all is not changed again at this depth, and the new
        // prefixes are copies.
        std::vector<const Candidate*> fresh;
        for (const auto& c : all) {
            // Drops runs that are already decided and runs that didn't get to make all their
            // throws, as neither can be continued by one more.
            if (c.result.outcome != "undecided" || c.result.made != depth) continue;
            // The set spans all depths and starts with the untouched level, so a throw that
            // changed nothing is dropped, and so is a longer way to a position already reached.
            if (!explored.insert(c.result.changes).second) continue;
            fresh.push_back(&c);
        }
        // The stable sort keeps the order of the sweep among equals, which keeps the choice of
        // prefixes the same from run to run.
        std::stable_sort(fresh.begin(), fresh.end(), [](const Candidate* a, const Candidate* b) {
            return progressOf(a->result.changes) > progressOf(b->result.changes);
        });
        for (const Candidate* c : fresh) {
            if (prefixes.size() >= kMaxPrefixes) break;
            prefixes.push_back(c->plan);
        }
    }
    solution.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return solution;
}

}  // namespace sim
