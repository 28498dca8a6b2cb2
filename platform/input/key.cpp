/*
 * Translates between keys and their names through one table indexed by the enumeration's value, so
 * the table and the enumeration must change together.
 */
#include "platform/input/key.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {
namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, keyCount> names = {
    "A",         "B",    "C",    "D",    "E",     "F",    "G",     "H",      "I",     "J",
    "K",         "L",    "M",    "N",    "O",     "P",    "Q",     "R",      "S",     "T",
    "U",         "V",    "W",    "X",    "Y",     "Z",    "Num0",  "Num1",   "Num2",  "Num3",
    "Num4",      "Num5", "Num6", "Num7", "Num8",  "Num9", "Space", "Escape", "Enter", "Tab",
    "Backspace", "F1",   "F2",   "F3",   "F4",    "F5",   "F6",    "F7",     "F8",    "F9",
    "F10",       "F11",  "F12",  "Left", "Right", "Up",   "Down",  "Unknown"};
// A missing name would leave the last element empty and fail here; a surplus one does not fit the
// array. Two swapped names go unnoticed.
static_assert(names.back() == "Unknown", "one name per key");

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // With both ends given, texts of different length compare unequal. The casts matter because
    // tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string_view keyName(Key key) {
    auto index = static_cast<size_t>(key);
    return index < names.size() ? names[index] : names.back();
}

std::optional<Key> keyFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        // "7" gives Num0 + 7, which is Num7; this relies on the digits being consecutive in the
        // enumeration.
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
    }
    for (int index = 0; index < static_cast<int>(Key::Unknown); ++index) {
        if (equalIgnoringCase(name, names[index])) return static_cast<Key>(index);
    }
    return std::nullopt;
}

}  // namespace platform
