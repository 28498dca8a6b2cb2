#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/progress/SaveData.h"

// The save record as a stream of the binary object-graph format, and back.
namespace save_stream {

// The full name of the library the save's classes belong to. Files of every build carry it; the
// reader accepts any name.
inline constexpr std::string_view kLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::string encode(const SaveData& data);

// What decoding found: a save record, nothing because the root is some other kind of object, or
// a reason why the bytes are not a save stream.
struct Decoded {
    std::optional<SaveData> data;
    std::string error;  // empty unless the bytes could not be decoded
};
[[nodiscard]] Decoded decode(std::string_view bytes);

}  // namespace save_stream
