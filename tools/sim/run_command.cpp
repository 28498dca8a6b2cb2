/*
 * Reads a script with one action per line, checks the whole of it, and then plays the actions one
 * after another in a headless world that begins at scene 0. Key, focus and click actions become
 * input events in the runner's script, followed by frames that let the game take them; throws go
 * through the throw driver, which is told about a frame before it is played. The ui and state
 * actions play no frame and print one line of JSON on standard output. The first action that can't
 * be carried out ends the run, with its script line number on the error stream.
 */
#include <cmath>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "game/GameState.h"
#include "game/objects/AudioManager.h"
#include "game/play/GameManager.h"
#include "game/play/PauseMenu.h"
#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"
#include "game/play/Shield.h"
#include "game/shop/CoinManager.h"
#include "platform/app/headless_runner.h"
#include "platform/audio/audio_system.h"
#include "platform/input/key.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"
#include "platform/ui/ui.h"
#include "tools/sim/cli.h"
#include "tools/sim/throw_driver.h"

namespace sim {

namespace {

using Json = nlohmann::json;

// Scripts are written by hand or by tools; anything bigger is not one.
constexpr std::size_t kMaxScriptBytes = 16 << 20;

// How long an action may wait for the game to let it happen, in frames of play.
constexpr int kPatienceFrames = 20 * 60;

// One parsed script line. Which value field counts depends on kind: number holds the angle of a
// throw or the seconds of a wait, path holds the element of a click or the word of a focus action,
// and key belongs to key actions. Ui and State use none of them.
struct Command {
    enum class Kind { Throw, Wait, Click, Key, Focus, Ui, State };
    Kind kind = Kind::Ui;
    // Kept so that an action that parses but fails during play can still be reported by its place
    // in the script.
    int line = 0;
    double number = 0;
    std::string path;
    platform::Key key = platform::Key::Unknown;
};

// The result is all or nothing: the first bad line fills error and discards the commands before
// it. A script with nothing but blank lines and comments gives an empty list, which is not an
// error.
std::optional<std::vector<Command>> parseScript(std::istream& in, std::string& error) {
    std::vector<Command> commands;
    std::string text;
    // Blank and comment lines are counted too, because continue still runs the increment, so the
    // numbers match those in a text editor.
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text);
        std::string verb;
        // The test looks at the first word, so a comment may be indented. A # later in the line is
        // not a comment and stays part of the argument.
        if (!(words >> verb) || verb.starts_with("#")) continue;
        std::string rest;
        // Takes the whole remainder instead of one word, so paths and key names may contain
        // spaces. Trailing spaces are kept. With nothing after the verb, rest stays empty and the
        // checks below decide what that means.
        std::getline(words >> std::ws, rest);
        const auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(line) + ": " + why;
            return std::nullopt;
        };
        Command c;
        c.line = line;
        if (verb == "throw" || verb == "wait") {
            // An angle and a length of time are parsed alike and differ in their permitted range,
            // which also supplies the wording of the error.
            const replay::Limit& limit = verb == "throw" ? replay::kAngle : replay::kGameTime;
            const auto n = parseWithin(rest, limit);
            if (!n) return bad(verb + " needs " + limit.describe());
            c.kind = verb == "throw" ? Command::Kind::Throw : Command::Kind::Wait;
            c.number = *n;
        } else if (verb == "click") {
            if (rest.empty()) return bad("click needs a path");
            c.kind = Command::Kind::Click;
            c.path = rest;
        } else if (verb == "key") {
            const auto key = platform::keyFromName(rest);
            if (!key) return bad("no key \"" + rest + "\"");
            c.kind = Command::Kind::Key;
            c.key = *key;
        } else if (verb == "focus") {
            if (rest != "lost" && rest != "gained") return bad("focus is \"lost\" or \"gained\"");
            c.kind = Command::Kind::Focus;
            c.path = rest;
        } else if (verb == "ui" || verb == "state") {
            if (!rest.empty()) return bad(verb + " takes nothing");
            c.kind = verb == "ui" ? Command::Kind::Ui : Command::Kind::State;
        } else {
            return bad("unknown action \"" + verb + "\"");
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

// Plays a script of actions through the real input path, across scene changes.
class ScriptRun {
public:
    // Both events note which ScoreHandler was current when they fired, so that state() can tell a
    // result of this level from one of an earlier level. The callbacks capture this, so the object
    // must stay where it was built while they can fire.
    explicit ScriptRun(platform::World& world)
        : world_(world), runner_(world, kFrame), throws_(world, runner_) {
        GameManager::levelCompletedEvent.add([this] { wonIn_ = ScoreHandler::current; }, token_);
        GameManager::gameOverEvent.add([this] { lostIn_ = ScoreHandler::current; }, token_);
    }

    // Returns why the action could not be carried out, or nothing.
    std::optional<std::string> perform(const Command& c) {
        switch (c.kind) {
            case Command::Kind::Throw:
                return throwAt(c.number);
            case Command::Kind::Wait:
                // The time is rounded to the nearest whole frame, so a wait shorter than half a
                // frame plays none.
                for (long long i = 0, n = std::llround(c.number / kFrame); i < n; ++i) step();
                return std::nullopt;
            case Command::Kind::Click:
                return click(c.path);
            case Command::Kind::Key:
                // Stamped with the present moment, so the event is already due when the single
                // frame after it is played.
                runner_.script().add(
                    {runner_.elapsed(), platform::InputEvent::Kind::Key, {}, 0, c.key});
                step();
                return std::nullopt;
            case Command::Kind::Focus:
                // Anything but "lost" would count as gained here; parseScript has already refused
                // other words.
                runner_.script().add({runner_.elapsed(),
                                      c.path == "lost" ? platform::InputEvent::Kind::FocusLost
                                                       : platform::InputEvent::Kind::FocusGained});
                step();
                return std::nullopt;
            case Command::Kind::Ui:
                // No frame is played first, so the listing shows the UI as the previous action
                // left it.
                std::cout << Json{{"elements", uiElements()}}.dump() << "\n";
                return std::nullopt;
            case Command::Kind::State:
                std::cout << state().dump() << "\n";
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    // The actions play their frames through here and not through runner_ directly, because the
    // throw driver has to act before the frame it wants to influence.
    void step() {
        throws_.beforeFrame();
        runner_.step();
    }

    // Steps until `done`; false when the game never got there.
    bool stepUntil(const std::function<bool()>& done) {
        // The condition is tested before a frame is played, so one that already holds costs no
        // time. The test after the loop covers the last frame: 1200 frames allow 1201 tests.
        for (int i = 0; i < kPatienceFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // The hero is looked up again on each call, since a scene change can replace it while a throw
    // is waiting. A scene without a hero counts as not holding a shield.
    bool holdsShield() {
        auto heroes = world_.findComponents<PlayerController>();
        return !heroes.empty() && heroes[0]->_shield && ThrowDriver::readyToThrow(*heroes[0]);
    }

    // Waits twice, each time with the full patience: first until the driver accepts the throw,
    // then until it has let go. It returns once the throw is made, not once the level is decided,
    // so a script that wants the outcome has to wait for it.
    std::optional<std::string> throwAt(float angle) {
        // The order matters: tryThrow is asked only while the hero is ready, and its first success
        // ends the wait, so one action can't start two throws.
        if (!stepUntil([&] { return holdsShield() && throws_.tryThrow(angle); }))
            return "the hero never held a shield to throw";
        if (!stepUntil([&] { return !throws_.awaitingThrow() && !throws_.pressing(); }))
            return "the throw never left the hand";
        return std::nullopt;
    }

    // The part before the first slash names a root object and the remainder is looked up below it:
    // "A/B/C" finds root A and asks it for "B/C". The active scene is searched before the
    // persistent one.
    platform::Object* findElement(const std::string& path) {
        const auto slash = path.find('/');
        // Without a slash the position is npos, and substr then yields the whole path as the
        // root's name.
        const std::string rootName = path.substr(0, slash);
        for (platform::Scene* scene : {&world_.activeScene(), &world_.persistentScene()})
            for (const auto& root : scene->roots()) {
                // Roots may share a name, so a root that lacks the child doesn't end the search;
                // the next one with that name is tried.
                if (root->destroyed() || root->name() != rootName) continue;
                if (slash == std::string::npos) return root.get();
                if (platform::Object* found = root->find(path.substr(slash + 1))) return found;
            }
        return nullptr;
    }

    // Presses the middle of the element's rectangle on the screen rather than calling the element,
    // so the click takes the same way as a player's pointer.
    std::optional<std::string> click(const std::string& path) {
        platform::Object* element = findElement(path);
        auto* rect = element ? element->getComponent<platform::RectTransform>() : nullptr;
        // A null element leaves rect null too, so testing rect first guards the next dereference.
        // An inactive element is reported in the same way as one that doesn't exist.
        if (!rect || !element->activeInHierarchy()) return "no UI element at " + path;
        // The layout is brought up to date before the rectangle is read, as no frame may have been
        // played since something moved or appeared.
        platform::UiSystem::of(world_).layout();
        const platform::Rect r = rect->screenRect();
        // For example, x = 100 and width = 40 give a centre at 120.
        const platform::Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        const double t = runner_.elapsed();
        runner_.script().add({t, platform::InputEvent::Kind::Down, centre});
        // The release comes one frame after the press, so two steps follow: one for each event.
        runner_.script().add({t + kFrame, platform::InputEvent::Kind::Up, centre});
        step();
        step();
        return std::nullopt;
    }

    // Walks the tree parent first. An inactive or destroyed object hides its whole subtree, while
    // an active object without a RectTransform is merely left out and its children are still
    // visited.
    static void describe(platform::Object& o, Json& out) {
        if (!o.activeSelf() || o.destroyed()) return;
        if (o.getComponent<platform::RectTransform>()) {
            const platform::GroupState groups = platform::groupStateOf(o);
            Json element{{"path", o.path()}};
            float alpha = groups.alpha;
            bool interactable = groups.interactable;
            for (platform::Graphic* g : o.getComponents<platform::Graphic>()) {
                if (!g->enabled()) continue;
                // Starts again from the group's alpha for each graphic, so with several enabled
                // graphics the last one decides. A group at 0.5 and a colour at 0.8 give 0.4.
                alpha = groups.alpha * g->color.a;
                if (auto* text = dynamic_cast<platform::Text*>(g)) element["text"] = text->text;
                if (auto* image = dynamic_cast<platform::Image*>(g))
                    element["sprite"] = image->sprite;
            }
            // A button's own answer replaces the one taken from the groups.
            if (auto* button = o.getComponent<platform::Button>())
                interactable = button->isInteractable();
            element["alpha"] = alpha;
            element["interactable"] = interactable;
            out.push_back(std::move(element));
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) describe(*o.child(i), out);
    }

    Json uiElements() {
        // Made an array explicitly, so that a screen with no elements prints [] and not null.
        Json elements = Json::array();
        for (platform::Canvas* canvas : world_.findComponents<platform::Canvas>())
            if (canvas->isActiveAndEnabled()) describe(canvas->object(), elements);
        return elements;
    }

    Json state() {
        const ScoreHandler* level = ScoreHandler::current.get();
        // The remembered handler is compared by identity with the current one. After a win and a
        // change to the next level, wonIn_ still refers to the old handler, so the new level reads
        // "playing". If both events fired for one level, "won" takes precedence.
        const char* outcome = !level                                      ? "none"
                              : wonIn_.alive() && wonIn_.get() == level   ? "won"
                              : lostIn_.alive() && lostIn_.get() == level ? "lost"
                                                                          : "playing";
        const auto* wallet = Quarn::CoinManager::Instance.get();
        const platform::Settings& settings = world_.settings();
        // Counts fall back to 0 when their manager is absent, so 0 enemies can also mean a scene
        // that is not a level. Sound and music read as 1 until a value has been stored.
        return {{"scene", world_.activeScene().name()},
                {"build_index", world_.activeScene().info().buildIndex},
                {"outcome", outcome},
                {"throws_left", ScoreHandler::curNumberOfThrows},
                {"enemies_left", GameManager::current ? GameManager::current->EnemyCount() : 0},
                {"coins", wallet ? wallet->Coins() : 0},
                {"skin", settings.getInt("skin")},
                {"shield", settings.getInt("shield")},
                {"Menu", settings.getInt("Menu")},
                {"sound", settings.getInt("sound", 1)},
                {"music", settings.getInt("music", 1)},
                {"paused", PauseMenu::IsPaused()},
                {"time", world_.time().time},
                {"shields", shields()},
                {"heard", heard()}};
    }

    // Where every shield in the level is, on the floor: [x, z].
    Json shields() {
        Json out = Json::array();
        for (const Shield* shield : world_.findComponents<Shield>()) {
            const platform::Vec3 p = shield->object().position();
            out.push_back({p.x, p.z});
        }
        return out;
    }

    // How loud the audio manager's three sources are heard, after the mixer's switches.
    Json heard() {
        const AudioManager* manager = AudioManager::current.get();
        auto* mixer = world_.module<platform::AudioSystem>();
        // An empty object tells "nothing to listen to" apart from three sources that are silent.
        if (!manager || !mixer) return Json::object();
        const auto level = [&](const platform::Ref<platform::AudioSource>& source) {
            // A source that is not set reads as silence.
            return source ? mixer->heardVolume(*source) : 0.0f;
        };
        return {{"ambient", level(manager->ambientSource)},
                {"music", level(manager->musicSource)},
                {"sfx", level(manager->SFXSource)}};
    }

    platform::World& world_;
    platform::HeadlessRunner runner_;
    // Must stay declared after runner_, because members are built in this order and the driver is
    // constructed with the runner.
    ThrowDriver throws_;
    std::shared_ptr<int> token_ = std::make_shared<int>();
    platform::Ref<ScoreHandler> wonIn_, lostIn_;
};

}  // namespace

// The exit code says whether the script could be carried out, not how the level ended: a lost
// level still gives 0.
int run(const platform::AppOptions& appOptions, const Args& args) {
    if (args.size() != 1) return fail("run needs one SCRIPT file");
    std::string error;
    const auto text = platform::storage::readFile(std::string(args[0]), &error, kMaxScriptBytes);
    if (!text) return fail("cannot read " + std::string(args[0]) + ": " + error);
    std::istringstream file(*text);
    // Parsing is finished before the world is built, so a mistake in the last line is reported
    // before any action has run.
    const auto commands = parseScript(file, error);
    if (!commands) return fail(std::string(args[0]) + ": " + error);

    // Game classes keep static state such as ScoreHandler::current, so it is reset before a new
    // world is created.
    resetGameState();
    auto world = platform::createWorld(appOptions);
    if (!world->scenes().loadSceneNow(0)) return fail("the start-up scene does not load");
    // Built after the world and therefore destroyed before it, which its references to the world
    // require.
    ScriptRun script(*world);
    for (const Command& c : *commands) {
        if (const auto why = script.perform(c)) {
            std::cerr << "rebound-sim: " << args[0] << ": line " << c.line << ": " << *why << "\n";
            return kBadArguments;
        }
    }
    return 0;
}

}  // namespace sim
