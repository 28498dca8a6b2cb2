#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/play/GameManager.h"
#include "game/play/ScoreHandler.h"
#include "game/play/Shield.h"
#include "game/progress/LevelManager.h"
#include "game/shop/CoinManager.h"
#include "platform/app/headless_runner.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "tools/sim/cli.h"
#include "tools/sim/throw_driver.h"

namespace sim {

namespace {

using platform::Vec3;
using Json = nlohmann::json;

// How long a run waits, with nothing in flight and nothing left to throw, before it calls the
// level undecided: long enough for a delayed completion or a fuse to play out.
constexpr float kQuietSeconds = 2.5f;

struct PlannedThrow {
    float angle;
    std::optional<float> at;
};

struct PlayOptions {
    std::string level;
    std::vector<PlannedThrow> throws;
    float maxTime = 30;
    std::optional<int> budget;  // throws the first level grants, in place of its own
    std::string traceFile;
    bool json = false;
};

std::optional<PlayOptions> parse(const Args& args, std::string& error) {
    PlayOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (args[i] == "--json") {
            o.json = true;
        } else if (args[i] == "--throw") {
            const auto text = value();
            if (!text) return error = "--throw needs ANGLE[@T]", std::nullopt;
            const auto at = text->find('@');
            const auto angle = parseFinite(text->substr(0, at), -kMaxAngle, kMaxAngle);
            std::optional<double> time;
            if (at != std::string_view::npos)
                time = parseFinite(text->substr(at + 1), 0, kMaxSeconds);
            if (!angle || (at != std::string_view::npos && !time))
                return error = "bad throw: " + std::string(*text) +
                               " (ANGLE is degrees from -360 to 360, T seconds from 0 to 86400)",
                       std::nullopt;
            o.throws.push_back(
                {static_cast<float>(*angle),
                 time ? std::optional<float>(static_cast<float>(*time)) : std::nullopt});
        } else if (args[i] == "--max-time") {
            const auto text = value();
            const auto seconds = text ? parseFinite(*text, 0, kMaxSeconds) : std::nullopt;
            if (!seconds || *seconds <= 0)
                return error = "--max-time needs seconds, more than 0 and at most 86400",
                       std::nullopt;
            o.maxTime = static_cast<float>(*seconds);
        } else if (args[i] == "--budget") {
            const auto text = value();
            const auto throws = text ? parseNumber<int>(*text) : std::nullopt;
            if (!throws || *throws < 1 || *throws > ScoreHandler::kMaxThrows)
                return error = "--budget needs a number of throws from 1 to " +
                               std::to_string(ScoreHandler::kMaxThrows),
                       std::nullopt;
            o.budget = *throws;
        } else if (args[i] == "--trace") {
            const auto text = value();
            if (!text) return error = "--trace needs a file", std::nullopt;
            o.traceFile = *text;
        } else if (o.level.empty() && !args[i].starts_with("--")) {
            o.level = args[i];
        } else {
            return error = "unknown option: " + std::string(args[i]), std::nullopt;
        }
    }
    return o;
}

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

// Plays one level through the real input path: each throw is a press, a drag and a release at
// a screen point whose camera ray makes the aim point the asked way.
class PlayRun {
public:
    PlayRun(platform::World& world, const PlayOptions& options)
        : world_(world), runner_(world, kFrame), throws_(world, runner_), options_(options) {}

    void run() {
        listenToOutcome();
        const auto started = std::chrono::steady_clock::now();
        while (world_.time().now() < options_.maxTime && !finished()) {
            planNextThrow();
            runner_.step();
            if (won_) ++framesSinceWin_;
        }
        wallSeconds_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    Json report(const std::vector<std::string>& log) const {
        Json throws = Json::array();
        for (const auto& [asked, used] : throws_.made())
            throws.push_back({{"asked", asked}, {"used", used ? Json(*used) : Json()}});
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
                {"sim_speed", wallSeconds_ > 0 ? gameTime / wallSeconds_ : 0.0},
                {"throws", throws},
                {"log", log}};
    }

private:
    void listenToOutcome() {
        if (GameManager::levelCompletedEvent)
            GameManager::levelCompletedEvent->add([this] { won_ = true; }, token_);
        if (GameManager::gameOverEvent)
            GameManager::gameOverEvent->add([this] { lost_ = true; }, token_);
        played_.push_back(world_.activeScene().name());
    }

