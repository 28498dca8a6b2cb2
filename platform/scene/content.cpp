/*
 * Reads the game's data folder. The layer table and build list are read on construction, while
 * scenes, templates and assets are read on request under one recursive lock. Scenes and templates
 * go through the same two stages, parsing and then field validation, and the second runs when the
 * first found no errors. Templates and assets are cached by name once loaded; scenes are cached
 * just when that was asked for. Names are checked with isContentPath before they become part of a
 * file path.
 */
#include "platform/scene/content.h"

#include "platform/core/format.h"
#include "platform/core/json_reader.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_parser.h"

namespace platform {

Template::Template(std::string name, ObjectDesc root)
    : name_(std::move(name)), root_(std::make_shared<const ObjectDesc>(std::move(root))) {}

namespace {

std::string joinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

}  // namespace

bool isContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    std::string_view rest = path;
    // Checking part by part refuses "a/../b" at its second part yet accepts a name such as "a..b",
    // where the dots are not a part of their own.
    while (!rest.empty()) {
        const std::string_view part = nextPathPart(rest);
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

Content::Content() = default;

Content::Content(std::filesystem::path root) : root_(std::move(root)) {
    readLayers();
    readBuildList();
}

void Content::readLayers() {
    const auto file = root_ / "layers.json";
    // A missing layer table is normal and gives no message; one that exists but cannot be read is
    // logged.
    if (!std::filesystem::exists(file)) return;
    JsonReader in("layers.json");
    auto json = in.parse(file);
    if (json && layers_.read(*json, in)) return;
    log::error(in.error() + "; using the default layer table");
}

void Content::readBuildList() {
    const auto file = root_ / "build.json";
    std::string error;
    auto json = readJsonFile(file, error);
    if (!json) {
        log::error("build list: " + error);
        return;
    }
    const auto scenes = json->find("scenes");
    if (scenes == json->end() || !scenes->is_array()) {
        log::error("build.json: expected {\"scenes\": [paths...]}");
        return;
    }
    for (const auto& path : *scenes) {
        if (!path.is_string() || !isContentPath(path.get<std::string>())) {
            log::error("build.json: skipping " + path.dump() +
                       ": a scene path must be a relative path inside the content folder");
            // A skipped entry takes no build index: in ["a.json", 5, "b.json"] the second scene
            // gets index 1, not 2.
            continue;
        }
        buildList_.push_back(path.get<std::string>());
    }
}

std::string Content::sceneName(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    // The file name without folder or extension: "levels/one.json" becomes "one".
    return std::filesystem::path(buildList_[buildIndex]).stem().string();
}

// Accepts either the short name or the full listed path. When two scenes in different folders
// share a short name, the first in build order is found; the path tells them apart.
int Content::buildIndexOf(std::string_view name) const {
    for (int i = 0; i < sceneCount(); ++i)
        if (sceneName(i) == name || scenePath(i) == name) return i;
    return -1;
}

std::optional<SceneDocument> Content::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log::error("no scene with build index " + std::to_string(buildIndex));
        return std::nullopt;
    }
    // Held through parsing and validation, both of which are given this object and may come back
    // for templates on the same thread; hence the recursive mutex.
    const std::lock_guard lock(cacheMutex_);
    if (const auto kept = parsedScenes_.find(buildIndex); kept != parsedScenes_.end())
        return *kept->second;
    const std::string& file = buildList_[buildIndex];
    std::string error;
    auto json = readJsonFile(root_ / file, error);
    if (!json) {
        log::error(file + ": " + error);
        return std::nullopt;
    }
    SceneParser parser(*this, file, false);
    SceneDocument document{sceneName(buildIndex), file, parser.parseScene(*json)};
    auto errors = parser.errors();
    if (errors.empty()) errors = validateFields(document.roots, file, *this);
    if (!errors.empty()) {
        for (const auto& e : errors) log::error(e);
        log::error(file + ": scene not loaded");
        return std::nullopt;
    }
    // Reached just by scenes without errors, so a failed one is read afresh at the next request.
    // Callers get their own copy of the document and cannot change the kept one.
    if (keepScenes_)
        parsedScenes_.emplace(buildIndex, std::make_shared<const SceneDocument>(document));
    return document;
}

std::shared_ptr<const Template> Content::findTemplate(std::string_view name) {
    std::string error;
    auto found = findTemplate(name, error);
    if (!found) log::error(error);
    return found;
}

std::shared_ptr<const Template> Content::findTemplate(std::string_view name, std::string& error) {
    const std::lock_guard lock(cacheMutex_);
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    const std::string key(name);
    if (!isContentPath(key)) {
        error = "template name \"" + key + "\" is not a plain name";
        return nullptr;
    }
    // A template enters the cache after its parse, so one that is still being parsed is found here
    // instead. If "a" copies "b" and "b" copies "a", the second request for "a" stops the
    // recursion.
    if (loading_.contains(key)) {
        error = "template \"" + key + "\" contains itself";
        return nullptr;
    }
    // The set holds the chain of templates now being parsed: with 32 names in it, the 33rd is
    // refused.
    if (loading_.size() >= kMaxTemplateNesting) {
        error = "template \"" + key + "\": templates nest deeper than " +
                std::to_string(kMaxTemplateNesting) + " levels";
        return nullptr;
    }
    if (root_.empty()) {
        error = "no template \"" + key + "\"";
        return nullptr;
    }
    const std::string file = "templates/" + key + ".json";
    auto json = readJsonFile(root_ / file, error);
    if (!json) {
        error = "no template \"" + key + "\" (" + error + ")";
        return nullptr;
    }
    loading_.insert(key);
    SceneParser parser(*this, file, true);
    ObjectDesc root = parser.parseTemplate(*json);
    // Removed before the errors are looked at; a name left behind after a failed parse would make
    // the next request report a cycle.
    loading_.erase(key);
    if (!parser.errors().empty()) {
        error = joinLines(parser.errors());
        return nullptr;
    }
    // Cached before its fields are checked, so a template may name itself in a field.
    auto made = std::make_shared<const Template>(key, std::move(root));
    templates_.emplace(key, made);
    const auto errors = validateFields({made->root()}, file, *this);
    if (!errors.empty()) {
        // Takes back the early entry, so that later requests do not get a template whose fields
        // failed the check.
        templates_.erase(key);
        error = joinLines(errors);
        return nullptr;
    }
    return made;
}

std::shared_ptr<const void> Content::findAsset(std::type_index type, std::string_view name,
                                               const char* folder, const char* extension,
                                               const AssetLoader& load, std::string& error) {
    const std::lock_guard lock(cacheMutex_);
    // The type is part of the key, so two kinds of asset can share a name. The cache is searched
    // before the folder is needed, which lets assets added in code be found without one.
    auto key = std::make_pair(type, std::string(name));
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    if (!isContentPath(key.second)) {
        error = "asset name \"" + key.second + "\" is not a plain name";
        return nullptr;
    }
    const auto file = root_ / folder / (key.second + extension);
    if (root_.empty() || !std::filesystem::exists(file)) {
        error = "no " + std::string(folder) + " asset \"" + key.second + "\"";
        return nullptr;
    }
    auto loaded = load(file, error);
    // A failed load is not remembered: the next request calls the loader again.
    if (loaded) assets_.emplace(std::move(key), loaded);
    return loaded;
}

}  // namespace platform
