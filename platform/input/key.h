#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The keyboard keys the game and its tools can see. Unknown stands for every other key.
enum class Key {
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Escape, Enter, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Left, Right, Up, Down,
    Unknown
    // clang-format on
};

inline constexpr int keyCount = static_cast<int>(Key::Unknown) + 1;

// The key's name as written in input scripts: "D", "Num7", "F1", "Escape", "Space"...
std::string_view keyName(Key key);

// The key with that name, ignoring case; digits may also be written alone ("7" for Num7).
// nullopt for names that are no key (including "Unknown").
std::optional<Key> keyFromName(std::string_view name);

}  // namespace platform
