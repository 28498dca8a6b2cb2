/*
 * Reads a clip from JSON and answers what play needs from it: curve values, passed events and root
 * movement. load runs read once and hands out the clip as const, so its data stays fixed
 * afterwards. Play time is an unbounded count of seconds; clipTime maps one moment to the clip's
 * timeline, while forEachSpan cuts a stretch at loop ends for collectEvents and rootMotion. They
 * rely on what read has checked: a length above zero, keys in time order and events sorted by
 * time.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/json_reader.h"

namespace platform {

namespace {

struct PropertyInfo {
    const char* name;
    CurveProperty property;
    bool onNode;  // keys a node named by the curve's path (the others feed root motion)
    bool vector;  // keyed as [x, y, z] (the others as one number)
};

constexpr PropertyInfo kProperties[] = {
    {"position", CurveProperty::Position, true, true},
    {"rotation", CurveProperty::Rotation, true, true},
    {"scale", CurveProperty::Scale, true, true},
    {"rootPosition", CurveProperty::RootPosition, false, true},
    {"rootYaw", CurveProperty::RootYaw, false, false},
};

const PropertyInfo* findProperty(std::string_view name) {
    for (const auto& info : kProperties)
        if (name == info.name) return &info;
    return nullptr;
}

std::string propertyNames() {
    std::string names;
    for (const auto& info : kProperties)
        names += (names.empty() ? "" : ", ") + std::string(info.name);
    return names;
}

Quat yawRotation(float degrees) {
    return Quat::euler(0, degrees, 0);
}

// Expects out to be empty on entry, since its last element serves as the previous key in the order
// check. At least one key is demanded because Curve::sample takes front() without testing for an
// empty list.
bool readKeys(const JsonReader::Json& json, const std::string& where, const PropertyInfo& info,
              float length, JsonReader& in, std::vector<Keyframe>& out) {
    if (!json.is_array() || json.empty()) return in.fail(where, "expected a list of keys");
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string at = JsonReader::item(where, i);
        const auto& key = json[i];
        if (!in.object(key, at, {"time", "value"})) return false;
        Keyframe frame;
        const auto* time = in.required(key, "time", at);
        const auto* value = in.required(key, "value", at);
        if (!time || !value || !in.number(key, "time", at, frame.time)) return false;
        if (frame.time < 0 || frame.time > length)
            return in.fail(JsonReader::member(at, "time"), "outside the clip (0 to length)");
        // Equal times pass, which lets a curve jump: with just two keys, both at 1 s, of values 0
        // and 5, a sample before 1 s gives 0 and one at 1 s gives 5.
        if (!out.empty() && frame.time < out.back().time)
            return in.fail(JsonReader::member(at, "time"), "keys must be in time order");
        if (info.vector) {
            if (!in.vec3(*value, JsonReader::member(at, "value"), frame.value)) return false;
        } else if (!in.number(key, "value", at, frame.value.x)) {
            return false;
        }
        out.push_back(frame);
    }
    return true;
}

}  // namespace

// upper_bound finds the first key later than time, so a.time <= time < b.time and the divisor is
// above zero. Keys of 10 at 0 s and 20 at 2 s give weight 0.25 and value 12.5 at 0.5 s.
Vec3 Curve::sample(float time) const {
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;
    const Keyframe& a = *(after - 1);
    const Keyframe& b = *after;
    return lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

void NodePose::set(CurveProperty property, Vec3 value) {
    switch (property) {
        case CurveProperty::Position:
            position = value;
            break;
        // Curve::sample interpolates Euler angles as plain numbers before this conversion, so keys
        // of 350 and 10 degrees turn back through 180 rather than across 0.
        case CurveProperty::Rotation:
            rotation = Quat::euler(value);
            break;
        case CurveProperty::Scale:
            scale = value;
            break;
        case CurveProperty::RootPosition:
        case CurveProperty::RootYaw:
            break;
    }
}

NodePose blend(const NodePose& from, const NodePose& to, float weight) {
    return {lerp(from.position, to.position, weight), slerp(from.rotation, to.rotation, weight),
            lerp(from.scale, to.scale, weight)};
}

RootMotion blend(RootMotion from, RootMotion to, float weight) {
    const float w = clamp01(weight);
    return {lerp(from.position, to.position, w), from.yaw + (to.yaw - from.yaw) * w};
}

std::shared_ptr<const AnimationClip> AnimationClip::load(const std::filesystem::path& file,
                                                         std::string& error) {
    JsonReader in(std::string(AssetTraits<AnimationClip>::folder) + "/" + file.filename().string());
    std::shared_ptr<AnimationClip> clip(new AnimationClip());
    const auto json = in.parse(file);
    if (json && clip->read(*json, in)) return clip;
    error = in.error();
    return nullptr;
}

bool AnimationClip::read(const JsonReader::Json& json, JsonReader& in) {
    if (!in.object(json, "", {"length", "loop", "curves", "events"})) return false;
    if (!in.required(json, "length", "") || !in.number(json, "length", "", length_) ||
        !in.boolean(json, "loop", "", loop_))
        return false;
    // clipTime and forEachSpan divide by the length.
    if (!(length_ > 0)) return in.fail("length", "must be more than 0");

    const JsonReader::Json* curves = nullptr;
    if (!in.array(json, "curves", "", curves)) return false;
    std::vector<std::pair<std::string, CurveProperty>> keyed;
    for (std::size_t i = 0; curves && i < curves->size(); ++i) {
        const std::string at = JsonReader::item("curves", i);
        const auto& entry = (*curves)[i];
        std::string name;
        if (!in.object(entry, at, {"path", "property", "keys"}) ||
            !in.required(entry, "property", at) || !in.text(entry, "property", at, name) ||
            !in.required(entry, "keys", at))
            return false;
        const PropertyInfo* info = findProperty(name);
        if (!info)
            return in.fail(JsonReader::member(at, "property"),
                           "unknown property \"" + name + "\" (known: " + propertyNames() + ")");
        Curve curve{"", info->property, {}};
        if (info->onNode) {
            if (!in.required(entry, "path", at) || !in.text(entry, "path", at, curve.path))
                return false;
        } else if (entry.contains("path")) {
            return in.fail(JsonReader::member(at, "path"),
                           name + " moves the root and takes no path");
        }
        if (!readKeys(entry["keys"], JsonReader::member(at, "keys"), *info, length_, in,
                      curve.keys))
            return false;
        // Copied before the curve is moved away below. Root curves have an empty path, so each of
        // the two can appear once per clip.
        const auto key = std::make_pair(curve.path, curve.property);
        if (std::find(keyed.begin(), keyed.end(), key) != keyed.end())
            return in.fail(at, "another curve already keys " + name +
                                   (info->onNode ? " of \"" + curve.path + "\"" : ""));
        keyed.push_back(key);
        // A root curve replaces the default one, whose single zero key makes rootMotion yield no
        // change for clips that lack it.
        if (info->property == CurveProperty::RootPosition)
            rootPosition_ = std::move(curve);
        else if (info->property == CurveProperty::RootYaw)
            rootYaw_ = std::move(curve);
        else
            curves_.push_back(std::move(curve));
    }

    const JsonReader::Json* events = nullptr;
    if (!in.array(json, "events", "", events)) return false;
    for (std::size_t i = 0; events && i < events->size(); ++i) {
        const std::string at = JsonReader::item("events", i);
        const auto& entry = (*events)[i];
        ClipEvent event;
        if (!in.object(entry, at, {"time", "name"}) || !in.required(entry, "time", at) ||
            !in.required(entry, "name", at) || !in.number(entry, "time", at, event.time) ||
            !in.text(entry, "name", at, event.name))
            return false;
        if (event.time < 0 || event.time > length_)
            return in.fail(JsonReader::member(at, "time"), "outside the clip (0 to length)");
        if (event.name.empty()) return in.fail(JsonReader::member(at, "name"), "empty name");
        events_.push_back(std::move(event));
    }
    // Stable, so events at the same time keep their file order.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return true;
}

float AnimationClip::clipTime(double playTime, bool loop) const {
    if (!loop) return static_cast<float>(std::clamp(playTime, 0.0, double(length_)));
    const double t = playTime - std::floor(playTime / length_) * length_;
    // Rounding in the division can leave t at the length itself, which is the start of the next
    // loop.
    return static_cast<float>(t < length_ ? t : 0.0);
}

// With a length of 2, looping play from 1.5 to 4.5 gives [1.5, 2], [0, 2] and [0, 0.5], the last
// two wrapped. Ending exactly at 4 gives a last span of [0, 0], so a step that reaches the loop
// end also enters the next loop. Without looping there is one span, of zero length once play is
// past the end.
template <class F>
void AnimationClip::forEachSpan(double from, double to, bool loop, F&& span) const {
    if (!loop) {
        span(clipTime(from, false), clipTime(to, false), false);
        return;
    }
    const double len = length_;
    const auto firstLoop = static_cast<long long>(std::floor(from / len));
    const auto lastLoop = static_cast<long long>(std::floor(to / len));
    for (long long k = firstLoop; k <= lastLoop; ++k) {
        const double a = k == firstLoop ? from - double(k) * len : 0.0;
        const double b = k == lastLoop ? to - double(k) * len : len;
        span(static_cast<float>(std::clamp(a, 0.0, len)),
             static_cast<float>(std::clamp(b, 0.0, len)), k != firstLoop);
    }
}

// Appends pointers into events_, so they last only as long as the clip. One long step can add the
// same event several times, once for each loop that passes it.
void AnimationClip::collectEvents(double from, double to, bool fromStart, bool loop,
                                  std::vector<const ClipEvent*>& out) const {
    if (events_.empty()) return;
    bool first = true;
    forEachSpan(from, to, loop, [&](float a, float b, bool wrapped) {
        // An event at the start of a span belongs to the previous step, which included its end,
        // except where a loop or the play has just begun.
        const bool closed = wrapped || (first && fromStart);
        first = false;
        for (const auto& event : events_)
            if ((event.time > a || (closed && event.time == a)) && event.time <= b)
                out.push_back(&event);
    });
}

// Summing each span's own change leaves out the jump from the clip's end back to its start. If the
// root goes evenly from z 0 to 3 over a 2 second loop, play from 1.5 to 2.5 adds 0.75 and 0.75.
RootMotion AnimationClip::rootMotion(double from, double to, bool loop) const {
    RootMotion total;
    forEachSpan(from, to, loop, [&](float a, float b, bool) {
        const float yawA = rootYaw_.sample(a).x;
        // The move of this stretch, first in the root's frame at its start, then in the frame
        // the whole motion started in.
        const Vec3 move = yawRotation(-yawA) * (rootPosition_.sample(b) - rootPosition_.sample(a));
        // Position is added before yaw because this span's move starts from the heading reached so
        // far: after a 90 degree turn, a move along +z counts as one along +x.
        total.position += yawRotation(total.yaw) * move;
        total.yaw += rootYaw_.sample(b).x - yawA;
    });
    return total;
}

}  // namespace platform
