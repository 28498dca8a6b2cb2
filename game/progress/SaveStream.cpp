/*
 * Converts a SaveData record to a graph of class records and arrays, which the platform's nrbf
 * code turns into bytes, and rebuilds the record from such bytes. Both directions address members
 * by name, so the names in the class descriptions, the writers and the readers have to agree.
 * Identity matters as well as content: encode and decode each keep a map from level to record or
 * back, so a lastLevel that is also in the array remains one shared object after a round trip.
 */
#include "game/progress/SaveStream.h"

#include <map>

#include "platform/storage/nrbf.h"

namespace save_stream {

namespace {

using namespace platform::nrbf;

// Describes the three record classes with their members in order. A member renamed here must be
// renamed in writeLevel, readLevel, encode and decode too, as they look it up by string.
struct Classes {
    std::shared_ptr<const ClassInfo> saveData, level, gameMode;

    Classes() {
        const std::string library(kLibrary);
        const auto i32 = MemberType::primitive(PrimitiveType::Int32);
        const auto boolean = MemberType::primitive(PrimitiveType::Boolean);
        // The enum is stored as an object of its own with a single integer member, so a level
        // refers to its mode instead of holding the number directly.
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
};

// Built on the first call and then shared, so records of one class point to the same description.
const Classes& classes() {
    static const Classes shared;
    return shared;
}

// Adds two objects to the graph, the mode and the level that refers to it, and returns the level
// for the caller to link. The reference to the mode is still used after the second addObject, so
// the graph must not move objects as it grows.
ClassObject& writeLevel(Graph& graph, const Level& level) {
    auto& mode = graph.addObject(classes().gameMode);
    mode.set("value__", Primitive::int32(static_cast<std::int32_t>(level.gameMode)));
    auto& record = graph.addObject(classes().level);
    record.set("ID", Primitive::int32(level.ID));
    record.set("levelName", level.levelName);
    record.set("levelNumber", Primitive::int32(level.levelNumber));
    record.set("gameMode", &mode);
    record.set("result", Primitive::int32(level.result));
    record.set("locked", Primitive::boolean(level.locked));
    record.set("completed", Primitive::boolean(level.completed));
    return record;
}

// Reads the members of a "Level" record; the reason goes to `why` when one is missing.
std::optional<Level> readLevel(const ClassObject& record, std::string& why) {
    // The class name alone is compared; the library name plays no part.
    if (record.info().name != "Level") {
        why = "a level entry is a \"" + record.info().name + "\"";
        return std::nullopt;
    }
    Level level;
    const auto id = asInt32(record.member("ID"));
    const auto number = asInt32(record.member("levelNumber"));
    const auto result = asInt32(record.member("result"));
    const auto locked = asBool(record.member("locked"));
    const auto completed = asBool(record.member("completed"));
    const std::string* name = asString(record.member("levelName"));
    // Tests whether each value was read, not what it is, so an ID of 0 or a false flag passes.
    if (!id || !number || !result || !locked || !completed || !name) {
        why = "a level misses one of ID, levelName, levelNumber, result, locked, completed";
        return std::nullopt;
    }
    level.ID = *id;
    level.levelName = *name;
    level.levelNumber = *number;
    level.result = *result;
    level.locked = *locked;
    level.completed = *completed;
    // Unlike the six members above, the mode is optional: without a readable one the level keeps
    // its default and is still accepted.
    if (const ClassObject* mode = asObject(record.member("gameMode")))
        if (const auto value = asInt32(mode->member("value__")))
            level.gameMode = static_cast<Enums::GameMode>(*value);
    return level;
}

}  // namespace

std::string encode(const SaveData& data) {
    Graph graph;
    auto& levels =
        graph.addArray(MemberType::ofClass("Level", std::string(kLibrary)), data.levels.size());
    // One record per level object, so lastLevel stays the same object as its array entry.
    std::map<const Level*, ClassObject*> written;
    // A null level leaves its slot unset instead of closing the gap, so later levels keep their
    // index. mergeSave pairs saved levels with the catalogue by that index.
    for (std::size_t i = 0; i < data.levels.size(); ++i) {
        if (!data.levels[i]) continue;
        ClassObject& record = writeLevel(graph, *data.levels[i]);
        written[data.levels[i].get()] = &record;
        levels.items()[i] = &record;
    }
    auto& save = graph.addObject(classes().saveData);
    save.set("levels", &levels);
    // A last level outside the array gets a record of its own; a null one leaves the member unset.
    if (data.lastLevel) {
        auto it = written.find(data.lastLevel.get());
        save.set("lastLevel",
                 it != written.end() ? it->second : &writeLevel(graph, *data.lastLevel));
    }
    save.set("levelCount", Primitive::int32(data.levelCount));
    save.set("levelCompleted", Primitive::int32(data.levelCompleted));
    save.set("levelLoop", Primitive::int32(data.levelLoop));
    save.set("rateUsDisabled", Primitive::boolean(data.rateUsDisabled));
    save.set("rateUsNextShowDatetime", Primitive::dateTime(data.rateUsNextShowDatetime));
    save.set("noAdsPurchased", Primitive::boolean(data.noAdsPurchased));
    graph.root = &save;
    auto bytes = write(graph);
    return bytes ? std::move(*bytes) : std::string();
}

// Stops at the first problem and hands back a reason without data, so a caller does not see a
// half-filled record.
Decoded decode(std::string_view bytes) {
    auto graph = read(bytes);
    if (!graph) return {std::nullopt, graph.error()};
    const ClassObject* root = asObject(graph->root);
    // Neither data nor error is set here, so LoadData returns no record and does not set the file
    // aside as it does for damage.
    if (!root || root->info().name != "SaveData") return {};

    SaveData data{SaveData::Empty{}};
    std::string why;
    // Maps each record to the level made from it. If lastLevel refers to the record at index 4 of
    // the array, both become the same pointer, and resolveSaved can find position 4 by comparing
    // pointers when the name is not in the catalogue.
    std::map<const ClassObject*, std::shared_ptr<Level>> seen;
    auto levelOf = [&](const ClassObject& record) -> std::shared_ptr<Level> {
        if (auto it = seen.find(&record); it != seen.end()) return it->second;
        auto level = readLevel(record, why);
        if (!level) return nullptr;
        return seen[&record] = std::make_shared<Level>(std::move(*level));
    };
    const Value& levels = root->member("levels");
    if (const ArrayObject* array = asArray(levels)) {
        for (const Value& item : array->items()) {
            const ClassObject* record = asObject(item);
            // A null item is a valid empty entry and keeps its place in the list; an item that is
            // neither null nor an object makes the whole stream invalid.
            if (!record && !isNull(item)) return {std::nullopt, "a level entry is not an object"};
            data.levels.push_back(record ? levelOf(*record) : nullptr);
            if (record && !data.levels.back()) return {std::nullopt, why};
        }
    } else if (!isNull(levels)) {
        // A null "levels" gets past this check and gives an empty list.
        return {std::nullopt, "\"levels\" is not an array"};
    }
    const Value& last = root->member("lastLevel");
    if (const ClassObject* record = asObject(last)) {
        // Goes through the same map as the array, so a record already read is not turned into a
        // second level.
        data.lastLevel = levelOf(*record);
        if (!data.lastLevel) return {std::nullopt, why};
    } else if (!isNull(last)) {
        return {std::nullopt, "\"lastLevel\" is not a level"};
    }
    const auto count = asInt32(root->member("levelCount"));
    const auto completed = asInt32(root->member("levelCompleted"));
    const auto loop = asInt32(root->member("levelLoop"));
    // A stored 0 passes, since only the presence of the three values is tested.
    if (!count || !completed || !loop)
        return {std::nullopt, "the counters levelCount, levelCompleted and levelLoop are missing"};
    data.levelCount = *count;
    data.levelCompleted = *completed;
    data.levelLoop = *loop;
    return {std::move(data), {}};
}

}  // namespace save_stream
