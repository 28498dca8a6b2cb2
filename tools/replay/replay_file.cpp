/*
 * Converts a replay to and from JSON text, checking what it reads. On the way in, read takes the
 * text through the JSON parser to parse, which fills a Replay field by field and stops at the
 * first fault; the JsonReader keeps that fault's message until read hands it to the caller. On the
 * way out, write builds the JSON with toJson and checks its size before touching the file. Both
 * directions share the format name, the version, the name tables and the size limit.
 */
#include "tools/replay/replay_file.h"

#include <array>
#include <string_view>

#include "platform/core/json_reader.h"
#include "platform/core/json_text.h"
#include "platform/storage/storage.h"
#include "tools/replay/plan_limits.h"

namespace replay {

namespace {

using Json = nlohmann::json;
using Kind = platform::InputEvent::Kind;
using platform::JsonReader;

// parse demands an exact match of both, so raising kVersion makes it refuse files written before.
constexpr const char* kFormat = "rebound-replay";
constexpr int kVersion = 1;

// Paired by index with kPointerKinds: index 1 is "move" here and Kind::Move there. A change to one
// needs the same change in the other.
constexpr std::array<std::string_view, 3> kPointerNames{"down", "move", "up"};
constexpr std::array<Kind, 3> kPointerKinds{Kind::Down, Kind::Move, Kind::Up};
constexpr std::array<std::string_view, 3> kOutcomes{"won", "lost", "undecided"};
// A replayed point may lie off the screen (a drag that left the window), but not without bound.
constexpr Limit kPoint{"pixels", -10000, 10000};

std::string_view nameOf(Kind kind) {
    for (std::size_t i = 0; i < kPointerKinds.size(); ++i)
        if (kPointerKinds[i] == kind) return kPointerNames[i];
    return "up";
}

// The number at `key` of `obj`, which must be there and keep to `limit`.
bool limited(JsonReader& reader, const Json& obj, const char* key, const std::string& where,
             const Limit& limit, double& out) {
    const Json* value = reader.required(obj, key, where);
    const std::string at = JsonReader::member(where, key);
    double number = 0;
    // `out` is written only once the number has passed, so on failure the caller's value stays as
    // it was.
    if (!value || !reader.number(*value, at, number)) return false;
    if (!limit.holds(number)) return reader.fail(at, "expected " + limit.describe());
    out = number;
    return true;
}

bool readThrow(JsonReader& reader, const Json& input, const std::string& where, Replay& r) {
    double angle = 0, at = 0;
    if (!reader.object(input, where, {"throw", "at"}) ||
        !limited(reader, input, "throw", where, kAngle, angle) ||
        (input.contains("at") && !limited(reader, input, "at", where, kGameTime, at)))
        return false;
    // A throw without "at" keeps an empty time, which is not the same as a throw at 0.
    r.throws.push_back({static_cast<float>(angle), input.contains("at")
                                                       ? std::optional(static_cast<float>(at))
                                                       : std::nullopt});
    return true;
}

bool readPointer(JsonReader& reader, const Json& input, const std::string& where, Replay& r) {
    if (!reader.object(input, where, {"pointer", "at", "x", "y"})) return false;
    std::size_t kind = 0;
    // at() needs the key to exist; readInputs comes here only for entries that contain "pointer".
    if (!reader.named(input.at("pointer"), JsonReader::member(where, "pointer"), kPointerNames,
                      kind))
        return false;
    if (!input.contains("at"))
        return reader.fail(where, "a pointer action needs its game time \"at\"");
    if (!input.contains("x") || !input.contains("y"))
        return reader.fail(where, "a pointer action needs its point \"x\" and \"y\"");
    double at = 0, x = 0, y = 0;
    if (!limited(reader, input, "at", where, kGameTime, at) ||
        !limited(reader, input, "x", where, kPoint, x) ||
        !limited(reader, input, "y", where, kPoint, y))
        return false;
    r.pointer.push_back({at, kPointerKinds[kind], {static_cast<float>(x), static_cast<float>(y)}});
    return true;
}

// Throws and pointer actions go to separate lists. Each list keeps the file's order, but how the
// two were interleaved is not kept.
bool readInputs(JsonReader& reader, const Json& j, Replay& r) {
    const Json* inputs = reader.required(j, "inputs", "");
    if (!inputs) return false;
    if (!inputs->is_array()) return reader.fail("inputs", "expected an array");
    for (std::size_t i = 0; i < inputs->size(); ++i) {
        const Json& input = (*inputs)[i];
        const std::string where = JsonReader::item("inputs", i);
        if (!input.is_object()) return reader.fail(where, "expected an object");
        // "throw" is looked for first, so an entry that has both keys is handled as a throw.
        const bool read = input.contains("throw") ? readThrow(reader, input, where, r)
                          : input.contains("pointer")
                              ? readPointer(reader, input, where, r)
                              : reader.fail(where, "neither a throw nor a pointer action");
        if (!read) return false;
    }
    return true;
}

// Format and version are checked before the list of keys, so a file of another version is reported
// as such and not for its keys. A version of 2 gives "replay version 2 is not 1"; a missing one
// shows as null. The comma expressions record the fault, then return nothing.
std::optional<Replay> parse(JsonReader& reader, const Json& j) {
    if (!j.is_object() || !j.contains("format") || j.at("format") != kFormat)
        return reader.fail("", "not a replay (no \"format\": \"rebound-replay\")"), std::nullopt;
    if (!j.contains("version") || j.at("version") != kVersion)
        return reader.fail("", "replay version " + j.value("version", Json()).dump() + " is not " +
                                   std::to_string(kVersion)),
               std::nullopt;
    if (!reader.object(j, "",
                       {"format", "version", "level", "seed", "max_time", "budget", "inputs",
                        "outcome", "game_time"}))
        return std::nullopt;
    Replay r;
    const Json* level = reader.required(j, "level", "");
    if (!level || !reader.text(*level, "level", r.level)) return std::nullopt;
    if (r.level.empty()) return reader.fail("level", "expected the name of a level"), std::nullopt;
    const Json* seed = reader.required(j, "seed", "");
    if (!seed) return std::nullopt;
    // Only whole literals without a sign or fraction pass: 5 does, while -5 and 5.0 do not.
    if (!seed->is_number_unsigned())
        return reader.fail("seed", "expected a whole number of zero or more"), std::nullopt;
    r.seed = seed->get<std::uint64_t>();
    // Starts from the Replay's own default, which stays when the file gives no "max_time".
    double maxTime = r.maxTime;
    if (j.contains("max_time") && !limited(reader, j, "max_time", "", kRunLength, maxTime))
        return std::nullopt;
    r.maxTime = static_cast<float>(maxTime);
    int budget = 0;
    if (!reader.integer(j, "budget", "", kBudget, budget)) return std::nullopt;
    // Set only when the key is there, so that no budget stays distinct from the 0 the local starts
    // with.
    if (j.contains("budget")) r.budget = budget;
    if (!readInputs(reader, j, r)) return std::nullopt;
    std::size_t outcome = 0;
    if (j.contains("outcome")) {
        if (!reader.named(j.at("outcome"), "outcome", kOutcomes, outcome)) return std::nullopt;
        r.outcome = kOutcomes[outcome];
    }
    double gameTime = 0;
    if (!reader.number(j, "game_time", "", gameTime)) return std::nullopt;
    if (j.contains("game_time")) r.gameTime = gameTime;
    return r;
}

}  // namespace

// Throws come first, then pointer actions, whatever their times. Optional fields that are unset
// are left out, and parse then finds them absent; an empty outcome written as text would match
// none of kOutcomes.
Json toJson(const Replay& replay) {
    Json inputs = Json::array();
    for (const auto& t : replay.throws) {
        Json input{{"throw", t.angle}};
        if (t.at) input["at"] = *t.at;
        inputs.push_back(std::move(input));
    }
    for (const auto& p : replay.pointer)
        inputs.push_back({{"at", p.time}, {"pointer", nameOf(p.kind)}, {"x", p.point.x}, {"y", p.point.y}});
    Json j{{"format", kFormat},      {"version", kVersion},   {"level", replay.level},
           {"seed", replay.seed},    {"max_time", replay.maxTime}, {"inputs", inputs}};
    if (replay.budget) j["budget"] = *replay.budget;
    if (!replay.outcome.empty()) j["outcome"] = replay.outcome;
    if (replay.gameTime) j["game_time"] = *replay.gameTime;
    return j;
}

// `error` is set only on failure, and each message begins with or contains the file's name where
// this function builds it.
std::optional<Replay> read(const std::filesystem::path& file, std::string& error) {
    std::string why;
    const auto text = platform::storage::readFile(file, &why, kMaxFileBytes);
    if (!text) return error = "cannot read " + file.string() + ": " + why, std::nullopt;
    const auto json = platform::parseJsonText(*text, why);
    if (!json) return error = file.string() + ": not JSON: " + why, std::nullopt;
    JsonReader reader(file.string());
    auto replay = parse(reader, *json);
    if (!replay) error = reader.error();
    return replay;
}

bool write(const std::filesystem::path& file, const Replay& replay, std::string& error) {
    const std::string text = toJson(replay).dump(2) + "\n";
    // The same limit that read passes to readFile, so a replay too big to be read back is refused
    // before anything is written. The size counts the indentation and the final newline.
    if (text.size() > kMaxFileBytes) {
        error = "cannot write " + file.string() + ": the replay would take " +
                std::to_string(text.size()) + " bytes, more than a replay file holds (" +
                std::to_string(kMaxFileBytes) + ")";
        return false;
    }
    std::string why;
    if (platform::storage::writeFileAtomic(file, text, &why)) return true;
    error = "cannot write " + file.string() + " (" + why + ")";
    return false;
}

}  // namespace replay
