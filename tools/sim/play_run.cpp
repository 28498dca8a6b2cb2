#include "tools/sim/play_run.h"

#include <chrono>
#include <cmath>
#include <map>
#include <fstream>
#include <memory>

#include "game/objects/Bomb.h"
#include "game/objects/Enemy.h"
#include "game/objects/Glass.h"
#include "game/objects/MovingWall.h"
#include "game/play/GameManager.h"
#include "game/play/ScoreHandler.h"
#include "game/play/Shield.h"
#include "game/progress/LevelManager.h"
#include "game/shop/CoinManager.h"
#include "platform/app/headless_runner.h"
#include "platform/core/log.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "tools/sim/plan_inputs.h"
#include "tools/sim/throw_driver.h"

namespace sim {

namespace {

using platform::Vec3;
using Json = nlohmann::json;

// How long a run waits, with nothing in flight and nothing left to throw, before it calls the
// level undecided: long enough for a delayed completion or a fuse to play out. Once no fuse burns
// and nothing that strikes moves fast enough to strike, a shorter wait does: long enough for a
// wall's slide or a falling body to end.
constexpr float kQuietSeconds = 2.5f;
constexpr float kAtRestSeconds = 1.0f;
// Headings a degree apart or more count as a ricochet.
const float kTurned = std::cos(1.0f / 57.29578f);

// Writes one JSON line per fixed step: the time and every shield's position and velocity.
class StepTrace : public platform::WorldModule {
public:
    StepTrace(platform::World& world, const std::string& file) : world_(world), out_(file) {}
    // False once a line could not be written (a full disk, say).
    bool ok() { return static_cast<bool>(out_.flush()); }
    void reportContacts() override {
        Json shields = Json::array();
        for (Shield* shield : world_.findComponents<Shield>()) {
            const Vec3 p = shield->object().position();
            const Vec3 v = shield->_rigidBody ? shield->_rigidBody->velocity() : Vec3{};
            shields.push_back({{"position", {p.x, p.y, p.z}}, {"velocity", {v.x, v.y, v.z}}});
        }
        out_ << Json{{"t", world_.time().time}, {"shields", shields}}.dump() << "\n";
    }

private:
    platform::World& world_;
    std::ofstream out_;
};

// What the throws of a level changed in it: the enemies down (by their place in the level), the
// bombs gone, the glass broken and the walls moved. Two throws that change the same leave the
// level alike for the next.
class LevelChanges {
public:
    // A broken pane's and a spent bomb's parts are switched off, so the counts look at inactive
    // objects too.
    explicit LevelChanges(platform::World& world) : world_(world) {
        for (MovingWall* wall : world.findComponents<MovingWall>(true))
            wallsAt_.push_back(wall->object().position());
    }

    Json now() const {
        Json enemiesDown = Json::array();
        const auto enemies = world_.findComponents<Enemy>(true);
        for (std::size_t i = 0; i < enemies.size(); ++i)
            if (enemies[i]->_isDead) enemiesDown.push_back(i);
        int bombsGone = 0;
        for (const Bomb* bomb : world_.findComponents<Bomb>(true)) bombsGone += bomb->exploded();
        int glassBroken = 0;
        for (const Glass* glass : world_.findComponents<Glass>(true))
            glassBroken += glass->_isBroken;
        int wallsMoved = 0;
        const auto walls = world_.findComponents<MovingWall>(true);
        for (std::size_t i = 0; i < walls.size() && i < wallsAt_.size(); ++i)
            wallsMoved += platform::distance(walls[i]->object().position(), wallsAt_[i]) > 0.01f;
        return {{"enemies_down", enemiesDown},
                {"bombs_gone", bombsGone},
                {"glass_broken", glassBroken},
                {"walls_moved", wallsMoved}};
    }

private:
    platform::World& world_;
    std::vector<Vec3> wallsAt_;
};

// Plays the plan in the open level and the levels its throws go on into.
class PlayRun {
public:
    PlayRun(platform::World& world, const replay::Replay& plan)
        : world_(world),
          runner_(world, kFrame),
          inputs_(world, plan, runner_.script(), [this] { return runner_.elapsed(); }),
          plan_(plan) {}

