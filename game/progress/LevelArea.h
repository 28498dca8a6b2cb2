#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/progress/GameMode.h"
#include "platform/scene/assets.h"
#include "platform/scene/fields.h"

namespace platform {
class JsonReader;
}

// One area of the level-select screen: which levels it shows, on which picture, with which
// button; and how its levels look and sound in play. Stored as content/ui/areas/NAME.json; the
// first five keys are required, the last two optional:
//     {"levelButtonPrefab": "LevelButton", "backgroundImage": "menu/area_1",
//      "areaIndex": 1, "levelsCount": 8, "gameMode": "Classic",
//      "materials": {"Floor": "FloorSand"}, "music": "area2"}
class LevelArea {
public:
    std::string levelButtonPrefab;  // template name
    std::string backgroundImage;    // picture name (content/ui/NAME.png)
    int areaIndex = 0;
    int levelsCount = 0;  // 0 .. kMaxLevels
    static constexpr int kMaxLevels = 100;
    Enums::GameMode gameMode = Enums::GameMode::Classic;
    // Material names the area's levels draw in place of the templates' own ones.
    std::map<std::string, std::string> materials;
    std::string music;  // the loop its levels play; empty keeps the level's own

    // The scene name of the area's level `number` (Classic_Level_2_3).
    std::string levelName(int number) const;
    // Whether the scene is one of the area's levels by the naming scheme, whatever levelsCount.
    bool holdsLevel(std::string_view sceneName) const;

    // Null with the reader's error set when a key is missing, unknown or of the wrong kind.
    [[nodiscard]] static std::shared_ptr<LevelArea> fromJson(const platform::Json& document,
                                                             platform::JsonReader& in);
};

// A mode by its name ("Classic"); false for any other name.
[[nodiscard]] bool parseGameMode(std::string_view name, Enums::GameMode* out);

template <>
struct platform::AssetTraits<LevelArea> {
    static constexpr const char* folder = "ui/areas";
    static constexpr const char* extension = ".json";
    [[nodiscard]] static std::shared_ptr<const LevelArea> load(const std::filesystem::path& file,
                                                               std::string& error);
};

// Scene data names a mode by its name.
template <>
struct platform::FieldCodec<Enums::GameMode> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, Enums::GameMode* out);
    static std::string type() { return "game mode name (\"Classic\")"; }
};