    // After a win the catalogue records the stars a frame later; with throws still to make, the
    // run goes on into the next level as the next-level button does.
    bool afterWin() {
        const bool recorded = framesSinceWin_ >= 2;
        if (!recorded) return false;
        if (!stars_ && LevelManager::currentLevel) stars_ = LevelManager::currentLevel->result;
        if (next_ >= options_.throws.size() || !LevelManager::current) return true;
        if (!advancing_) {
            advancing_ = true;
            scoreBefore_ = ScoreHandler::current;
            LevelManager::ActivateNextLevel();
            return false;
        }
        // The next level has loaded once it has a score handler of its own.
        if (ScoreHandler::current && ScoreHandler::current.get() != scoreBefore_.get()) {
            advancing_ = won_ = false;
            framesSinceWin_ = 0;
            stars_.reset();
            quietSince_ = world_.time().now();
            played_.push_back(world_.activeScene().name());
        }
        return false;
    }

    bool shieldInFlight() {
        for (Shield* shield : world_.findComponents<Shield>())
            if (shield->_curLifeTime > 0) return true;
        return false;
    }

    bool finished() {
        if (lost_) return true;
        if (won_) return afterWin();
        const bool busy =
            throws_.awaitingThrow() || throws_.pressing() || shieldInFlight() ||
            (GameManager::current && GameManager::current->isInvoking("LevelCompleted")) ||
            (next_ < options_.throws.size() && ScoreHandler::curNumberOfThrows > 0);
        if (busy) quietSince_ = world_.time().now();
        return world_.time().now() - quietSince_ >= kQuietSeconds;
    }

    void planNextThrow() {
        throws_.beforeFrame();
        if (next_ >= options_.throws.size()) return;
        const PlannedThrow& plan = options_.throws[next_];
        const bool due = plan.at ? world_.time().now() >= *plan.at : !shieldInFlight();
        if (due && throws_.tryThrow(plan.angle)) ++next_;
    }

    platform::World& world_;
    platform::HeadlessRunner runner_;
    ThrowDriver throws_;
    const PlayOptions& options_;
    std::shared_ptr<int> token_ = std::make_shared<int>();
    std::size_t next_ = 0;
    std::vector<std::string> played_;
    bool won_ = false, lost_ = false, advancing_ = false;
    int framesSinceWin_ = 0;
    std::optional<int> stars_;
    platform::Ref<ScoreHandler> scoreBefore_;
    float quietSince_ = 0;
    double wallSeconds_ = 0;
};

}  // namespace

int play(const platform::AppOptions& appOptions, const Args& args) {
    std::string error;
    const auto options = parse(args, error);
    if (!options) return fail(error);

    platform::log::Capture capture;
    auto world = platform::createWorld(appOptions);
    if (!world->scenes().loadSceneNow(0)) return fail("the start-up scene does not load");
    // Without a LEVEL the start-up scene goes on to the level to resume, as a player's start
    // does; with one, the level opens as the level-select buttons open it.
    const std::string levelName =
        options->level.empty()
            ? (LevelManager::currentLevel ? LevelManager::currentLevel->levelName : "")
            : options->level;
    const int level = world->content().buildIndexOf(levelName);
    if (level < 0) return fail("no level \"" + levelName + "\" in the build list");
    LevelManager::SelectLevel(levelName);
    if (!world->scenes().loadSceneNow(level))
        return fail("level \"" + levelName +
                    "\" does not load: " + (capture.lines().empty() ? "" : capture.lines().back()));
    if (options->budget) ScoreHandler::curNumberOfThrows = *options->budget;
    StepTrace* trace = nullptr;
    if (!options->traceFile.empty()) {
        trace = &world->addModule(std::make_unique<StepTrace>(*world, options->traceFile));
        if (!trace->ok()) return fail("cannot write " + options->traceFile);
    }

    PlayRun run(*world, *options);
    run.run();
    if (trace && !trace->ok()) return failOutput("cannot write the trace to " + options->traceFile);
    const Json report = run.report(capture.lines());
    if (options->json) {
        std::cout << report.dump() << "\n";
        return 0;
    }
    std::cout << "level " << report["level"].get<std::string>() << "\n"
              << "outcome " << report["outcome"].get<std::string>() << "\n"
              << "throws_left " << report["throws_left"] << "\n"
              << "enemies_left " << report["enemies_left"] << "\n"
              << "game_time " << platform::toString(report["game_time"].get<float>()) << "\n"
              << "stars " << (report["stars"].is_null() ? "none" : report["stars"].dump()) << "\n"
              << "coins " << report["coins"] << "\n"
              << "sim_speed " << static_cast<int>(report["sim_speed"].get<double>()) << "x\n";
    for (const auto& t : report["throws"])
        std::cout << "throw asked " << platform::toString(t["asked"].get<float>()) << " used "
                  << (t["used"].is_null() ? "none" : platform::toString(t["used"].get<float>()))
                  << "\n";
    std::cout << "log\n";
    for (const auto& line : report["log"]) std::cout << "  " << line.get<std::string>() << "\n";
    return 0;
}

}  // namespace sim
