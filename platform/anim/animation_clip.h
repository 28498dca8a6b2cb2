#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/json_fwd.h"
#include "platform/core/math.h"
#include "platform/scene/assets.h"

namespace platform {

class JsonReader;

// What a curve keys. New kinds (a UI group's alpha, say) join this list, the property table in
// animation_clip.cpp and the writer that applies them.
enum class CurveProperty {
    Position,      // a node's local position
    Rotation,      // a node's local rotation, keyed as Euler angles in degrees
    Scale,         // a node's local scale
    RootPosition,  // root motion: the root's position in the clip's own frame
    RootYaw,       // root motion: the root's heading in degrees
};

// One key. Properties of one number keep it in x.
struct Keyframe {
    float time = 0;
    Vec3 value;
};

// A property over time: linear between keys, held before the first key and after the last.
struct Curve {
    std::string path;  // the keyed node, by child names from the animated object ("" is itself)
    CurveProperty property = CurveProperty::Position;
    std::vector<Keyframe> keys;  // by time, at least one

    Vec3 sample(float time) const;
};

struct ClipEvent {
    float time = 0;
    std::string name;  // the message sent to the components of the animated object
};

// A node's local transform as clips set it.
struct NodePose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();

    void set(CurveProperty property, Vec3 value);
};
NodePose blend(const NodePose& from, const NodePose& to, float weight);

// Root motion over a stretch of play: the move, in the root's frame at the stretch's start, and
// the change of heading in degrees (a positive yaw turns +z toward +x).
struct RootMotion {
    Vec3 position;
    float yaw = 0;
};
RootMotion blend(RootMotion from, RootMotion to, float weight);

// A clip: curves on the animated object's nodes, a root-motion curve, and timed events.
// Play time counts seconds from the clip's start without bound; past its end a looping clip
// starts over, any other holds its last pose.
class AnimationClip {
public:
    // Reads a clip file (format in docs/scene-format.md). Null with `error` set when malformed.
    [[nodiscard]] static std::shared_ptr<const AnimationClip> load(
        const std::filesystem::path& file, std::string& error);

    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Curve>& curves() const { return curves_; }      // node curves only
    const std::vector<ClipEvent>& events() const { return events_; }  // in time order

    // The time on the clip's timeline at `playTime`.
    float clipTime(double playTime, bool loop) const;
    // The events that play passes going from `from` to `to`, in time order, across loop wraps:
    // those after `from` up to and including `to`, and those at `from` too when `fromStart`.
    void collectEvents(double from, double to, bool fromStart, bool loop,
                       std::vector<const ClipEvent*>& out) const;
    RootMotion rootMotion(double from, double to, bool loop) const;

private:
    AnimationClip() = default;
    [[nodiscard]] bool read(const Json& json, JsonReader& in);
    // Calls span(a, b, wrapped) for each stretch [a, b] of the timeline that the play from `from`
    // to `to` covers; a wrapped stretch starts a new loop.
    template <class F>
    void forEachSpan(double from, double to, bool loop, F&& span) const;

    float length_ = 0;
    bool loop_ = false;
    std::vector<Curve> curves_;
    Curve rootPosition_{"", CurveProperty::RootPosition, {{0, Vec3::zero()}}};
    Curve rootYaw_{"", CurveProperty::RootYaw, {{0, Vec3::zero()}}};
    std::vector<ClipEvent> events_;
};

template <>
struct AssetTraits<AnimationClip> {
    static constexpr const char* folder = "anim/clips";
    static constexpr const char* extension = ".json";
    [[nodiscard]] static std::shared_ptr<const AnimationClip> load(
        const std::filesystem::path& file, std::string& error) {
        return AnimationClip::load(file, error);
    }
};

}  // namespace platform
