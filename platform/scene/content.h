#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/layer_table.h"

namespace platform {

struct ObjectDesc;
struct SceneDocument;

// An object template: a tree of objects and components that can be copied into a scene.
class Template {
public:
    Template(std::string name, ObjectDesc root);
    const std::string& name() const { return name_; }
    const ObjectDesc& root() const { return *root_; }

private:
    std::string name_;
    std::shared_ptr<const ObjectDesc> root_;
};

// The game's data folder: build list, layer table, scenes and templates, and the component
// types that scene data may name. Without a folder it holds an empty build list and the
// default layer table (tests build their objects in code).
class Content {
public:
    // Templates that copy templates are read recursively; a chain longer than this is refused.
    static constexpr std::size_t kMaxTemplateNesting = 32;

    Content();
    explicit Content(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    ComponentRegistry& components() { return components_; }
    const ComponentRegistry& components() const { return components_; }
    LayerTable& layers() { return layers_; }
    const LayerTable& layers() const { return layers_; }

    // The build list: scene files in build order, as paths relative to the content folder.
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    const std::string& scenePath(int buildIndex) const { return buildList_.at(buildIndex); }
    std::string sceneName(int buildIndex) const;
    int buildIndexOf(std::string_view sceneName) const;  // -1 when not in the build list

    // Parses and checks a scene of the build list. Errors are logged (file, object path, field)
    // and give nullopt. Scenes, templates and assets may be read from a worker thread (a
    // background load) while the main thread asks for them: one lock keeps their caches.
    [[nodiscard]] std::optional<SceneDocument> loadScene(int buildIndex);
    // From now on each scene is read and checked once and its parsed data reused, for tools that
    // load the same scenes many times; off by default, so edited files are read again.
    void keepParsedScenes() { keepScenes_ = true; }
    // A template by name (content/templates/NAME.json), parsed once. Errors are logged and give
    // null.
    [[nodiscard]] std::shared_ptr<const Template> findTemplate(std::string_view name);
    // Parses a template without logging: the error goes to `error`.
    [[nodiscard]] std::shared_ptr<const Template> findTemplate(std::string_view name,
                                                               std::string& error);

    // An asset by name (content/FOLDER/NAME.EXT), read once and shared. Null with `error` set
    // when it is missing or cannot be read.
    template <Asset T>
    [[nodiscard]] std::shared_ptr<const T> asset(std::string_view name, std::string& error) {
        return std::static_pointer_cast<const T>(findAsset(
            typeid(T), name, AssetTraits<T>::folder, AssetTraits<T>::extension,
            [](const std::filesystem::path& file, std::string& why) {
                return std::shared_ptr<const void>(AssetTraits<T>::load(file, why));
            },
            error));
    }
    using AssetLoader =
        std::function<std::shared_ptr<const void>(const std::filesystem::path&, std::string&)>;
    std::shared_ptr<const void> findAsset(std::type_index type, std::string_view name,
                                          const char* folder, const char* extension,
                                          const AssetLoader& load, std::string& error);
    // Adds an asset made in code (tests, generated assets).
    template <Asset T>
    void addAsset(std::string name, std::shared_ptr<const T> made) {
        const std::lock_guard lock(cacheMutex_);
        assets_[std::make_pair(std::type_index(typeid(T)), std::move(name))] = std::move(made);
    }

private:
    void readBuildList();
    void readLayers();

    std::filesystem::path root_;
    ComponentRegistry components_;
    LayerTable layers_;
    std::vector<std::string> buildList_;
    bool keepScenes_ = false;
    std::map<int, std::shared_ptr<const SceneDocument>> parsedScenes_;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates_;
    std::set<std::string, std::less<>> loading_;  // templates being parsed, to catch cycles
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets_;
    // Held for a whole parse: templates nest, and `loading_` belongs to one parse at a time.
    std::recursive_mutex cacheMutex_;
};

}  // namespace platform
