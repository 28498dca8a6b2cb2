#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class ComponentRegistry;
class World;

struct AppOptions {
    std::filesystem::path content = "content";
    std::optional<std::filesystem::path> dataDir;  // default: the platform's per-user folder
    std::uint64_t seed = 0x5eed;
    std::function<void(ComponentRegistry&)> registerComponents;  // the game's component types
};

// Makes a world for the game: points storage and the log file at the data folder, seeds the
// random generator, reads the content and registers the component types it may name.
std::unique_ptr<World> createWorld(const AppOptions& options);

}  // namespace platform