    void run() {
        listenToOutcome();
        const auto started = std::chrono::steady_clock::now();
        while (world_.time().now() < plan_.maxTime) {
            inputs_.look();
            if (finished()) break;
            countBounces();
            inputs_.feed();
            runner_.step();
            if (won_) ++framesSinceWin_;
        }
        wallSeconds_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    Json report(const std::vector<std::string>& log) const {
        Json throws = Json::array();
        for (const auto& [asked, used, at] : inputs_.throws().made())
            throws.push_back({{"asked", asked},
                              {"used", used ? Json(*used) : Json()},
                              {"at", at ? Json(*at) : Json()}});
        Json notMade = Json::array();
        for (std::size_t i = inputs_.nextThrow(); i < plan_.throws.size(); ++i)
            notMade.push_back({{"asked", plan_.throws[i].angle}, {"why", whyNotMade()}});
        const double gameTime = world_.time().now();
        const auto* wallet = Quarn::CoinManager::Instance.get();
        return {{"level", world_.activeScene().name()},
                {"levels_played", played_},
                {"outcome", won_    ? "won"
                            : lost_ ? "lost"
                                    : "undecided"},
                {"throws_left", ScoreHandler::curNumberOfThrows},
                {"enemies_left", GameManager::current ? GameManager::current->EnemyCount() : 0},
                {"stars", stars_ ? Json(*stars_) : Json()},
                {"coins", wallet ? wallet->Coins() : 0},
                {"game_time", gameTime},
                {"decided_at", decidedAt_ ? Json(*decidedAt_) : Json()},
                {"sim_speed", wallSeconds_ > 0 ? gameTime / wallSeconds_ : 0.0},
                {"throws", throws},
                {"not_made", notMade},
                {"changes", changes_ ? changes_->now() : Json::object()},
                {"bounces", bounces_},
                {"log", log}};
    }

private:
    void listenToOutcome() {
        GameManager::levelCompletedEvent.add([this] { decided(won_); }, token_);
        GameManager::gameOverEvent.add([this] { decided(lost_); }, token_);
        levelStarted();
    }

    void decided(bool& outcome) {
        outcome = true;
        if (!decidedAt_) decidedAt_ = world_.time().now();
    }

    void levelStarted() {
        played_.push_back(world_.activeScene().name());
        enemiesBefore_ = GameManager::current ? GameManager::current->EnemyCount() : 0;
        changes_ = std::make_unique<LevelChanges>(world_);
    }

    // After a win the catalogue records the stars a frame later; with throws still to make, the
    // run goes on into the next level as the next-level button does.
    bool afterWin() {
        const bool recorded = framesSinceWin_ >= 2;
        if (!recorded) return false;
        if (!stars_ && LevelManager::currentLevel) stars_ = LevelManager::currentLevel->result;
        if (inputs_.nextThrow() >= plan_.throws.size() || !LevelManager::current) return true;
        if (!advancing_) {
            advancing_ = true;
            scoreBefore_ = ScoreHandler::current;
            LevelManager::ActivateNextLevel(world_);
            return false;
        }
        // The next level has loaded once it has a score handler of its own.
        if (ScoreHandler::current && ScoreHandler::current.get() != scoreBefore_.get()) {
            advancing_ = won_ = false;
            decidedAt_.reset();
            framesSinceWin_ = 0;
            stars_.reset();
            quietSince_ = world_.time().now();
            levelStarted();
        }
        return false;
    }

    // Why the throws still planned when the run ended were never made.
    const char* whyNotMade() const {
        if (lost_) return "the level was lost";
        if (won_) return "no level follows";
        if (ScoreHandler::curNumberOfThrows < 1) return "no throws were left";
        return "the run reached its --max-time";
    }

    // A flying shield whose heading turned since the last frame has ricocheted, unless it was
    // knocking an enemy down (that frame or the one before). Once the last enemy is down the
    // level is won, and ricochets no longer count.
    void countBounces() {
        const int enemies = GameManager::current ? GameManager::current->EnemyCount() : 0;
        const bool struck = enemies != enemiesBefore_ || struckBefore_;
        struckBefore_ = enemies != enemiesBefore_;
        enemiesBefore_ = enemies;
        std::map<const Shield*, Vec3> now;
        for (Shield* shield : inputs_.shields()) {
            if (shield->_curLifeTime <= 0 || !shield->_rigidBody) continue;
            const Vec3 v = shield->_rigidBody->velocity();
            if (platform::sqrLength(v) < 1) continue;
            const Vec3 heading = platform::normalize(v);
            const auto before = headings_.find(shield);
            if (!struck && enemies > 0 && before != headings_.end() &&
                platform::dot(before->second, heading) < kTurned)
                ++bounces_;
            now[shield] = heading;
        }
        headings_ = std::move(now);
    }

    bool finished() {
        if (lost_) return true;
        if (won_) return afterWin();
        const bool busy =
            inputs_.pending() || inputs_.shieldInFlight() ||
            (GameManager::current && GameManager::current->isInvoking("LevelCompleted"));
        if (busy) quietSince_ = world_.time().now();
        const float quiet = world_.time().now() - quietSince_;
        return quiet >= kQuietSeconds || (quiet >= kAtRestSeconds && !inputs_.strikersAtWork());
    }

    platform::World& world_;
    platform::HeadlessRunner runner_;
    PlanInputs inputs_;
    const replay::Replay& plan_;
    std::shared_ptr<int> token_ = std::make_shared<int>();
    std::vector<std::string> played_;
    std::unique_ptr<LevelChanges> changes_;
    std::map<const Shield*, Vec3> headings_;
    int bounces_ = 0, enemiesBefore_ = 0;
    bool struckBefore_ = false;
    bool won_ = false, lost_ = false, advancing_ = false;
    int framesSinceWin_ = 0;
    std::optional<double> decidedAt_;  // when the level played last was won or lost
    std::optional<int> stars_;
    platform::Ref<ScoreHandler> scoreBefore_;
    float quietSince_ = 0;
    double wallSeconds_ = 0;
};

}  // namespace

std::optional<Json> playPlan(platform::World& world, const replay::Replay& plan, std::string& error,
                             const std::string& traceFile) {
    platform::log::Capture capture;
    if (!world.scenes().loadSceneNow(0)) return error = "the start-up scene does not load", std::nullopt;
    // Without a level the start-up scene goes on to the level to resume, as a player's start
    // does; with one, the level opens as the level-select buttons open it.
    const std::string level = !plan.level.empty()          ? plan.level
                              : LevelManager::currentLevel ? LevelManager::currentLevel->levelName
                                                           : "";
    {
        platform::log::Capture opening;  // why the level's scene did not load, when it did not
        if (!openPlanLevel(world, level, plan, error)) {
            if (!opening.lines().empty()) error += ": " + opening.lines().back();
            return std::nullopt;
        }
    }
    StepTrace* trace = nullptr;
    if (!traceFile.empty()) {
        trace = &world.addModule(std::make_unique<StepTrace>(world, traceFile));
        if (!trace->ok()) return error = "cannot write the trace to " + traceFile, std::nullopt;
    }
    PlayRun run(world, plan);
    run.run();
    if (trace && !trace->ok()) return error = "cannot write the trace to " + traceFile, std::nullopt;
    return run.report(capture.lines());
}

}  // namespace sim
