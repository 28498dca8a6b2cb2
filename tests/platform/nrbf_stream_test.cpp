/*
 * Checks the writer and the reader of the binary serialization format against golden bytes and
 * against each other. Tests build a Graph by hand or a stream with Bytes, pass it to write or
 * read, and compare bytes, values or error texts; reencode chains both calls, so a stream can be
 * compared with its own rewrite. saveGraph turns a Progress into the graph the writer gets, and
 * expectProgress looks for the same Progress in a graph from the reader. Objects refer to each
 * other by address, so a graph has to outlive the pointers taken from it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "nrbf_golden.h"
#include "platform/storage/nrbf.h"

namespace platform::nrbf {
namespace {

using namespace golden;


// The game's classes as its save code declares them.
struct SaveClasses {
    // The library name goes into the class descriptions and into the member types that refer to
    // game classes, and both must get the same string. Member order matters too: it fixes the
    // order of names, types and values in the stream, so swapping two entries changes the bytes
    // that are compared with the golden stream.
    explicit SaveClasses(std::string library = std::string(kGameLibrary)) {
        auto i32 = MemberType::primitive(PrimitiveType::Int32);
        auto boolean = MemberType::primitive(PrimitiveType::Boolean);
        gameMode = std::make_shared<ClassInfo>(
            ClassInfo{"Enums.GameMode", library, {{"value__", i32}}, true});
        level = std::make_shared<ClassInfo>(
            ClassInfo{"Level",
                      library,
                      {{"ID", i32},
                       {"levelName", MemberType::string()},
                       {"levelNumber", i32},
                       {"gameMode", MemberType::ofClass("Enums.GameMode", library)},
                       {"result", i32},
                       {"locked", boolean},
                       {"completed", boolean}},
                      true});
        saveData = std::make_shared<ClassInfo>(
            ClassInfo{"SaveData",
                      library,
                      {{"levels", MemberType::ofClass("Level[]", library)},
                       {"lastLevel", MemberType::ofClass("Level", library)},
                       {"levelCount", i32},
                       {"levelCompleted", i32},
                       {"levelLoop", i32},
                       {"rateUsDisabled", boolean},
                       {"rateUsNextShowDatetime", MemberType::primitive(PrimitiveType::DateTime)},
                       {"noAdsPurchased", boolean}},
                      true});
    }
    std::shared_ptr<const ClassInfo> saveData, level, gameMode;
};

// Adds an enum object and a level object per level, then the save object that ties them together.
// progress.lastLevel has to be a valid index into progress.levels, so an empty list cannot be
// passed. References from addArray and addObject stay in use while more objects are added, and the
// objects point at each other when the graph is returned, so they must keep their addresses in
// both cases.
Graph saveGraph(const Progress& progress, const SaveClasses& classes = SaveClasses()) {
    Graph graph;
    auto& levels = graph.addArray(MemberType::ofClass("Level", *classes.level->library),
                                  progress.levels.size());
    for (std::size_t i = 0; i < progress.levels.size(); ++i) {
        const LevelState& state = progress.levels[i];
        auto& mode = graph.addObject(classes.gameMode);
        mode.set("value__", Primitive::int32(0));
        auto& level = graph.addObject(classes.level);
        level.set("ID", Primitive::int32(state.id));
        level.set("levelName", state.name);
        level.set("levelNumber", Primitive::int32(state.number));
        level.set("gameMode", &mode);
        level.set("result", Primitive::int32(state.result));
        level.set("locked", Primitive::boolean(state.locked));
        level.set("completed", Primitive::boolean(state.completed));
        levels.items()[i] = &level;
    }
    auto& save = graph.addObject(classes.saveData);
    save.set("levels", &levels);
    // Takes over the array's entry, a pointer, so lastLevel and the array name one object. The
    // writer then emits a reference for it in place of a second copy of the level.
    save.set("lastLevel", levels.items()[progress.lastLevel]);
    save.set("levelCount", Primitive::int32(progress.levelCount));
    save.set("levelCompleted", Primitive::int32(progress.levelCompleted));
    save.set("levelLoop", Primitive::int32(progress.levelLoop));
    save.set("rateUsDisabled", Primitive::boolean(false));
    save.set("rateUsNextShowDatetime", Primitive::dateTime(0));
    save.set("noAdsPurchased", Primitive::boolean(false));
    graph.root = &save;
    return graph;
}

// What the game reads back: every field through the accessors, and lastLevel as the very object
// in the array.
void expectProgress(const Graph& graph, const Progress& expected) {
    // The ASSERT checks guard the lines after them: a wrong type or length would otherwise mean a
    // null pointer or an index past the end. Inside a helper they leave this function and not the
    // calling test, which runs on with the failure recorded.
    const ClassObject* save = asObject(graph.root);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->info().name, "SaveData");
    const ArrayObject* levels = asArray(save->member("levels"));
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->items().size(), expected.levels.size());
    for (std::size_t i = 0; i < expected.levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const LevelState& want = expected.levels[i];
        const ClassObject* level = asObject(levels->items()[i]);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(asInt32(level->member("ID")), want.id);
        ASSERT_NE(asString(level->member("levelName")), nullptr);
        EXPECT_EQ(*asString(level->member("levelName")), want.name);
        EXPECT_EQ(asInt32(level->member("levelNumber")), want.number);
        const ClassObject* mode = asObject(level->member("gameMode"));
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(asInt32(mode->member("value__")), 0);
        EXPECT_EQ(asInt32(level->member("result")), want.result);
        EXPECT_EQ(asBool(level->member("locked")), want.locked);
        EXPECT_EQ(asBool(level->member("completed")), want.completed);
    }
    EXPECT_EQ(asObject(save->member("lastLevel")), asObject(levels->items()[expected.lastLevel]));
    EXPECT_EQ(asInt32(save->member("levelCount")), expected.levelCount);
    EXPECT_EQ(asInt32(save->member("levelCompleted")), expected.levelCompleted);
    EXPECT_EQ(asInt32(save->member("levelLoop")), expected.levelLoop);
}

// Gives text such as "0a ff ", so a failed comparison can be lined up byte by byte. Reading
// through unsigned char matters: a plain char of 0xff may be negative and would print as ffffffff.
// Two digits, a space and the terminating zero fill the four chars of cell exactly.
std::string hex(const std::string& bytes) {
    std::string out;
    char cell[4];
    for (unsigned char c : bytes) {
        std::snprintf(cell, sizeof cell, "%02x ", c);
        out += cell;
    }
    return out;
}

// write(read(bytes)), which must succeed.
std::string reencode(const std::string& bytes) {
    // A function that returns a value cannot use ASSERT, so a failure is recorded with ADD_FAILURE
    // and an empty string comes back. A caller that compares it with a real stream then fails as
    // well, right after the cause.
    auto graph = read(bytes);
    if (!graph) {
        ADD_FAILURE() << graph.error();
        return {};
    }
    auto again = write(*graph);
    if (!again) {
        ADD_FAILURE() << again.error();
        return {};
    }
    return *again;
}

// Three levels make 14 records before MessageEnd: header, library, save, array, three per level
// (level, name, enum) and the reference for lastLevel.
TEST(NrbfWriter, SaveAfterWinningTheSecondOfThreeLevelsIsTheGoldenStream) {
    const auto bytes = write(saveGraph(afterWinningSecond()));
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(hex(*bytes), hex(goldenStream()));
}

TEST(NrbfWriter, TextsAreUtf8WithTheirByteLengthInSevenBitGroups) {
    struct Case {
        std::string text;
        std::vector<int> prefix;
    };
    // A length is written lowest seven bits first, with 0x80 set on each byte but the last. 128
    // gives seven zero bits plus the flag, 0x80, then 0x01; 16383 is fourteen one bits, 0xff 0x7f.
    // The long cases sit on both sides of the steps from one to two and from two to three bytes.
    const Case cases[] = {
        {"", {0x00}},
        {std::string(127, 'a'), {0x7f}},
        {std::string(128, 'a'), {0x80, 0x01}},
        {std::string(16383, 'a'), {0xff, 0x7f}},
        {std::string(16384, 'a'), {0x80, 0x80, 0x01}},
        {"Классика_Level_1_1", {0x1a}},  // 8 letters of 2 bytes each, then 10 of one byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        Graph graph;
        graph.root = c.text;
        const auto bytes = write(graph);
        ASSERT_TRUE(bytes) << bytes.error();
        Bytes expected;
        expected.header(1).u8(6).i32(1);
        for (int byte : c.prefix) expected.u8(byte);
        EXPECT_EQ(*bytes, expected.str() + c.text + Bytes().end().str());
        const auto back = read(*bytes);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*asString(back->root), c.text);
    }
}

// Of the 306 entries, 1 and 5 are set. That leaves one null at 0, three at 2 to 4 and 300 at 6 to
// 305, so each null record occurs once: the single null, the run with a one-byte count, and the
// run with a 32-bit count, as 300 exceeds 255.
TEST(NrbfWriter, NullRunsInArraysUseTheShortestRecord) {
    Graph graph;
    auto& array = graph.addArray(MemberType::object(), 306);
    array.items()[1] = std::string("x");
    array.items()[5] = std::string("y");
    graph.root = &array;
    const auto bytes = write(graph);
    ASSERT_TRUE(bytes) << bytes.error();

    Bytes expected;
    expected.header(1).u8(7).i32(1).u8(0).i32(1).i32(306).u8(2);
    expected.null().string(2, "x").nulls256(3).string(3, "y").nulls(300).end();
    EXPECT_EQ(hex(*bytes), hex(expected.str()));
    EXPECT_EQ(reencode(*bytes), *bytes);
}

TEST(NrbfWriter, RefusesWhatTheFormatCannotHold) {
    const SaveClasses classes;
    {
        Graph graph;
        graph.root = Primitive::int32(5);
        const auto bytes = write(graph);
        ASSERT_FALSE(bytes);
        EXPECT_EQ(bytes.error(), "the root must be an object, an array or a string");
    }
    {
        Graph graph = saveGraph(afterWinningSecond(), classes);
        // set takes a string for an Int32 member without complaint; the mismatch comes out in
        // write, which holds the value against the declared type.
        asObject(graph.root)->set("levelCount", std::string("two"));
        const auto bytes = write(graph);
        ASSERT_FALSE(bytes);
        EXPECT_EQ(bytes.error(),
                  "member levelCount of class SaveData holds no primitive of its declared type");
    }
}

// Cycles end because every object is written once; identity survives the trip.
TEST(NrbfWriter, ReferenceCyclesAreWrittenOnceAndReadBack) {
    auto node = std::make_shared<ClassInfo>(
        ClassInfo{"Node", "Lib", {{"next", MemberType::ofClass("Node", "Lib")}}, true});
    Graph graph;
    // Two shapes of cycle: a and b point at each other, and self points at itself. The list does
    // not hold b, so the writer has to find it by following a's member.
    auto& a = graph.addObject(node);
    auto& b = graph.addObject(node);
    auto& self = graph.addObject(node);
    a.set("next", &b);
    b.set("next", &a);
    auto& list = graph.addArray(MemberType::object(), 2);
    list.items()[0] = &a;
    list.items()[1] = &self;
    self.set("next", &self);
    graph.root = &list;

    const auto bytes = write(graph);
    ASSERT_TRUE(bytes) << bytes.error();
    const auto back = read(*bytes);
    ASSERT_TRUE(back) << back.error();
    const auto items = asArray(back->root)->items();
    const ClassObject* first = asObject(items[0]);
    const ClassObject* second = asObject(first->member("next"));
    EXPECT_EQ(asObject(second->member("next")), first);
    EXPECT_EQ(asObject(asObject(items[1])->member("next")), asObject(items[1]));
    EXPECT_EQ(reencode(*bytes), *bytes);
}

// The variants hold one save in different record layouts. Rewriting each must give the golden
// stream for its library name, so the writer's output depends on the graph and not on the layout
// it was read from.
TEST(NrbfReader, EveryLayoutOfTheSaveReadsAsTheSameProgress) {
    for (const auto& variant : saveVariants()) {
        SCOPED_TRACE(variant.name);
        const auto graph = read(variant.bytes);
        ASSERT_TRUE(graph) << graph.error();
        expectProgress(*graph, afterWinningSecond());
        EXPECT_EQ(hex(reencode(variant.bytes)), hex(goldenStream(variant.library)));
    }
}

TEST(NrbfReader, NullRunsLeaveEmptyEntries) {
    const auto graph = read(nullRunsStream());
    ASSERT_TRUE(graph) << graph.error();
    const auto items = asArray(graph->root)->items();
    ASSERT_EQ(items.size(), 300u);
    // Between the objects at 1 and 257 lie 255 empty entries, the most a one-byte count can
    // express. The 42 entries after 257 show that the tail of the array is filled too.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool object = i == 1 || i == 257;
        EXPECT_EQ(isNull(items[i]), !object) << i;
    }
    EXPECT_EQ(asObject(items[1]), asObject(items[257]));
}

// The root is a list class without a library, and its seven items are taken one by one. Primitives
// are compared by type and raw bits, so a wrong width, byte order or sign extension shows.
TEST(NrbfReader, ReadsTheOtherRecordKinds) {
    const auto graph = read(otherRecordKindsStream());
    ASSERT_TRUE(graph) << graph.error();
    const ClassObject* list = asObject(graph->root);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->info().library.has_value());
    EXPECT_EQ(asInt32(list->member("_size")), 7);
    const auto items = asArray(list->member("_items"))->items();
    ASSERT_EQ(items.size(), 7u);

    const ClassObject* other = asObject(items[0]);
    EXPECT_EQ(other->info().name, "Other");
    EXPECT_EQ(other->info().library, "Lib");
    EXPECT_FALSE(other->info().typed);
    EXPECT_EQ(asInt32(other->member("count")), -9);
    EXPECT_EQ(*asString(other->member("name")), "first");
    EXPECT_TRUE(isNull(other->member("no such member")));

    const auto& a = std::get<Primitive>(asObject(items[1])->member("a"));
    EXPECT_EQ(a.type, PrimitiveType::Int64);
    EXPECT_EQ(a.bits, 1ull << 40);

    const auto strings = asArray(items[2])->items();
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_EQ(*asString(strings[0]), "s");
    EXPECT_TRUE(isNull(strings[1]));
    EXPECT_EQ(*asString(strings[2]), "s");

    const auto shorts = asArray(items[3])->items();
    ASSERT_EQ(shorts.size(), 2u);
    // 0xFFFE is the 16-bit pattern of -2; the bits above it stay zero, with no sign extension.
    EXPECT_EQ(std::get<Primitive>(shorts[0]).bits, 0xFFFEu);
    EXPECT_EQ(std::get<Primitive>(shorts[1]).bits, 1u);

    const ClassObject* mixed = asObject(items[4]);
    const auto& c = std::get<Primitive>(mixed->member("c"));
    EXPECT_EQ(c.type, PrimitiveType::Char);
    EXPECT_EQ(c.bits, 0xA9C3u);  // "é" in UTF-8
    EXPECT_EQ(std::get<Primitive>(mixed->member("d")).decimal, "-1.5");
    EXPECT_EQ(std::get<Primitive>(mixed->member("f")).bits, 0x3FC00000u);
    EXPECT_EQ(std::get<Primitive>(mixed->member("t")).bits, 600000000u);
    EXPECT_EQ(&asObject(items[5])->info(), &mixed->info());
    EXPECT_EQ(asBool(asObject(items[6])->member("count")), true);

    // The first rewrite may change the layout, so it is not compared with its source. It brings
    // the stream into the writer's own layout, and a second rewrite must then change nothing.
    const std::string again = reencode(otherRecordKindsStream());
    EXPECT_EQ(reencode(again), again);
}

TEST(NrbfReader, ARootOfAnotherClassReadsAsThatClass) {
    Bytes b;
    b.header(1).library(2, kGameLibrary);
    // In order: record type 5, id 1, class name, member count, member name, 0 for a primitive
    // member, 8 for Int32, library id 2, then the value 7.
    b.u8(5).i32(1).text("Settings").i32(1).text("volume").u8(0).u8(8).i32(2).i32(7).end();
    const auto graph = read(b.str());
    ASSERT_TRUE(graph) << graph.error();
    ASSERT_NE(asObject(graph->root), nullptr);
    EXPECT_EQ(asObject(graph->root)->info().name, "Settings");
}

TEST(NrbfReader, BrokenStreamsSayWhy) {
    const std::string golden = goldenStream();
    // These 24 bytes are 17 for the header (a type byte and four Int32) and 7 for the library
    // (type, id, length, one letter). Whatever a case adds is therefore record 3 at byte 24.
    const std::string headerAndLibrary = Bytes().header(1).library(2, "L").str();
    const auto withHeader = [&](const Bytes& rest) { return headerAndLibrary + rest.str(); };
    // Writes a class record whose members are all of type object and leaves their values to the
    // caller. Names and types need separate loops because the format lists all names before the
    // first type. With one member the record takes 19 bytes, so what follows starts at 24 + 19 =
    // 43.
    const auto classOf = [](std::int32_t id, std::int32_t members) {
        Bytes b;
        b.u8(5).i32(id).text("C").i32(members);
        for (int i = 0; i < members; ++i) b.text("m" + std::to_string(i));
        for (int i = 0; i < members; ++i) b.u8(2);
        return b.i32(2);
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    // The bytes before the broken spot have to be valid, or an earlier check would answer first.
    // Some sizes go far beyond the bytes present: 0xff 0xff 0xff 0x07 announces a text of 16777215
    // bytes. One null and a run of 3 make 4 entries in an array of 3. A value cut short is
    // reported at the record that owns it, so losing the last 5 bytes names record 3, the save,
    // although its nested records came later.
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"text", "{\"levels\": []}", "not a serialization stream: it starts with byte 0x7b"},
        {"cut in the header", Bytes().u8(0).i32(1).str(),
         "truncated in record 1 (SerializationHeader) at byte 0"},
        {"other version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end().str(),
         "unsupported format version 2.0 in record 1 (SerializationHeader) at byte 0"},
        {"unknown record", withHeader(Bytes().u8(0x2a)), "unknown record type 0x2a at byte 24"},
        {"cut in a class record", golden.substr(0, 150),
         "truncated in record 3 (ClassWithMembersAndTypes) at byte 93"},
        {"cut in member values", golden.substr(0, golden.size() - 5),
         "truncated in record 3 (ClassWithMembersAndTypes) at byte 93"},
        {"no MessageEnd", golden.substr(0, golden.size() - 1),
         "truncated after record 14: no MessageEnd"},
        {"missing object", withHeader(classOf(1, 1).reference(99).end()),
         "a reference to object 99, which the stream does not define in record 4 "
         "(MemberReference) at byte 43"},
        {"missing root", Bytes().header(5).u8(16).i32(1).i32(0).end().str(),
         "the root object 5 is not in the stream"},
        {"id twice", withHeader(classOf(1, 1).string(1, "x").end()),
         "object id 1 defined twice in record 4 (BinaryObjectString) at byte 43"},
        {"library twice", headerAndLibrary + Bytes().library(2, "M").str(),
         "library 2 defined twice in record 3 (BinaryLibrary) at byte 24"},
        {"unknown library", withHeader(Bytes().u8(5).i32(1).text("C").i32(0).i32(9)),
         "unknown library 9 in record 3 (ClassWithMembersAndTypes) at byte 24"},
        {"no metadata", withHeader(Bytes().classWithId(1, 7)),
         "no class object 7 to take the class from in record 3 (ClassWithId) at byte 24"},
        {"huge member count", withHeader(Bytes().u8(5).i32(1).text("C").i32(1 << 30)),
         "a member count of 1073741824 that the file cannot hold in record 3"},
        {"unknown member type", withHeader(Bytes().u8(5).i32(1).text("C").i32(1).text("m").u8(8)),
         "unknown member type 8 in record 3"},
        {"null primitive type",
         withHeader(Bytes().u8(5).i32(1).text("C").i32(1).text("m").u8(0).u8(17).i32(2)),
         "unknown primitive type 17 in record 3"},
        {"huge text", withHeader(Bytes().u8(6).i32(1).u8(0xff).u8(0xff).u8(0xff).u8(0x07)),
         "truncated in record 3 (BinaryObjectString)"},
        {"long length prefix",
         withHeader(Bytes().u8(6).i32(1).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0)),
         "a text length of more than 5 bytes in record 3"},
        {"length prefix over 2^31",
         withHeader(Bytes().u8(6).i32(1).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x0f)),
         "a text length out of range in record 3"},
        {"huge object array", withHeader(Bytes().u8(16).i32(1).i32(0x7fffffff).nulls(0x7fffffff)),
         "more memory than a file of 38 bytes may take in record 3 (ArraySingleObject)"},
        {"huge primitive array", withHeader(Bytes().u8(15).i32(1).i32(1000).u8(8).i32(0)),
         "an array of 1000 items that the file cannot hold in record 3 (ArraySinglePrimitive)"},
        {"negative length", withHeader(Bytes().u8(16).i32(1).i32(-1)),
         "an array length of -1 in record 3"},
        {"rank 2", withHeader(Bytes().u8(7).i32(1).u8(2).i32(2).i32(2).i32(2).u8(2)),
         "arrays of rank 2 are not supported in record 3 (BinaryArray)"},
        {"null run too long", withHeader(Bytes().u8(16).i32(1).i32(3).null().nulls256(3)),
         "a run of 3 nulls overflows its array in record 5 (ObjectNullMultiple256)"},
        {"null run in a class", withHeader(classOf(1, 2).nulls256(2).end()),
         "a run of nulls outside an array in record 4 (ObjectNullMultiple256)"},
        {"value at the top level", withHeader(Bytes().null()),
         "a value outside any object in record 3 (ObjectNull)"},
        {"MessageEnd inside an object", withHeader(classOf(1, 1).end()),
         "a record that cannot stand inside an object in record 4 (MessageEnd)"},
        {"remoting", withHeader(Bytes().u8(21)),
         "remoting calls are not supported in record 3 (MethodCall)"},
        {"bad Char", withHeader(Bytes().u8(16).i32(1).i32(1).u8(8).u8(3).u8(0xBF)),
         "a Char that is not UTF-8 in record 4 (MemberPrimitiveTyped)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto graph = read(c.bytes);
        ASSERT_FALSE(graph);
        EXPECT_NE(graph.error().find(c.error), std::string::npos) << graph.error();
    }
}

// Cut anywhere, or with any one byte changed, the golden stream must never take the reader out of
// bounds (the sanitizer build checks that); a cut one must fail.
TEST(NrbfReader, CutOrDamagedStreamsFailCleanly) {
    const std::string golden = goldenStream();
    // Even the longest prefix, one byte short, has to fail, because the last byte is the end
    // record.
    for (std::size_t size = 0; size < golden.size(); ++size) {
        EXPECT_FALSE(read(golden.substr(0, size))) << size;
    }
    for (std::size_t at = 0; at < golden.size(); ++at) {
        for (int value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            std::string damaged = golden;
            damaged[at] = static_cast<char>(value);
            // Damage can leave a readable stream, for instance when the byte already had that
            // value. The resulting graph must then be one the writer accepts.
            if (const auto graph = read(damaged)) {
                ASSERT_TRUE(write(*graph)) << at;
            }
        }
    }
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string garbage = Bytes().header(1).str();
        // Adds 0 to 63 bytes behind the 17-byte header, which stays intact so that reading gets as
        // far as the records. Values below 24 look like record types and small counts; bytes of
        // the full range would often stop at an unknown record.
        garbage.resize(garbage.size() + random() % 64);
        for (std::size_t i = 17; i < garbage.size(); ++i)
            garbage[i] = static_cast<char>(random() % 24);
        if (const auto graph = read(garbage)) {
            EXPECT_TRUE(write(*graph));
        }
    }
}

// Nesting costs the reader and the writer heap, not call depth.
TEST(NrbfReader, DeepNestingNeedsNoDeepCallStack) {
    constexpr int kDepth = 100000;
    Bytes b;
    b.header(1);
    // Each array of one item holds the next record as that item, down to an empty array at the
    // bottom. A reader that called itself per level would need 100000 nested calls here.
    for (int id = 1; id < kDepth; ++id) b.u8(16).i32(id).i32(1);
    b.u8(16).i32(kDepth).i32(0).end();
    const auto graph = read(b.str());
    ASSERT_TRUE(graph) << graph.error();
    EXPECT_EQ(graph->objectCount(), static_cast<std::size_t>(kDepth));
    // The writer's BinaryArray records are 6 bytes longer than ArraySingleObject ones.
    EXPECT_EQ(reencode(b.str()).size(), b.str().size() + 6 * kDepth);
}

TEST(NrbfReader, AStringReferencedOverAndOverRunsOutOfBudget) {
    // The references stand for 20000 times 100000 bytes, 2 GB of text, while the file takes about
    // 200 KB: the text once and 5 bytes per reference. The limit is tied to the file size, so a
    // reference has to be charged for the text it stands for.
    constexpr int kReferences = 20000;
    Bytes b;
    b.header(1).string(2, std::string(100000, 's')).u8(16).i32(1).i32(kReferences);
    for (int i = 0; i < kReferences; ++i) b.reference(2);
    const auto graph = read(b.end().str());
    ASSERT_FALSE(graph);
    EXPECT_NE(graph.error().find("more memory than a file of"), std::string::npos) << graph.error();
}

}  // namespace
}  // namespace platform::nrbf
