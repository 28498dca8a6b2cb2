/*
 * Turns a controller's JSON into a finished AnimatorController, or into null plus an error text.
 * AnimatorController::load parses the file and hands the root to a ControllerReader, which serves
 * one load and fills one object in a fixed order: parameters, states with their clips, default
 * state, transitions, curve bindings. The order matters because the later steps turn names into
 * indexes into the lists that the earlier ones filled. The steps share one JsonReader that keeps
 * the error, so a failing step just returns false, null or kUnknown, and load fetches the message
 * at the end.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <map>

#include "platform/core/json_reader.h"

namespace platform {

using Json = JsonReader::Json;

// Builds a controller from its JSON, checking every name it uses.
class ControllerReader {
public:
    // Uses new because the controller's constructor is private: this class is its friend,
    // std::make_shared is not.
    ControllerReader(JsonReader& in, std::filesystem::path clipFolder)
        : in_(in), clipFolder_(std::move(clipFolder)), made_(new AnimatorController()) {}

    // Call it once per reader, since each step appends to made_. On failure the half-filled
    // controller is never returned.
    std::shared_ptr<const AnimatorController> read(const Json& json) {
        if (!in_.object(json, "", {"parameters", "states", "defaultState", "transitions"}))
            return nullptr;
        const Json* parameters = nullptr;
        const Json* states = nullptr;
        const Json* transitions = nullptr;
        std::string defaultState;
        // The pointers start out null and are tested before use: parameters and transitions may be
        // left out, while a controller without states is refused.
        if (!in_.array(json, "parameters", "", parameters) ||
            !in_.array(json, "states", "", states) ||
            !in_.array(json, "transitions", "", transitions) ||
            !in_.required(json, "defaultState", "") ||
            !in_.text(json, "defaultState", "", defaultState))
            return nullptr;
        if (!states || states->empty()) return fail("states", "a controller needs a state");
        if (parameters && !readParameters(*parameters)) return nullptr;
        if (!readStates(*states)) return nullptr;
        // Looked up only now because the states must be in the list. With allowAny false, "any" is
        // an ordinary unknown name here, as readStates refuses a state called that.
        made_->defaultState_ = stateIndex(defaultState, "defaultState", false);
        if (made_->defaultState_ < 0) return nullptr;
        if (transitions && !readTransitions(*transitions)) return nullptr;
        // Needs the complete state list and cannot fail.
        bindCurves();
        return made_;
    }

private:
    // A nullptr_t converts to either shared_ptr type, so both read and findClip can return this
    // call directly.
    std::nullptr_t fail(const std::string& where, const std::string& what) {
        in_.fail(where, what);
        return nullptr;
    }

    // The order of the list is kept: a parameter's position in it is the index that conditions
    // store and parameterIndex returns.
    bool readParameters(const Json& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = JsonReader::item("parameters", i);
            const Json& entry = list[i];
            AnimatorParameter parameter;
            std::string kind;
            if (!in_.object(entry, at, {"name", "kind", "default"}) ||
                !in_.required(entry, "name", at) || !in_.required(entry, "kind", at) ||
                !in_.text(entry, "name", at, parameter.name) ||
                !in_.text(entry, "kind", at, kind) ||
                !in_.boolean(entry, "default", at, parameter.defaultValue))
                return false;
            // "bool" needs no branch of its own, as the kind starts out as Bool.
            if (kind == "trigger")
                parameter.kind = ParameterKind::Trigger;
            else if (kind != "bool")
                return in_.fail(JsonReader::member(at, "kind"),
                                "expected \"bool\" or \"trigger\", not \"" + kind + "\"");
            parameter.id = parameterId(parameter.name);
            // Two different names can hash to the same 32-bit id, and parameterIndex would then
            // only ever find the first. Equal names have equal ids too, so the name is compared
            // first to give the plainer message.
            for (const auto& other : made_->parameters_) {
                if (other.name == parameter.name)
                    return in_.fail(at, "a second parameter \"" + parameter.name + "\"");
                if (other.id == parameter.id)
                    return in_.fail(at, "\"" + parameter.name + "\" has the same id as \"" +
                                            other.name + "\"; rename one");
            }
            made_->parameters_.push_back(std::move(parameter));
        }
        return true;
    }

    bool readStates(const Json& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = JsonReader::item("states", i);
            const Json& entry = list[i];
            AnimatorState state;
            std::string clip;
            // Only name and clip are required; speed starts at 1 from AnimatorState.
            if (!in_.object(entry, at, {"name", "clip", "speed", "loop"}) ||
                !in_.required(entry, "name", at) || !in_.required(entry, "clip", at) ||
                !in_.text(entry, "name", at, state.name) || !in_.text(entry, "clip", at, clip) ||
                !in_.number(entry, "speed", at, state.speed))
                return false;
            if (state.speed < 0)
                return in_.fail(JsonReader::member(at, "speed"), "must not be negative");
            // Here not finding the name is the good outcome, so reporting is off. The check runs
            // before the push, so a state cannot match itself.
            if (stateIndex(state.name, "", false, false) >= 0)
                return in_.fail(at, "a second state \"" + state.name + "\"");
            // A state with this name could not be the source of a transition, because "from":
            // "any" is taken as kAnyState before the names are compared.
            if (state.name == "any")
                return in_.fail(JsonReader::member(at, "name"),
                                "\"any\" stands for every state in transitions");
            state.clip = findClip(clip, JsonReader::member(at, "clip"));
            if (!state.clip) return false;
            // The clip's setting goes in first and the optional "loop" entry is read over it, so
            // the clip has to be loaded by this point.
            state.loop = state.clip->loop();
            if (!in_.boolean(entry, "loop", at, state.loop)) return false;
            made_->states_.push_back(std::move(state));
        }
        return true;
    }

    // Loads a clip once per controller: states that name the same clip share one object through
    // clips_. Null means the failure has already been passed to the reader.
    std::shared_ptr<const AnimationClip> findClip(const std::string& name,
                                                  const std::string& where) {
        if (auto it = clips_.find(name); it != clips_.end()) return it->second;
        // Separators and the dot names could lead the joined path out of the clip folder, so
        // "../x" or "a/b" is refused before the disk is touched.
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of("/\\") != std::string::npos)
            return fail(where, "\"" + name + "\" is not a plain clip name");
        const auto file = clipFolder_ / (name + AssetTraits<AnimationClip>::extension);
        // Messages show this content-relative path instead of the path on disk.
        const std::string label = std::string(AssetTraits<AnimationClip>::folder) + "/" + name +
                                  AssetTraits<AnimationClip>::extension;
        if (!std::filesystem::exists(file))
            return fail(where, "no clip \"" + name + "\" (" + label + ")");
        std::string error;
        auto clip = AssetTraits<AnimationClip>::load(file, error);
        if (!clip) return fail(where, error);
        clips_.emplace(name, clip);
        return clip;
    }

    // Keeps the order of the list, which is also the priority: the Animator takes the first
    // transition whose conditions hold.
    bool readTransitions(const Json& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = JsonReader::item("transitions", i);
            const Json& entry = list[i];
            AnimatorTransition transition;
            std::string from, to;
            const Json* conditions = nullptr;
            if (!in_.object(entry, at,
                            {"from", "to", "conditions", "hasExitTime", "exitTime", "duration"}) ||
                !in_.required(entry, "from", at) || !in_.required(entry, "to", at) ||
                !in_.text(entry, "from", at, from) || !in_.text(entry, "to", at, to) ||
                !in_.array(entry, "conditions", at, conditions) ||
                !in_.boolean(entry, "hasExitTime", at, transition.hasExitTime) ||
                !in_.number(entry, "exitTime", at, transition.exitTime) ||
                !in_.number(entry, "duration", at, transition.duration))
                return false;
            // Both names are looked up before either result is tested, so a transition with two
            // bad ends reports both to the reader.
            transition.from = stateIndex(from, JsonReader::member(at, "from"), true);
            transition.to = stateIndex(to, JsonReader::member(at, "to"), false);
            // Compares with kUnknown and not with "below 0", since kAnyState is -1 and valid as a
            // source: "from": "any" gives -1 and passes, a misspelt state gives -2 and stops the
            // load.
            if (transition.from == kUnknown || transition.to == kUnknown) return false;
            // Asks the JSON itself, because the field holds 1 by default and cannot tell whether
            // the author wrote it.
            if (entry.contains("exitTime") && !transition.hasExitTime)
                return in_.fail(JsonReader::member(at, "exitTime"),
                                "counts only with \"hasExitTime\": true");
            if (transition.duration < 0)
                return in_.fail(JsonReader::member(at, "duration"), "must not be negative");
            for (std::size_t c = 0; conditions && c < conditions->size(); ++c) {
                TransitionCondition condition;
                if (!readCondition((*conditions)[c],
                                   JsonReader::item(JsonReader::member(at, "conditions"), c),
                                   condition))
                    return false;
                transition.conditions.push_back(condition);
            }
            // With neither of the two, nothing would hold the transition back once its source
            // state is playing.
            if (transition.conditions.empty() && !transition.hasExitTime)
                return in_.fail(at, "needs conditions or an exit time");
            made_->transitions_.push_back(std::move(transition));
        }
        return true;
    }

    // {"param": NAME, "equals": true|false} on a bool, or {"trigger": NAME}.
    bool readCondition(const Json& entry, const std::string& at, TransitionCondition& out) {
        if (!in_.object(entry, at, {"param", "equals", "trigger"})) return false;
        const bool isTrigger = entry.contains("trigger");
        // True when both keys are there or both are missing: {} compares false with false, and an
        // entry with "param" and "trigger" compares true with true. Just one of them must be
        // present.
        if (isTrigger == entry.contains("param"))
            return in_.fail(at,
                            "expected {\"param\": NAME, \"equals\": true|false} or "
                            "{\"trigger\": NAME}");
        std::string name;
        const char* key = isTrigger ? "trigger" : "param";
        if (!in_.text(entry, key, at, name)) return false;
        // out.equals keeps its default of true for a trigger, which reads as "must be set".
        if (isTrigger && entry.contains("equals"))
            return in_.fail(JsonReader::member(at, "equals"), "a trigger condition has no value");
        if (!isTrigger &&
            (!in_.required(entry, "equals", at) || !in_.boolean(entry, "equals", at, out.equals)))
            return false;
        const auto& parameters = made_->parameters_;
        const auto found = std::find_if(parameters.begin(), parameters.end(),
                                        [&](const AnimatorParameter& p) { return p.name == name; });
        const std::string where = JsonReader::member(at, key);
        if (found == parameters.end()) return in_.fail(where, "no parameter \"" + name + "\"");
        const ParameterKind wanted = isTrigger ? ParameterKind::Trigger : ParameterKind::Bool;
        // There are two kinds, so a mismatch means the parameter has the other one; the message
        // names that kind and the form to use for it.
        if (found->kind != wanted)
            return in_.fail(where, "\"" + name + "\" is a " +
                                       (isTrigger ? "bool; use {\"param\": ...}"
                                                  : "trigger; use {\"trigger\": ...}"));
        // An index stays valid because no parameter is added after readParameters.
        out.parameter = static_cast<int>(found - parameters.begin());
        return true;
    }

    // Differs from kAnyState (-1), so a failed lookup cannot pass for "any".
    static constexpr int kUnknown = -2;

    // The index of the named state, AnimatorTransition::kAnyState for "any" when allowed, or
    // kUnknown after failing (when `report`).
    int stateIndex(const std::string& name, const std::string& where, bool allowAny,
                   bool report = true) {
        if (allowAny && name == "any") return AnimatorTransition::kAnyState;
        const auto& states = made_->states_;
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name) return static_cast<int>(i);
        if (report) in_.fail(where, "no state \"" + name + "\"");
        return kUnknown;
    }

    // Merges the curves of all clips into one binding per node path, and gives each state a list
    // parallel to its clip's curves. If state 0 keys arm position and arm rotation, and state 1
    // keys leg scale and arm position, the bindings are arm (position, rotation) and leg (scale),
    // and the lists are {0, 0} and {1, 0}.
    void bindCurves() {
        auto& bindings = made_->bindings_;
        for (const auto& state : made_->states_) {
            std::vector<int> indexes;
            for (const Curve& curve : state.clip->curves()) {
                auto it = std::find_if(bindings.begin(), bindings.end(),
                                       [&](const NodeBinding& b) { return b.path == curve.path; });
                // Inserting at the end keeps the indexes already handed out correct. The vector
                // may reallocate, so the returned iterator replaces the old one, and the lists
                // hold integers, not iterators.
                if (it == bindings.end()) it = bindings.insert(it, NodeBinding{curve.path});
                // Flags are only ever added, so a property keyed by one clip stays marked when
                // another clip leaves it alone.
                it->position |= curve.property == CurveProperty::Position;
                it->rotation |= curve.property == CurveProperty::Rotation;
                it->scale |= curve.property == CurveProperty::Scale;
                indexes.push_back(static_cast<int>(it - bindings.begin()));
            }
            // Pushed even when a clip has no curves, so that every state index has an entry for
            // curveBindings().
            made_->curveBindings_.push_back(std::move(indexes));
        }
    }

    JsonReader& in_;
    std::filesystem::path clipFolder_;
    std::shared_ptr<AnimatorController> made_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

// The clip folder is the last part of the clips' asset folder, joined to the controller's own
// directory: content/anim/hero.json looks in content/anim/clips, wherever the content root lies.
// `error` is written only on failure.
std::shared_ptr<const AnimatorController> AnimatorController::load(
    const std::filesystem::path& file, std::string& error) {
    JsonReader in(std::string(AssetTraits<AnimatorController>::folder) + "/" +
                  file.filename().string());
    // Clips live next to the controllers, in anim/clips/.
    const std::filesystem::path clipFolder =
        file.parent_path() / std::filesystem::path(AssetTraits<AnimationClip>::folder).filename();
    const auto json = in.parse(file);
    auto made = json ? ControllerReader(in, clipFolder).read(*json) : nullptr;
    if (!made) error = in.error();
    return made;
}

// The first match is the only one, since readParameters refuses a second parameter with the same
// id.
int AnimatorController::parameterIndex(int id) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace platform
