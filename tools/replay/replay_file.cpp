#include "tools/replay/replay_file.h"

#include <cmath>
#include <fstream>

namespace replay {

namespace {

using Json = nlohmann::json;
using Kind = platform::InputEvent::Kind;

constexpr const char* kFormat = "rebound-replay";
constexpr int kVersion = 1;

struct PointerName {
    Kind kind;
    const char* name;
};
constexpr PointerName kPointerNames[] = {{Kind::Down, "down"}, {Kind::Move, "move"}, {Kind::Up, "up"}};

const char* nameOf(Kind kind) {
    for (const auto& [k, name] : kPointerNames)
        if (k == kind) return name;
    return "up";
}

std::optional<Kind> kindNamed(const std::string& name) {
    for (const auto& [k, n] : kPointerNames)
        if (name == n) return k;
    return std::nullopt;
}

// A finite number at `key`, or nothing.
std::optional<double> number(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<Replay> parse(const Json& j, std::string& error) {
    const auto fail = [&](const std::string& why) {
        error = why;
        return std::nullopt;
    };
    if (!j.is_object() || j.value("format", "") != kFormat)
        return fail("not a replay (no \"format\": \"rebound-replay\")");
    if (j.value("version", 0) != kVersion)
        return fail("replay version " + j.value("version", Json()).dump() + " is not " +
                    std::to_string(kVersion));
    Replay r;
    if (!j.contains("level") || !j["level"].is_string() || j["level"].get<std::string>().empty())
        return fail("\"level\" must name a level");
    r.level = j["level"];
    if (!j.contains("seed") || !j["seed"].is_number_unsigned())
        return fail("\"seed\" must be a whole number of zero or more");
    r.seed = j["seed"];
    if (j.contains("max_time")) {
        const auto t = number(j, "max_time");
        if (!t || *t <= 0) return fail("\"max_time\" must be a number of seconds above 0");
        r.maxTime = static_cast<float>(*t);
    }
    if (j.contains("budget")) {
        if (!j["budget"].is_number_integer() || j["budget"].get<int>() < 1)
            return fail("\"budget\" must be a number of throws of 1 or more");
        r.budget = j["budget"].get<int>();
    }
    if (!j.contains("inputs") || !j["inputs"].is_array()) return fail("\"inputs\" must be a list");
    for (std::size_t i = 0; i < j["inputs"].size(); ++i) {
        const Json& input = j["inputs"][i];
        const std::string where = "input " + std::to_string(i + 1) + ": ";
        if (!input.is_object()) return fail(where + "not an object");
        const auto at = number(input, "at");
        if (input.contains("at") && (!at || *at < 0))
            return fail(where + "\"at\" must be a game time of zero or more");
        if (input.contains("throw")) {
            const auto angle = number(input, "throw");
            if (!angle) return fail(where + "\"throw\" must be an angle in degrees");
            r.throws.push_back({static_cast<float>(*angle),
                                at ? std::optional(static_cast<float>(*at)) : std::nullopt});
        } else if (input.contains("pointer")) {
            const auto kind =
                input["pointer"].is_string() ? kindNamed(input["pointer"]) : std::nullopt;
            const auto x = number(input, "x"), y = number(input, "y");
            if (!kind) return fail(where + "\"pointer\" must be down, move or up");
            if (!at) return fail(where + "a pointer action needs its game time \"at\"");
            if (!x || !y) return fail(where + "a pointer action needs its point \"x\" and \"y\"");
            r.pointer.push_back({*at, *kind, {static_cast<float>(*x), static_cast<float>(*y)}});
        } else {
            return fail(where + "neither a throw nor a pointer action");
        }
    }
    if (j.contains("outcome")) {
        if (!j["outcome"].is_string()) return fail("\"outcome\" must be won, lost or undecided");
        r.outcome = j["outcome"];
        if (r.outcome != "won" && r.outcome != "lost" && r.outcome != "undecided")
            return fail("\"outcome\" must be won, lost or undecided");
    }
    if (j.contains("game_time")) {
        r.gameTime = number(j, "game_time");
        if (!r.gameTime) return fail("\"game_time\" must be a number");
    }
    return r;
}

}  // namespace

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

std::optional<Replay> read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) return error = "cannot read " + file.string(), std::nullopt;
    const Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) return error = file.string() + ": not JSON", std::nullopt;
    auto replay = parse(j, error);
    if (!replay) error = file.string() + ": " + error;
    return replay;
}

bool write(const std::filesystem::path& file, const Replay& replay, std::string& error) {
    std::ofstream out(file);
    out << toJson(replay).dump(2) << "\n";
    out.close();
    if (!out) error = "cannot write " + file.string();
    return static_cast<bool>(out);
}

}  // namespace replay
