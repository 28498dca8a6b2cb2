#include "game/progress/LevelArea.h"

#include <climits>

#include "platform/core/json_reader.h"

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
    Enums::GameMode mode{};
    if (!j.is_string() || !parseGameMode(j.get<std::string>(), &mode))
        return r.fail("expected a game mode name");
    if (out) *out = mode;
    return true;
}

std::shared_ptr<LevelArea> LevelArea::fromJson(const platform::Json& document,
                                               platform::JsonReader& in) {
    if (!in.objectWithAll(
            document, "",
            {"levelButtonPrefab", "backgroundImage", "areaIndex", "levelsCount", "gameMode"}))
        return nullptr;
    auto area = std::make_shared<LevelArea>();
    std::string mode;
    if (!in.text(document, "levelButtonPrefab", "", area->levelButtonPrefab) ||
        !in.text(document, "backgroundImage", "", area->backgroundImage) ||
        !in.integer(document, "areaIndex", "", {INT_MIN, INT_MAX}, area->areaIndex) ||
        !in.integer(document, "levelsCount", "", {0, kMaxLevels}, area->levelsCount) ||
        !in.text(document, "gameMode", "", mode))
        return nullptr;
    if (!platform::isContentPath(area->backgroundImage)) {
        in.fail("backgroundImage", "expected a picture name inside the content folder");
        return nullptr;
    }
    if (!parseGameMode(mode, &area->gameMode)) {
        in.fail("gameMode", "expected a game mode name");
        return nullptr;
    }
    return area;
}

std::shared_ptr<const LevelArea> platform::AssetTraits<LevelArea>::load(
    const std::filesystem::path& file, std::string& error) {
    platform::JsonReader in("ui/areas/" + file.filename().string());
    const auto doc = in.parse(file);
    auto area = doc ? LevelArea::fromJson(*doc, in) : nullptr;
    if (!area) error = in.error();
    return area;
}
