#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// JSON nested deeper than this is refused: readers and error messages walk values recursively.
inline constexpr int kMaxJsonDepth = 100;

// Parses the JSON text of a content or data file. Null with `error` set ("line L, column C:
// why") when it is not JSON or is nested too deep.
[[nodiscard]] std::optional<nlohmann::json> parseJsonText(std::string_view text,
                                                          std::string& error);

// Reads and parses a JSON file. `error` names the file when it cannot be read; the caller names
// it for errors in its text.
[[nodiscard]] std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file,
                                                         std::string& error);

}  // namespace platform
