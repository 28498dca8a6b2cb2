#include "game/progress/LevelArea.h"

#include <limits>

#include "platform/core/json_text.h"

namespace {

bool readInt(const platform::Json& j, int* out) {
    if (!j.is_number_integer()) return false;
    const auto value = j.get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    *out = static_cast<int>(value);
    return true;
}

bool readString(const platform::Json& j, std::string* out) {
    if (!j.is_string()) return false;
    *out = j.get<std::string>();
    return true;
}

bool readAssetName(const platform::Json& j, std::string* out) {
    return readString(j, out) && platform::isContentPath(*out);
}

bool readMaterials(const platform::Json& j, std::map<std::string, std::string>* out) {
    if (!j.is_object()) return false;
    for (const auto& [from, to] : j.items()) {
        std::string name;
        if (!platform::isContentPath(from) || !readAssetName(to, &name)) return false;
        (*out)[from] = name;
    }
    return true;
}

std::string modeName(Enums::GameMode mode) {
    for (const auto& m : Enums::kGameModes)
        if (m.mode == mode) return std::string(m.name);
    return {};
}

std::string levelPrefix(const LevelArea& area) {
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

std::shared_ptr<LevelArea> LevelArea::fromJson(const platform::Json& document, std::string& error) {
    if (!document.is_object()) {
        error = "expected an object";
        return nullptr;
    }
    auto area = std::make_shared<LevelArea>();
    for (const auto& [key, value] : document.items()) {
        bool ok = false;
        if (key == "levelButtonPrefab") {
            ok = readString(value, &area->levelButtonPrefab);
        } else if (key == "backgroundImage") {
            ok = readString(value, &area->backgroundImage) &&
                 platform::isContentPath(area->backgroundImage);
        } else if (key == "areaIndex") {
            ok = readInt(value, &area->areaIndex);
        } else if (key == "levelsCount") {
            ok = readInt(value, &area->levelsCount) && area->levelsCount >= 0 &&
                 area->levelsCount <= LevelArea::kMaxLevels;
        } else if (key == "gameMode") {
            ok = value.is_string() && parseGameMode(value.get<std::string>(), &area->gameMode);
        } else if (key == "materials") {
            ok = readMaterials(value, &area->materials);
        } else if (key == "music") {
            ok = readAssetName(value, &area->music);
        } else {
            error = key + ": unknown key";
            return nullptr;
        }
        if (!ok) {
            error = key + (key == "levelsCount" ? ": expected a whole number from 0 to " +
                                                      std::to_string(LevelArea::kMaxLevels)
                           : key == "backgroundImage"
                               ? ": expected a picture name inside the content folder"
                           : key == "materials"
                               ? ": expected an object of material names inside the content folder"
                           : key == "music" ? ": expected a clip name inside the content folder"
                                            : ": wrong value");
            return nullptr;
        }
    }
    for (const char* key :
         {"levelButtonPrefab", "backgroundImage", "areaIndex", "levelsCount", "gameMode"}) {
        if (!document.contains(key)) {
            error = std::string(key) + ": missing";
            return nullptr;
        }
    }
    return area;
}

std::string LevelArea::levelName(int number) const {
    return levelPrefix(*this) + std::to_string(number);
}

bool LevelArea::holdsLevel(std::string_view sceneName) const {
    const std::string prefix = levelPrefix(*this);
    if (!sceneName.starts_with(prefix) || sceneName.size() == prefix.size()) return false;
    for (const char c : sceneName.substr(prefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

std::shared_ptr<const LevelArea> platform::AssetTraits<LevelArea>::load(
    const std::filesystem::path& file, std::string& error) {
    const std::string where = "level area \"" + file.stem().string() + "\": ";
    const auto doc = platform::readJsonFile(file, error);
    if (!doc) {
        error = where + error;
        return nullptr;
    }
    auto area = LevelArea::fromJson(*doc, error);
    if (!area) error = where + error;
    return area;
}
