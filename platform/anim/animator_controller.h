#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/scene/assets.h"

namespace platform {

// The id of a parameter name: 32-bit FNV-1a, as a signed number. Stable across runs and builds.
constexpr int parameterId(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

enum class ParameterKind { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int id = 0;  // parameterId(name): the game addresses parameters by it
    ParameterKind kind = ParameterKind::Bool;
    bool defaultValue = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    bool loop = false;  // the clip's own setting unless the state overrides it
};

// A bool parameter that must have a value, or a trigger that must be set (equals is true).
struct TransitionCondition {
    int parameter = 0;  // index into parameters()
    bool equals = true;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // a state index, or any state but the target itself
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // in state lengths (normalised time) since the state was entered
    float duration = 0;  // crossfade in seconds; 0 cuts
};

// A node that the clips key, with the properties that some clip keys on it.
struct NodeBinding {
    std::string path;
    bool position = false, rotation = false, scale = false;
};

// A state machine over clips: named bool and trigger parameters, states, and transitions taken
// on conditions over the parameters. Read from content/anim/NAME.json; the clips it names come
// from content/anim/clips/.
class AnimatorController {
public:
    // Null with `error` set (file, where, what) when the controller or one of its clips is
    // malformed.
    [[nodiscard]] static std::shared_ptr<const AnimatorController> load(
        const std::filesystem::path& file, std::string& error);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    // Every node any clip keys, and for each state the binding of each of its clip's curves.
    const std::vector<NodeBinding>& bindings() const { return bindings_; }
    const std::vector<int>& curveBindings(int state) const { return curveBindings_[state]; }

    int parameterIndex(int id) const;  // -1 when there is none with that id

private:
    friend class ControllerReader;
    AnimatorController() = default;

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
    std::vector<NodeBinding> bindings_;
    std::vector<std::vector<int>> curveBindings_;
};

template <>
struct AssetTraits<AnimatorController> {
    static constexpr const char* folder = "anim";
    static constexpr const char* extension = ".json";
    [[nodiscard]] static std::shared_ptr<const AnimatorController> load(
        const std::filesystem::path& file, std::string& error) {
        return AnimatorController::load(file, error);
    }
};

}  // namespace platform
