/*
 * Reads an area description from JSON and ties areas to scenes through a shared name prefix.
 * Loading parses the file, checks the required keys, reads the values and validates names and
 * mode, giving up at the first failure with a null result and the reader's error. levelName and
 * holdsLevel build on the same prefix, so the names one makes are recognised by the other.
 */
#include "game/progress/LevelArea.h"

#include <climits>

#include "platform/core/json_reader.h"

namespace {

std::string modeName(Enums::GameMode mode) {
    for (const auto& m : Enums::kGameModes)
        if (m.mode == mode) return std::string(m.name);
    return {};
}

std::string levelPrefix(const LevelArea& area) {
    // Area 2 of Classic gives "Classic_Level_2_". The closing underscore keeps area 1 from
    // claiming the levels of area 12.
    return modeName(area.gameMode) + "_Level_" + std::to_string(area.areaIndex) + "_";
}

}  // namespace

bool parseGameMode(std::string_view name, Enums::GameMode* out) {
    for (const auto& mode : Enums::kGameModes) {
        if (mode.name != name) continue;
        *out = mode.mode;
        return true;
    }
    return false;
}

bool platform::FieldCodec<Enums::GameMode>::read(const Json& j, FieldReader& r,
                                                 Enums::GameMode* out) {
    // Parsed into a local because out may be null here, while parseGameMode writes through its
    // pointer on a match.
    Enums::GameMode mode{};
    if (!j.is_string() || !parseGameMode(j.get<std::string>(), &mode))
        return r.fail("expected a game mode name");
    if (out) *out = mode;
    return true;
}

std::shared_ptr<LevelArea> LevelArea::fromJson(const platform::Json& document,
                                               platform::JsonReader& in) {
    static constexpr std::string_view kRequired[] = {
        "levelButtonPrefab", "backgroundImage", "areaIndex", "levelsCount", "gameMode"};
    if (!in.object(document, "",
                   {"levelButtonPrefab", "backgroundImage", "areaIndex", "levelsCount", "gameMode",
                    "materials", "music"}))
        return nullptr;
    // Checked ahead of the reads so that an absent key is reported as "missing" under its own
    // name.
    for (const std::string_view key : kRequired)
        if (!document.contains(key)) {
            in.fail(std::string(key), "missing");
            return nullptr;
        }
    auto area = std::make_shared<LevelArea>();
    std::string mode;
    if (!in.text(document, "levelButtonPrefab", "", area->levelButtonPrefab) ||
        !in.text(document, "backgroundImage", "", area->backgroundImage) ||
        !in.integer(document, "areaIndex", "", {INT_MIN, INT_MAX}, area->areaIndex) ||
        !in.integer(document, "levelsCount", "", {0, kMaxLevels}, area->levelsCount) ||
        !in.text(document, "gameMode", "", mode) || !in.text(document, "music", "", area->music))
        return nullptr;
    if (!platform::isContentPath(area->backgroundImage)) {
        in.fail("backgroundImage", "expected a picture name inside the content folder");
        return nullptr;
    }
    if (!parseGameMode(mode, &area->gameMode)) {
        in.fail("gameMode", "expected a game mode name");
        return nullptr;
    }
    // The path check applies only when the key is present, as an area without music keeps an empty
    // name.
    if (document.contains("music") && !platform::isContentPath(area->music)) {
        in.fail("music", "expected a clip name inside the content folder");
        return nullptr;
    }
    if (!in.members(document, "materials", "",
                    [&](const std::string& from, const platform::Json& to, const std::string& at) {
                        // The type test must come before get, which throws on a value that is not
                        // a string.
                        if (!platform::isContentPath(from) || !to.is_string() ||
                            !platform::isContentPath(to.get<std::string>()))
                            return in.fail(at, "expected a material name inside the content folder");
                        area->materials[from] = to.get<std::string>();
                        return true;
                    }))
        return nullptr;
    return area;
}

std::string LevelArea::levelName(int number) const {
    return levelPrefix(*this) + std::to_string(number);
}

bool LevelArea::holdsLevel(std::string_view sceneName) const {
    const std::string prefix = levelPrefix(*this);
    // Something must follow the prefix, and it must be digits only: "Classic_Level_2_3" passes,
    // while "Classic_Level_2_" and "Classic_Level_2_3b" do not.
    if (!sceneName.starts_with(prefix) || sceneName.size() == prefix.size()) return false;
    for (const char c : sceneName.substr(prefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

std::shared_ptr<const LevelArea> platform::AssetTraits<LevelArea>::load(
    const std::filesystem::path& file, std::string& error) {
    platform::JsonReader in("ui/areas/" + file.filename().string());
    const auto doc = in.parse(file);
    // A file that fails to parse skips fromJson, and either kind of failure leaves its message in
    // the reader for error.
    auto area = doc ? LevelArea::fromJson(*doc, in) : nullptr;
    if (!area) error = in.error();
    return area;
}
