// The writer puts every object in place at its first use, depth first, and refers to it by a
// MemberReference wherever it occurs again:
//
//   SerializationHeader (RootId 1, HeaderId -1, version 1.0)
//   BinaryLibrary records, each just before the first record that names its library
//   the root's record, then its member values in member order; a member holding an object not yet
//   written is that object's record followed by its own member or item values, and so on down
//   MessageEnd
//
// The root has ObjectId 1; every other record with an id takes the next number in the order the
// records are written, library records included, so every id is positive and unique. The first
// object of each ClassInfo gets a full class record (ClassWithMembersAndTypes for a typed class of
// a library), later ones a ClassWithId naming it. Strings are always written in place as
// BinaryObjectString. Arrays are BinaryArray records (Single, rank 1) whose null runs become
// ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple.
//
// The walk keeps its own stack, so a deep graph costs heap, not call depth.

#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/storage/nrbf.h"
#include "platform/storage/nrbf_wire.h"

namespace platform::nrbf {
namespace {

using wire::Record;

constexpr std::int32_t kRootId = 1;

class Writer {
public:
    Result<std::string> run(const Graph& graph);

private:
    // An object whose member or item values are being written.
    struct Frame {
        std::span<const Value> slots;
        const ClassInfo* info;       // a class object's; null for an array
        const MemberType* itemType;  // an array's; null for a class object
        std::size_t next = 0;
    };

    void writeSlot(Frame& frame);
    void writeValueRecord(const Value& value);
    void writeNullRun(Frame& frame);
    void beginObject(const ClassObject& object, std::int32_t id);
    void beginArray(const ArrayObject& array, std::int32_t id);
    void writeClassRecord(const ClassInfo& info, std::int32_t id);
    void writeMemberTypeInfo(const MemberType& type);
    void writeRawPrimitive(const Primitive& primitive);
    void needLibrary(const std::string& name);
    std::int32_t libraryId(const std::string& name) const;
    void fail(std::string why);

