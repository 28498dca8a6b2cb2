#pragma once

// The save file's streams built byte by byte from the format's record tables, shared by the
// format's tests, the save system's and the fuzz target's seed writer.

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


// The same save laid out in the other ways the format allows. Each must read as the same progress
// and write back as the golden stream.
struct Variant {
    const char* name;
    std::string bytes;
    std::string library = std::string(kGameLibrary);
};

inline std::vector<Variant> saveVariants() {
    const Progress p = afterWinningSecond();
    const auto& l = p.levels;
    std::vector<Variant> variants;
    variants.push_back({"in place", goldenStream()});

    {  // The array after the root's values, which name it by MemberReference.
        Bytes b;
        b.header(1).library(2, kGameLibrary).saveDataClass(1, 2);
        b.reference(3).reference(10).raw(counters(p));
        b.levelArray(3, 3, 2);
        b.levelClass(4, 2).raw(
            levelValues(l[0], Bytes().string(5, l[0].name), Bytes().gameModeClass(6, 2).i32(0)));
        b.classWithId(7, 4).raw(
            levelValues(l[1], Bytes().string(8, l[1].name), Bytes().classWithId(9, 6).i32(0)));
        b.classWithId(10, 4).raw(
            levelValues(l[2], Bytes().string(11, l[2].name), Bytes().classWithId(12, 6).i32(0)));
        variants.push_back({"array after the root", b.end().str()});
    }
    {  // Every object after its referrer, in first-reference order (lastLevel's object comes
       // first), the GameMode values in place with negative ids.
        Bytes b;
        b.header(1).library(2, kGameLibrary).saveDataClass(1, 2);
        b.reference(3).reference(4).raw(counters(p));
        b.levelArray(3, 3, 2).reference(5).reference(6).reference(4);
        b.levelClass(4, 2).raw(
            levelValues(l[2], Bytes().string(7, l[2].name), Bytes().gameModeClass(-8, 2).i32(0)));
        b.classWithId(5, 4).raw(
            levelValues(l[0], Bytes().string(9, l[0].name), Bytes().classWithId(-10, -8).i32(0)));
        b.classWithId(6, 4).raw(
            levelValues(l[1], Bytes().string(11, l[1].name), Bytes().classWithId(-12, -8).i32(0)));
        variants.push_back({"levels after the array", b.end().str()});
    }
    {  // levelName strings by reference, one defined at the top level after its use, one
       // defined earlier inside another level, and a library record inside the member values.
        Bytes b;
        b.header(1).library(2, kGameLibrary).saveDataClass(1, 2);
        b.levelArray(3, 3, 2);
        b.levelClass(4, 2).raw(
            levelValues(l[0], Bytes().reference(20), Bytes().gameModeClass(6, 2).i32(0)));
        b.classWithId(7, 4).raw(levelValues(l[1], Bytes().string(8, l[1].name),
                                            Bytes().library(30, "Other").classWithId(9, 6).i32(0)));
        b.classWithId(10, 4).raw(
            levelValues(l[2], Bytes().string(11, l[2].name), Bytes().classWithId(12, 6).i32(0)));
        b.reference(10).raw(counters(p));
        b.string(20, l[0].name);
        variants.push_back({"strings by reference", b.end().str()});
    }
    {  // Another library name and id; the stream is otherwise in place.
        const std::string library =
            "Rebound.Game, Version=2.1.0.0, Culture=neutral, "
            "PublicKeyToken=0123456789abcdef";
        Bytes b;
        b.header(1).library(40, library).saveDataClass(1, 40);
        b.levelArray(3, 3, 40);
        b.levelClass(4, 40).raw(
            levelValues(l[0], Bytes().string(5, l[0].name), Bytes().gameModeClass(6, 40).i32(0)));
        b.classWithId(7, 4).raw(
            levelValues(l[1], Bytes().string(8, l[1].name), Bytes().classWithId(9, 6).i32(0)));
        b.classWithId(10, 4).raw(
            levelValues(l[2], Bytes().string(11, l[2].name), Bytes().classWithId(12, 6).i32(0)));
        b.reference(10).raw(counters(p));
        variants.push_back({"another library", b.end().str(), library});
    }
    return variants;
}


// A catalogue with empty entries: one Level object among nulls of every run kind, the object
// named again by reference.
inline std::string nullRunsStream() {
    Bytes b;
    b.header(1).library(2, kGameLibrary).levelArray(1, 300, 2);
    b.null();
    b.levelClass(3, 2).raw(levelValues(afterWinningSecond().levels[0], Bytes().string(4, "a"),
                                       Bytes().gameModeClass(5, 2).i32(0)));
    b.nulls256(255).reference(3).nulls(42);
    return b.end().str();
}


// The record kinds a save does not use but other writers may: system classes, classes without
// member types (whose primitives come as MemberPrimitiveTyped), the single-array records, and the
// primitive types beyond Int32 and Boolean.
inline std::string otherRecordKindsStream() {
    Bytes b;
    b.header(1);
    b.u8(4).i32(1).text("System.Collections.Generic.List`1[[Other]]").i32(3);
    b.text("_items").text("_size").text("_version").u8(5).u8(0).u8(0).u8(8).u8(8);
    b.reference(2).i32(7).i32(9);
    b.u8(16).i32(2).i32(7);  // ArraySingleObject
    b.library(3, "Lib");
    b.u8(3).i32(4).text("Other").i32(2).text("count").text("name").i32(3);  // ClassWithMembers
    b.u8(8).u8(8).i32(-9).string(5, "first");
    b.u8(2).i32(6).text("System.Guid").i32(1).text("a").u8(8).u8(9).u64(1ull << 40);
    b.u8(17).i32(7).i32(3).string(8, "s").null().reference(8);         // ArraySingleString
    b.u8(15).i32(9).i32(2).u8(7).u8(0xFE).u8(0xFF).u8(0x01).u8(0x00);  // Int16 [-2, 1]
    b.u8(4).i32(10).text("Mix").i32(4).text("c").text("d").text("f").text("t");
    b.u8(0).u8(0).u8(0).u8(0).u8(3).u8(5).u8(11).u8(12);
    b.u8(0xC3).u8(0xA9).text("-1.5").i32(0x3FC00000).u64(600000000);
    b.classWithId(11, 10).u8('A').text("0").i32(0).u64(0);
    b.classWithId(12, 4).u8(8).u8(1).u8(1).null();
    return b.end().str();
}

// Every stream above by name: the fuzz target's seed corpus (fuzz/nrbf_seeds.cpp writes it).
inline std::vector<Variant> seedStreams() {
    std::vector<Variant> seeds = saveVariants();
    seeds.push_back({"null runs", nullRunsStream()});
    seeds.push_back({"other record kinds", otherRecordKindsStream()});
    return seeds;
}

}  // namespace platform::nrbf::golden
