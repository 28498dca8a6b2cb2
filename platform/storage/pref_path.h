#pragma once

#include <filesystem>
#include <optional>

namespace platform::storage {

// The system's per-application data folder, as the window backend's library reports it (it also
// creates the folder); nullopt when it cannot give one.
std::optional<std::filesystem::path> systemPrefPath();

}  // namespace platform::storage