    void byte(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void record(Record type) { byte(static_cast<std::uint8_t>(type)); }
    void littleEndian(std::uint64_t value, int bytes);
    void int32(std::int32_t value) { littleEndian(static_cast<std::uint32_t>(value), 4); }
    void text(std::string_view value);

    std::string out_;
    std::string error_;
    std::int32_t nextId_ = kRootId + 1;
    std::unordered_map<const void*, std::int32_t> written_;
    std::unordered_map<const ClassInfo*, std::int32_t> metadata_;
    std::vector<std::pair<std::string, std::int32_t>> libraries_;  // a stream names very few
    std::vector<Frame> stack_;
};

Result<std::string> Writer::run(const Graph& graph) {
    out_.reserve(4096);
    written_.reserve(graph.objectCount());
    record(Record::SerializationHeader);
    int32(kRootId);
    int32(-1);
    int32(1);
    int32(0);

    if (const auto* rootText = asString(graph.root)) {
        record(Record::BinaryObjectString);
        int32(kRootId);
        text(*rootText);
    } else if (const auto* object = asObject(graph.root)) {
        beginObject(*object, kRootId);
    } else if (const auto* array = asArray(graph.root)) {
        beginArray(*array, kRootId);
    } else {
        fail("the root must be an object, an array or a string");
    }

    while (error_.empty() && !stack_.empty()) {
        if (stack_.back().next == stack_.back().slots.size()) {
            stack_.pop_back();
        } else {
            writeSlot(stack_.back());
        }
    }
    if (!error_.empty()) return Result<std::string>::failure(error_);
    record(Record::MessageEnd);
    return std::move(out_);
}

void Writer::writeSlot(Frame& frame) {
    const std::size_t index = frame.next;
    const Value& value = frame.slots[index];
    const MemberType* declared = frame.itemType;
    if (frame.info != nullptr)
        declared = frame.info->typed ? &frame.info->members[index].type : nullptr;

    if (declared != nullptr && declared->kind == BinaryType::Primitive) {
        const auto* primitive = std::get_if<Primitive>(&value);
        if (primitive == nullptr || primitive->type != declared->primitiveType) {
            const std::string where =
                frame.info != nullptr
                    ? "member " + frame.info->members[index].name + " of class " + frame.info->name
                    : "item " + std::to_string(index) + " of an array";
            fail(where + " holds no primitive of its declared type");
            return;
        }
        writeRawPrimitive(*primitive);
        ++frame.next;
        return;
    }
    if (frame.itemType != nullptr && isNull(value)) {
        writeNullRun(frame);
        return;
    }
    ++frame.next;  // before writeValueRecord, which may push a frame and move this one
    writeValueRecord(value);
}

void Writer::writeValueRecord(const Value& value) {
    if (isNull(value)) {
        record(Record::ObjectNull);
    } else if (const auto* primitive = std::get_if<Primitive>(&value)) {
        record(Record::MemberPrimitiveTyped);
        byte(static_cast<std::uint8_t>(primitive->type));
        writeRawPrimitive(*primitive);
    } else if (const auto* string = asString(value)) {
        record(Record::BinaryObjectString);
        int32(nextId_++);
        text(*string);
    } else {
        const void* target = asObject(value) != nullptr ? static_cast<const void*>(asObject(value))
                                                        : static_cast<const void*>(asArray(value));
        if (const auto found = written_.find(target); found != written_.end()) {
            record(Record::MemberReference);
            int32(found->second);
        } else if (const auto* object = asObject(value)) {
            beginObject(*object, nextId_++);
        } else {
            beginArray(*asArray(value), nextId_++);
        }
    }
}

void Writer::writeNullRun(Frame& frame) {
    std::size_t end = frame.next;
    while (end < frame.slots.size() && isNull(frame.slots[end])) ++end;
    const std::size_t run = end - frame.next;
    frame.next = end;
    if (run == 1) {
        record(Record::ObjectNull);
    } else if (run < 256) {
        record(Record::ObjectNullMultiple256);
        byte(static_cast<std::uint8_t>(run));
    } else {
        record(Record::ObjectNullMultiple);
        int32(static_cast<std::int32_t>(run));
    }
}

void Writer::beginObject(const ClassObject& object, std::int32_t id) {
    const ClassInfo& info = object.info();
    written_.emplace(&object, id);
    if (const auto first = metadata_.find(&info); first != metadata_.end()) {
        record(Record::ClassWithId);
        int32(id);
        int32(first->second);
    } else {
        metadata_.emplace(&info, id);
        writeClassRecord(info, id);
    }
    stack_.push_back({object.members(), &info, nullptr});
}

void Writer::writeClassRecord(const ClassInfo& info, std::int32_t id) {
    if (info.library) needLibrary(*info.library);
    if (info.typed) {
        for (const auto& member : info.members) {
            if (member.type.kind == BinaryType::Class) needLibrary(member.type.library);
        }
    }
    if (info.library) {
        record(info.typed ? Record::ClassWithMembersAndTypes : Record::ClassWithMembers);
    } else {
        record(info.typed ? Record::SystemClassWithMembersAndTypes
                          : Record::SystemClassWithMembers);
    }
    int32(id);
    text(info.name);
    int32(static_cast<std::int32_t>(info.members.size()));
    for (const auto& member : info.members) text(member.name);
    if (info.typed) {
        for (const auto& member : info.members) byte(static_cast<std::uint8_t>(member.type.kind));
        for (const auto& member : info.members) writeMemberTypeInfo(member.type);
    }
    if (info.library) int32(libraryId(*info.library));
}

void Writer::beginArray(const ArrayObject& array, std::int32_t id) {
    const MemberType& item = array.itemType();
    if (item.kind == BinaryType::Class) needLibrary(item.library);
    written_.emplace(&array, id);
    record(Record::BinaryArray);
    int32(id);
    byte(0);  // Single
    int32(1);
    int32(static_cast<std::int32_t>(array.items().size()));
    byte(static_cast<std::uint8_t>(item.kind));
    writeMemberTypeInfo(item);
    stack_.push_back({array.items(), nullptr, &item});
}

// The additional information that follows the BinaryType bytes.
void Writer::writeMemberTypeInfo(const MemberType& type) {
    switch (type.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            if (wire::primitiveSize(static_cast<std::uint8_t>(type.primitiveType)) < 0) {
                fail("no primitive type " + std::to_string(static_cast<int>(type.primitiveType)) +
                     " exists");
            }
            byte(static_cast<std::uint8_t>(type.primitiveType));
            break;
        case BinaryType::SystemClass:
            text(type.className);
            break;
        case BinaryType::Class:
            text(type.className);
            int32(libraryId(type.library));
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
    }
}

void Writer::writeRawPrimitive(const Primitive& primitive) {
    const auto type = static_cast<std::uint8_t>(primitive.type);
    const int size = wire::primitiveSize(type);
    if (size > 0) {
        littleEndian(primitive.bits, size);
    } else if (primitive.type == PrimitiveType::Decimal) {
        text(primitive.decimal);
    } else if (const int length = wire::utf8Length(static_cast<std::uint8_t>(primitive.bits));
               primitive.type == PrimitiveType::Char && length > 0) {
        littleEndian(primitive.bits, length);
    } else {
        fail("a primitive of type " + std::to_string(type) + " cannot be written");
    }
}

void Writer::needLibrary(const std::string& name) {
    for (const auto& [known, id] : libraries_) {
        if (known == name) return;
    }
    const std::int32_t id = nextId_++;
    libraries_.emplace_back(name, id);
    record(Record::BinaryLibrary);
    int32(id);
    text(name);
}

std::int32_t Writer::libraryId(const std::string& name) const {
    for (const auto& [known, id] : libraries_) {
        if (known == name) return id;
    }
    return 0;  // unreachable: needLibrary runs before every record that names a library
}

void Writer::fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
}

void Writer::littleEndian(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Byte length in 7-bit groups, lowest first, the top bit set while more follow; then the bytes.
void Writer::text(std::string_view value) {
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        fail("a text of " + std::to_string(value.size()) + " bytes is too long");
        return;
    }
    auto length = static_cast<std::uint32_t>(value.size());
    while (length >= 0x80) {
        byte(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    byte(static_cast<std::uint8_t>(length));
    out_.append(value);
}

}  // namespace

Result<std::string> write(const Graph& graph) {
    return Writer().run(graph);
}

}  // namespace platform::nrbf
