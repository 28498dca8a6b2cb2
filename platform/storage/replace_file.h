#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::storage {

// writeFileAtomic without waiting for queued writes first: the writer thread's own step.
[[nodiscard]] bool replaceFile(const std::filesystem::path& file, std::string_view bytes,
                               std::string* why = nullptr);

// False for a file in the data folder while another copy of the game holds it.
bool mayChange(const std::filesystem::path& file);

// Whether atomic writes wait for the disk (setFlushToDisk).
bool flushesToDisk();

}  // namespace platform::storage
