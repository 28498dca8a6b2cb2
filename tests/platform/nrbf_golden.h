#pragma once

// The save file's streams built byte by byte from the format's record tables, shared by the
// format's tests and the save system's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::nrbf::golden {

// Streams are built here byte by byte from the format's record tables, never with the writer, so
// that a test compares the writer against the format and not against itself.
class Bytes {
public:
    Bytes& u8(int value) {
        bytes_.push_back(static_cast<char>(value));
        return *this;
    }
    Bytes& i32(std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    Bytes& u64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    // The byte length as a 7-bit-group prefix, then the bytes.
    Bytes& text(std::string_view value) {
        std::size_t length = value.size();
        for (; length >= 0x80; length >>= 7) u8(0x80 | (length & 0x7F));
        u8(static_cast<int>(length));
        bytes_.append(value);
        return *this;
    }
    Bytes& raw(const Bytes& other) {
        bytes_.append(other.bytes_);
        return *this;
    }

    Bytes& header(std::int32_t rootId) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    Bytes& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).text(name); }
    Bytes& classWithId(std::int32_t id, std::int32_t metadataId) {
        return u8(1).i32(id).i32(metadataId);
    }
    Bytes& string(std::int32_t id, std::string_view value) { return u8(6).i32(id).text(value); }
    Bytes& reference(std::int32_t id) { return u8(9).i32(id); }
    Bytes& null() { return u8(10); }
    Bytes& nulls256(int count) { return u8(13).u8(count); }
    Bytes& nulls(std::int32_t count) { return u8(14).i32(count); }
    Bytes& end() { return u8(11); }

    // The game's three classes, as ClassWithMembersAndTypes records of library `lib`.
    Bytes& saveDataClass(std::int32_t id, std::int32_t lib) {
        u8(5).i32(id).text("SaveData").i32(8);
        for (const char* name : {"levels", "lastLevel", "levelCount", "levelCompleted", "levelLoop",
                                 "rateUsDisabled", "rateUsNextShowDatetime", "noAdsPurchased"}) {
            text(name);
        }
        u8(4).u8(4).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
        text("Level[]").i32(lib).text("Level").i32(lib);
        return u8(8).u8(8).u8(8).u8(1).u8(13).u8(1).i32(lib);
    }
    Bytes& levelClass(std::int32_t id, std::int32_t lib) {
        u8(5).i32(id).text("Level").i32(7);
        for (const char* name :
             {"ID", "levelName", "levelNumber", "gameMode", "result", "locked", "completed"}) {
            text(name);
        }
        u8(0).u8(1).u8(0).u8(4).u8(0).u8(0).u8(0);
        u8(8).u8(8).text("Enums.GameMode").i32(lib).u8(8).u8(1).u8(1);
        return i32(lib);
    }
    Bytes& gameModeClass(std::int32_t id, std::int32_t lib) {
        return u8(5).i32(id).text("Enums.GameMode").i32(1).text("value__").u8(0).u8(8).i32(lib);
    }
    // BinaryArray, Single, rank 1, items of class "Level".
    Bytes& levelArray(std::int32_t id, std::int32_t length, std::int32_t lib) {
        return u8(7).i32(id).u8(0).i32(1).i32(length).u8(4).text("Level").i32(lib);
    }

    const std::string& str() const { return bytes_; }

private:
    std::string bytes_;
};

inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct LevelState {
    std::int32_t id;
    std::string name;
    std::int32_t number;
    std::int32_t result;
    bool locked;
    bool completed;
};

struct Progress {
    std::vector<LevelState> levels;
    std::size_t lastLevel;  // index into levels
    std::int32_t levelCount;
    std::int32_t levelCompleted;
    std::int32_t levelLoop;
};

// Three levels; the second was won with 3 stars, so the third is unlocked and comes next.
inline Progress afterWinningSecond() {
    return {{{2, "Classic_Level_1_1", 1, 0, false, false},
             {3, "Classic_Level_1_2", 2, 3, false, true},
             {4, "Classic_Level_1_3", 3, 0, false, false}},
            2,
            2,
            1,
            1};
}

// The member values of one Level, with its levelName and gameMode records given.
inline Bytes levelValues(const LevelState& level, const Bytes& name, const Bytes& gameMode) {
    Bytes values;
    values.i32(level.id).raw(name).i32(level.number).raw(gameMode);
    return values.i32(level.result).u8(level.locked).u8(level.completed);
}

inline Bytes counters(const Progress& progress) {
    Bytes values;
    values.i32(progress.levelCount).i32(progress.levelCompleted).i32(progress.levelLoop);
    return values.u8(0).u64(0).u8(0);
}

// The stream the writer must give for the afterWinningSecond() progress: everything in place at
// its first use, ids in writing order, lastLevel a reference to the third array item.
inline std::string goldenStream(std::string_view library = kGameLibrary) {
    const Progress p = afterWinningSecond();
    Bytes b;
    b.header(1).library(2, library).saveDataClass(1, 2);
    b.levelArray(3, 3, 2);
    b.levelClass(4, 2).raw(levelValues(p.levels[0], Bytes().string(5, p.levels[0].name),
                                       Bytes().gameModeClass(6, 2).i32(0)));
    b.classWithId(7, 4).raw(levelValues(p.levels[1], Bytes().string(8, p.levels[1].name),
                                        Bytes().classWithId(9, 6).i32(0)));
    b.classWithId(10, 4).raw(levelValues(p.levels[2], Bytes().string(11, p.levels[2].name),
                                         Bytes().classWithId(12, 6).i32(0)));
    b.reference(10).raw(counters(p));
    return b.end().str();
}

}  // namespace platform::nrbf::golden
