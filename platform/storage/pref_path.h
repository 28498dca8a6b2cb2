#pragma once

#include <filesystem>
#include <optional>

namespace platform::storage {

// The system's per-application data folder, as the window backend's library reports it (it also
// creates the folder); nullopt when it cannot give one.
std::optional<std::filesystem::path> systemPrefPath();

// Called after a file in the data folder was replaced or removed. A desktop's files are on its
// disk already; the browser copies its folder into the page's persistent storage.
void persistDataFolder();

}  // namespace platform::storage
