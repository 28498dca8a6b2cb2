/*
 * Reads a hint file into a list and looks hints up by level name, rejecting the whole file at the
 * first bad entry so that a partly filled list is never returned.
 */
#include "game/play/LevelHints.h"

#include "platform/core/json_reader.h"

// The first match wins when a level is listed twice. The pointer leads into the list itself, so it
// holds only while this object lives and its list is unchanged.
const LevelHints::Hint* LevelHints::find(std::string_view level) const {
    for (const Hint& hint : hints)
        if (hint.level == level) return &hint;
    return nullptr;
}

std::shared_ptr<LevelHints> LevelHints::fromJson(const platform::Json& document,
                                                 platform::JsonReader& in) {
    const platform::Json* list = nullptr;
    if (!in.objectWithAll(document, "", {"hints"}) || !in.array(document, "hints", "", list))
        return nullptr;
    auto result = std::make_shared<LevelHints>();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const platform::Json& entry = (*list)[i];
        const std::string at = platform::JsonReader::item("hints", i);
        // A new hint for each entry, so a finger setting cannot carry over from the one before.
        Hint hint;
        if (!in.object(entry, at, {"level", "text", "finger"})) return nullptr;
        // Both texts go through the same checks, each written straight into its member: present,
        // of the right kind, and not empty.
        for (auto [key, out] : {std::pair{"level", &hint.level}, std::pair{"text", &hint.text}}) {
            const std::string where = platform::JsonReader::member(at, key);
            if (!in.required(entry, key, at)) return nullptr;
            if (!in.text(entry, key, at, *out)) return nullptr;
            if (out->empty()) {
                in.fail(where, "expected a text");
                return nullptr;
            }
        }
        if (!in.boolean(entry, "finger", at, hint.finger)) return nullptr;
        result->hints.push_back(std::move(hint));
    }
    return result;
}

std::shared_ptr<const LevelHints> platform::AssetTraits<LevelHints>::load(
    const std::filesystem::path& file, std::string& error) {
    platform::JsonReader in("ui/" + file.filename().string());
    const auto doc = in.parse(file);
    // The same reader serves parsing and conversion, so whichever step fails, its message is the
    // one handed back below.
    auto hints = doc ? LevelHints::fromJson(*doc, in) : nullptr;
    if (!hints) error = in.error();
    return hints;
}
