#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class ComponentRegistry;
class Content;
class World;

struct AppOptions {
    std::filesystem::path content = "content";
    std::optional<std::filesystem::path> dataDir;  // default: the platform's per-user folder
    std::uint64_t seed = 0x5eed;
    std::function<void(ComponentRegistry&)> registerComponents;  // the game's component types
    bool soundDevice = true;  // false: mix into memory only (headless tools)
    bool mixSound = true;     // with no device, false: no mixing at all (the game is the same)
};

// Reads the content folder and registers the component types its scene data may name: the
// platform's own and the game's.
[[nodiscard]] std::shared_ptr<Content> loadContent(const AppOptions& options);

// Makes a world for the game: points storage and the log file at the data folder, seeds the
// world's random generator, reads its settings store from that folder, loads the content and
// adds every module, in the order a frame drives them (physics, animation, the UI's pointer
// handling, cameras and visibility, sound, the overlay, the development view). No module joins later. Where another copy of the game holds the data
// folder, one warning and a notice on screen say that this one will not save progress.
std::unique_ptr<World> createWorld(const AppOptions& options);
// The same over content already read, for tools that make many worlds and read it once.
std::unique_ptr<World> createWorld(const AppOptions& options, std::shared_ptr<Content> content);

}  // namespace platform
