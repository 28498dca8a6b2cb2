#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Enums {

// The game modes; a level scene belongs to the mode whose name its file name contains.
enum class GameMode : std::int32_t { Classic = 0 };

struct GameModeName {
    GameMode mode;
    std::string_view name;
};

// Every mode with its name, in enumeration order.
inline constexpr std::array<GameModeName, 1> kGameModes{{{GameMode::Classic, "Classic"}}};

}  // namespace Enums
