#include "game/play/LevelHints.h"

#include "platform/core/json_text.h"

const LevelHints::Hint* LevelHints::find(std::string_view level) const {
    for (const Hint& hint : hints)
        if (hint.level == level) return &hint;
    return nullptr;
}

namespace {

std::optional<LevelHints::Hint> readHint(const platform::Json& entry, std::string& error) {
    if (!entry.is_object()) {
        error = "expected an object";
        return std::nullopt;
    }
    LevelHints::Hint hint;
    for (const auto& [key, value] : entry.items()) {
        bool ok = false;
        if (key == "level" || key == "text") {
            ok = value.is_string() && !value.get<std::string>().empty();
            if (ok) (key == "level" ? hint.level : hint.text) = value.get<std::string>();
        } else if (key == "finger") {
            ok = value.is_boolean();
            if (ok) hint.finger = value.get<bool>();
        } else {
            error = key + ": unknown key";
            return std::nullopt;
        }
        if (!ok) {
            error = key + (key == "finger" ? ": expected true or false" : ": expected a text");
            return std::nullopt;
        }
    }
    for (const char* key : {"level", "text"})
        if (!entry.contains(key)) {
            error = std::string(key) + ": missing";
            return std::nullopt;
        }
    return hint;
}

}  // namespace

std::shared_ptr<LevelHints> LevelHints::fromJson(const platform::Json& document, std::string& error) {
    if (!document.is_object() || !document.contains("hints") || !document["hints"].is_array() ||
        document.size() != 1) {
        error = "expected {\"hints\": [...]} and nothing else";
        return nullptr;
    }
    auto result = std::make_shared<LevelHints>();
    for (std::size_t i = 0; i < document["hints"].size(); ++i) {
        auto hint = readHint(document["hints"][i], error);
        if (!hint) {
            error = "hints[" + std::to_string(i) + "]: " + error;
            return nullptr;
        }
        result->hints.push_back(std::move(*hint));
    }
    return result;
}

std::shared_ptr<const LevelHints> platform::AssetTraits<LevelHints>::load(
    const std::filesystem::path& file, std::string& error) {
    const std::string where = "level hints \"" + file.stem().string() + "\": ";
    const auto doc = platform::readJsonFile(file, error);
    if (!doc) {
        error = where + error;
        return nullptr;
    }
    auto hints = LevelHints::fromJson(*doc, error);
    if (!hints) error = where + error;
    return hints;
}
