#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/assets.h"
#include "platform/scene/fields.h"

namespace platform {
class JsonReader;
}

// The first-time help of the levels: a line for the first level of each area, and on the very
// first one a finger that shows how to aim. Stored as content/ui/NAME.json:
//     {"hints": [{"level": "Classic_Level_1_1", "text": "Press and drag to aim", "finger": true},
//                {"level": "Classic_Level_3_1", "text": "Bombs blow up everything near them"}]}
// `level` and `text` are required, `finger` (false) optional.
class LevelHints {
public:
    struct Hint {
        std::string level;
        std::string text;
        bool finger = false;
    };
    std::vector<Hint> hints;

    // The hint of that level; null when it has none.
    const Hint* find(std::string_view level) const;

    // Null with the reader's error set when a key is missing, unknown or of the wrong kind.
    [[nodiscard]] static std::shared_ptr<LevelHints> fromJson(const platform::Json& document,
                                                              platform::JsonReader& in);
};

template <>
struct platform::AssetTraits<LevelHints> {
    static constexpr const char* folder = "ui";
    static constexpr const char* extension = ".json";
    [[nodiscard]] static std::shared_ptr<const LevelHints> load(const std::filesystem::path& file,
                                                                std::string& error);
};
