// The reader walks the records in one pass with its own stack of objects being filled, so nesting
// costs heap, never call depth. MemberReferences are collected and resolved by id lookup once
// MessageEnd is reached, which makes forward references work and keeps cycles harmless.
//
// Every count and length taken from the file is checked against the bytes left before anything is
// allocated for it; what a few bytes can still ask for (runs of nulls, strings referenced many
// times) is charged to a memory budget that grows with the file's size.

#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/storage/nrbf.h"
#include "platform/storage/nrbf_wire.h"

namespace platform::nrbf {
namespace {

using wire::Record;

// Together these set the memory limit: a file of 1,000 bytes may charge 64 * 1,000 + 1,048,576 =
// 1,112,576 bytes. The fixed part keeps tiny files with a long but legitimate run of nulls
// readable.
constexpr std::size_t kBudgetPerInputByte = 64;
constexpr std::size_t kBudgetSlack = std::size_t{1} << 20;

std::string hexByte(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

// Good for one run only, since run moves the graph out. It holds a view of the input, so the bytes
// must outlive it.
class Reader {
public:
    explicit Reader(std::string_view bytes)
        : in_(bytes), budget_(bytes.size() * kBudgetPerInputByte + kBudgetSlack) {}

    Result<Graph> run();

private:
    // A record, for messages.
    struct Where {
        std::size_t record = 0;
        std::uint8_t type = 0;
        std::size_t at = 0;
    };
    // What an ObjectId names. Strings are values, so a reference to one copies its text.
    struct Target {
        // Exactly one of the three is set. assign relies on this: it dereferences text without a
        // check once the other two are null.
        ClassObject* object = nullptr;
        ArrayObject* array = nullptr;
        // Points into topLevelTexts_ or into the slot that holds the string, so neither may move
        // or be overwritten before resolve is done.
        const std::string* text = nullptr;
    };
    // An object whose member or item values are being read.
    struct Frame {
        Value* slots;
        std::size_t count;
        const ClassInfo* info;       // a class object's; null for an array
        const MemberType* itemType;  // an array's; null for a class object
        Where where;
        // Index of the slot to fill next. The frame is finished when it equals count, which for an
        // empty object or array is at once.
        std::size_t next = 0;
    };
    // A slot whose MemberReference has been read but not looked up. The slot pointer leads into
    // storage owned by graph_, so objects must keep their addresses while others are added.
    struct Fixup {
        Value* slot;
        std::int32_t id;
        Where where;
    };

    void readHeader();
    bool readTopLevel();
    void readSlot(Frame& frame);
    void readObject(Record type, Value* slot);
    void readClass(Record type, Value* slot);
    void readBinaryArray(Value* slot);
    void readMemberType(MemberType& type);
    void readLibrary();
    Primitive readPrimitive(std::uint8_t type);
    void addObject(std::int32_t id, std::shared_ptr<const ClassInfo> info, Value* slot);
    void addArray(std::int32_t id, MemberType itemType, std::int32_t length, Value* slot);
    void define(std::int32_t id, Target target);
    void resolve();
    void assign(Value& slot, const Target& target);

    std::uint8_t startRecord();
    // The error text doubles as the failure flag, so no message passed to failPlain may be empty.
    bool failed() const { return !error_.empty(); }
    void fail(const std::string& what);
    void failPlain(std::string message);
    bool charge(std::size_t bytes);
    // Cannot wrap, because pos_ moves only after need has confirmed the bytes, or to the very end
    // on failure.
    std::size_t left() const { return in_.size() - pos_; }
    bool need(std::size_t bytes);
    std::uint8_t byte();
    std::uint64_t littleEndian(int bytes);
    // Passes through the unsigned type so that the four bytes FF FF FF FF come out as -1.
    std::int32_t int32() {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(littleEndian(4)));
    }
    std::string text();

    std::string_view in_;
    std::size_t pos_ = 0;
    std::size_t records_ = 0;
    Where current_;
    std::string error_;
    std::size_t budget_;
    std::size_t used_ = 0;

    Graph graph_;
    std::int32_t rootId_ = 0;
    // Objects, arrays and strings share this one id space; libraries are kept apart in libraries_.
    std::unordered_map<std::int32_t, Target> ids_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // A deque because push_back leaves its elements where they are; a vector would relocate them
    // and leave the text pointers in ids_ dangling.
    std::deque<std::string> topLevelTexts_;
    std::vector<Fixup> fixups_;
    // The innermost object is at the back. A push may reallocate, which invalidates every Frame
    // reference held at that moment.
    std::vector<Frame> stack_;
};

Result<Graph> Reader::run() {
    // Derived from the real input size, not from a count the file claims, so the reservation stays
    // in proportion to the file.
    ids_.reserve(in_.size() / 16);
    readHeader();
    bool ended = false;
    while (!failed() && !ended) {
        // Each turn takes one step: a top-level record, a pop, or one slot. A nested object's
        // frame lands on top, so its values are consumed before the parent's next slot, which is
        // the order they have in the stream. MessageEnd is accepted only while the stack is empty.
        if (stack_.empty()) {
            ended = readTopLevel();
        } else if (stack_.back().next == stack_.back().count) {
            stack_.pop_back();
        } else {
            readSlot(stack_.back());
        }
    }
    if (!failed()) resolve();
    if (failed()) return Result<Graph>::failure(error_);
    // The move is spelled out because a data member is not moved implicitly on return.
    return std::move(graph_);
}

void Reader::readHeader() {
    // Without this check startRecord would return 0 for an empty input, which is the header's own
    // type, and the message would speak of a truncated record.
    if (in_.empty()) return failPlain("the file is empty");
    if (startRecord() != static_cast<std::uint8_t>(Record::SerializationHeader)) {
        return failPlain("not a serialization stream: it starts with byte " +
                         hexByte(static_cast<std::uint8_t>(in_[0])));
    }
    // The four reads need no check in between: after a failure each returns 0 and consumes
    // nothing. A whole header takes 1 + 4 * 4 = 17 bytes.
    rootId_ = int32();
    int32();  // HeaderId
    const std::int32_t major = int32();
    const std::int32_t minor = int32();
    if (!failed() && (major != 1 || minor != 0)) {
        fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
}

// True at MessageEnd.
bool Reader::readTopLevel() {
    // Tested before startRecord, which would otherwise count a record that is not there and put
    // the wrong number in the message.
    if (left() == 0) {
        failPlain("truncated after record " + std::to_string(records_) + ": no MessageEnd");
        return false;
    }
    const auto type = static_cast<Record>(startRecord());
    if (failed()) return false;
    switch (type) {
        case Record::MessageEnd:
            // Ends the loop in run; bytes after this record are not looked at.
            return true;
        case Record::BinaryLibrary:
            readLibrary();
            break;
        case Record::BinaryObjectString: {
            const std::int32_t id = int32();
            std::string value = text();
            if (failed()) break;
            // Stored first, so that the address given to define is that of the lasting copy and
            // not of the local.
            topLevelTexts_.push_back(std::move(value));
            define(id, {.text = &topLevelTexts_.back()});
            break;
        }
        case Record::SerializationHeader:
        case Record::MemberPrimitiveTyped:
        case Record::MemberReference:
        case Record::ObjectNull:
        case Record::ObjectNullMultiple256:
        case Record::ObjectNullMultiple:
            fail("a value outside any object");
            break;
        case Record::MethodCall:
        case Record::MethodReturn:
            fail("remoting calls are not supported");
            break;
        default:
            // Unknown type bytes come here too, and readObject rejects them. With no slot to fill,
            // the object can be reached only through its id, by a reference or as the root.
            readObject(type, nullptr);
            break;
    }
    return false;
}

void Reader::readSlot(Frame& frame) {
    const MemberType* declared = frame.itemType;
    // For a class without type information declared stays null, and each of its members then
    // arrives as a record of its own.
    if (frame.info != nullptr) {
        declared = frame.info->typed ? &frame.info->members[frame.next].type : nullptr;
    }
    // Refers to the graph's storage, not to the frame, so it stays usable when a push moves the
    // stack.
    Value& slot = frame.slots[frame.next];
    // Only a declared primitive changes how the value is read, as it has no record byte in front.
    // For other declared kinds the record that follows decides.
    if (declared != nullptr && declared->kind == BinaryType::Primitive) {
        current_ = frame.where;  // raw values belong to their object's record
        slot = readPrimitive(static_cast<std::uint8_t>(declared->primitiveType));
        ++frame.next;
        return;
    }

    const auto type = static_cast<Record>(startRecord());
    if (failed()) return;
    switch (type) {
        case Record::BinaryLibrary:
            readLibrary();  // fills no slot
            return;
        // Nothing is stored: the slot keeps the value it was created with, so new slots have to
        // start out as null.
        case Record::ObjectNull:
            ++frame.next;
            return;
        case Record::ObjectNullMultiple256:
        case Record::ObjectNullMultiple: {
            const std::int32_t run = type == Record::ObjectNullMultiple256 ? byte() : int32();
            if (failed()) return;
            if (frame.itemType == nullptr) return fail("a run of nulls outside an array");
            // The sign is tested before the cast, which would turn a negative run into a huge one.
            // With 10 items and next at 7, a run of 3 just fits and a run of 4 is refused.
            if (run < 0 || static_cast<std::size_t>(run) > frame.count - frame.next) {
                return fail("a run of " + std::to_string(run) + " nulls overflows its array");
            }
            frame.next += static_cast<std::size_t>(run);
            return;
        }
        case Record::MemberReference: {
            const std::int32_t id = int32();
            if (failed()) return;
            // Not looked up here even if the id is already known, so that backward and forward
            // references take the same path in resolve.
            fixups_.push_back({&slot, id, current_});
            ++frame.next;
            return;
        }
        case Record::MemberPrimitiveTyped:
            slot = readPrimitive(byte());
            ++frame.next;
            return;
        case Record::BinaryObjectString: {
            const std::int32_t id = int32();
            std::string value = text();
            if (failed()) return;
            // The text moves into its slot before define runs, because the id must point at the
            // string in the graph and not at the local.
            slot = std::move(value);
            ++frame.next;
            define(id, {.text = &std::get<std::string>(slot)});
            return;
        }
        case Record::SerializationHeader:
        case Record::MessageEnd:
        case Record::MethodCall:
        case Record::MethodReturn:
            return fail("a record that cannot stand inside an object");
        default:
            ++frame.next;  // before readObject, which may push a frame and move this one
            readObject(type, &slot);
            return;
    }
}

// A class or array record; its object goes into `slot` when it has one (not at the top level).
void Reader::readObject(Record type, Value* slot) {
    switch (type) {
        case Record::ClassWithId: {
            const std::int32_t id = int32();
            const std::int32_t metadataId = int32();
            if (failed()) return;
            // Unlike a MemberReference this cannot wait until the end: the member list is needed
            // now to read the values that follow. The id may name any earlier class object, even
            // one that was itself a ClassWithId.
            const auto found = ids_.find(metadataId);
            if (found == ids_.end() || found->second.object == nullptr) {
                return fail("no class object " + std::to_string(metadataId) +
                            " to take the class from");
            }
            return addObject(id, found->second.object->sharedInfo(), slot);
        }
        case Record::SystemClassWithMembers:
        case Record::ClassWithMembers:
        case Record::SystemClassWithMembersAndTypes:
        case Record::ClassWithMembersAndTypes:
            return readClass(type, slot);
        case Record::BinaryArray:
            return readBinaryArray(slot);
        case Record::ArraySinglePrimitive: {
            const std::int32_t id = int32();
            const std::int32_t length = int32();
            const std::uint8_t itemType = byte();
            if (failed()) return;
            // Checked before the cast, so that an array never gets an item type whose values
            // readPrimitive could not read.
            if (wire::primitiveSize(itemType) < 0) {
                return fail("unknown primitive type " + std::to_string(itemType));
            }
            return addArray(id, MemberType::primitive(static_cast<PrimitiveType>(itemType)), length,
                            slot);
        }
        case Record::ArraySingleObject:
        case Record::ArraySingleString: {
            const std::int32_t id = int32();
            const std::int32_t length = int32();
            const MemberType itemType =
                type == Record::ArraySingleObject ? MemberType::object() : MemberType::string();
            // Needs no check of its own after the two reads, since addArray returns at once when
            // one of them failed.
            return addArray(id, itemType, length, slot);
        }
        default: {
            const auto at = current_.at;
            return failPlain("unknown record type " + hexByte(static_cast<std::uint8_t>(type)) +
                             " at byte " + std::to_string(at));
        }
    }
}

// Reads the whole description first, in stream order: id, name, member names, types, library. Only
// then does addObject define the id and push the frame, so the member values are read against a
// complete ClassInfo.
void Reader::readClass(Record type, Value* slot) {
    const bool typed =
        type == Record::SystemClassWithMembersAndTypes || type == Record::ClassWithMembersAndTypes;
    const bool ofLibrary =
        type == Record::ClassWithMembers || type == Record::ClassWithMembersAndTypes;

    const std::int32_t id = int32();
    auto info = std::make_shared<ClassInfo>();
    info->name = text();
    info->typed = typed;
    const std::int32_t count = int32();
    if (failed()) return;
    // Each member takes at least its name's length byte.
    if (count < 0 || static_cast<std::size_t>(count) > left()) {
        return fail("a member count of " + std::to_string(count) + " that the file cannot hold");
    }
    if (!charge(static_cast<std::size_t>(count) * sizeof(MemberInfo))) return;
    info->members.resize(static_cast<std::size_t>(count));
    for (auto& member : info->members) {
        member.name = text();
        // Stops at the first failure; the loop would otherwise run on through a count that can be
        // as large as the rest of the file.
        if (failed()) return;
    }
    if (typed) {
        // Two passes, because the stream lists all kinds before any additional information. For a
        // Primitive, a String and a Class member come three kind bytes, then a primitive type
        // byte, nothing for the String, and a class name with a library id.
        for (auto& member : info->members) {
            const std::uint8_t kind = byte();
            if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                return fail("unknown member type " + std::to_string(kind));
            }
            member.type.kind = static_cast<BinaryType>(kind);
        }
        for (auto& member : info->members) {
            readMemberType(member.type);
            if (failed()) return;
        }
    }
    if (ofLibrary) {
        const std::int32_t libraryId = int32();
        if (failed()) return;
        // Here the library has to be defined already, whereas readMemberType lets an unknown one
        // pass.
        const auto library = libraries_.find(libraryId);
        if (library == libraries_.end()) {
            return fail("unknown library " + std::to_string(libraryId));
        }
        info->library = library->second;
    }
    addObject(id, std::move(info), slot);
}

void Reader::readBinaryArray(Value* slot) {
    const std::int32_t id = int32();
    const std::uint8_t shape = byte();  // Single, Jagged, Rectangular, then the same with offsets
    const std::int32_t rank = int32();
    if (failed()) return;
    // Values 3 to 5 are the shapes with offsets, which is what the test for the lower bound below
    // uses.
    if (shape > 5) return fail("unknown array type " + std::to_string(shape));
    // Refused before any length is read, so below there is exactly one length and at most one
    // lower bound. Shape 3 with lower bound 5 and length 4 becomes items 0 to 3.
    if (rank != 1) return fail("arrays of rank " + std::to_string(rank) + " are not supported");
    const std::int32_t length = int32();
    if (shape >= 3) int32();  // the lower bound, which a one-dimensional array does not need
    MemberType itemType;
    const std::uint8_t kind = byte();
    if (failed()) return;
    if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
        return fail("unknown item type " + std::to_string(kind));
    }
    itemType.kind = static_cast<BinaryType>(kind);
    readMemberType(itemType);
    addArray(id, std::move(itemType), length, slot);
}

// The additional information of a member type whose kind is already set.
void Reader::readMemberType(MemberType& type) {
    // Has no default case, so callers must have checked the kind's range before casting it.
    switch (type.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
            const std::uint8_t primitive = byte();
            if (failed()) return;
            if (wire::primitiveSize(primitive) < 0) {
                return fail("unknown primitive type " + std::to_string(primitive));
            }
            type.primitiveType = static_cast<PrimitiveType>(primitive);
            return;
        }
        case BinaryType::SystemClass:
            type.className = text();
            return;
        case BinaryType::Class: {
            type.className = text();
            const std::int32_t libraryId = int32();
            // Only a hint about the value to come, so a library not named yet is no error.
            if (const auto library = libraries_.find(libraryId); library != libraries_.end()) {
                type.library = library->second;
            }
            return;
        }
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            return;
    }
}

void Reader::readLibrary() {
    const std::int32_t id = int32();
    std::string name = text();
    if (failed()) return;
    // try_emplace leaves the first name in place and reports the clash. An object with the same
    // number is no clash here, as ids_ is not consulted.
    if (!libraries_.try_emplace(id, std::move(name)).second) {
        fail("library " + std::to_string(id) + " defined twice");
    }
}

// Fills bits with the raw bytes, zero-extended and not interpreted: an Int32 of -2 gives
// 0xFFFFFFFE. Decimal is kept as its text. After a failure the returned value is meaningless, and
// callers rely on run stopping.
Primitive Reader::readPrimitive(std::uint8_t type) {
    Primitive value;
    value.type = static_cast<PrimitiveType>(type);
    const int size = wire::primitiveSize(type);
    if (size < 0) {
        fail("unknown primitive type " + std::to_string(type));
    } else if (size > 0) {
        value.bits = littleEndian(size);
    } else if (value.type == PrimitiveType::Decimal) {
        value.decimal = text();
    } else if (need(1)) {
        // Only peeks at the lead byte; littleEndian then consumes it with the rest. The bytes C3
        // A9 have length 2 and give bits 0xA9C3, so the lead byte ends up lowest, where the writer
        // looks for it.
        const int length = wire::utf8Length(static_cast<std::uint8_t>(in_[pos_]));
        if (length == 0) {
            fail("a Char that is not UTF-8");
        } else {
            value.bits = littleEndian(length);
        }
    }
    return value;
}

void Reader::addObject(std::int32_t id, std::shared_ptr<const ClassInfo> info, Value* slot) {
    if (failed()) return;
    // Taken before info is moved into the graph, after which the parameter is empty.
    const std::size_t count = info->members.size();
    // Charged before the graph allocates, so a refused object costs nothing.
    if (!charge(sizeof(ClassObject) + count * sizeof(Value))) return;
    ClassObject& object = graph_.addObject(std::move(info));
    define(id, {.object = &object});
    if (slot != nullptr) *slot = &object;
    // Uses the stored object's info, which lives as long as the graph holds the object. current_
    // is kept so that an error in a raw member value names this record, even after nested records
    // have been read.
    stack_.push_back({object.members().data(), count, &object.info(), nullptr, current_});
}

void Reader::addArray(std::int32_t id, MemberType itemType, std::int32_t length, Value* slot) {
    if (failed()) return;
    if (length < 0) return fail("an array length of " + std::to_string(length));
    const auto count = static_cast<std::size_t>(length);
    // Primitive items are raw bytes, at least one each; other items can come in runs of nulls.
    if (itemType.kind == BinaryType::Primitive && count > left()) {
        return fail("an array of " + std::to_string(length) + " items that the file cannot hold");
    }
    if (!charge(sizeof(ArrayObject) + count * sizeof(Value))) return;
    ArrayObject& array = graph_.addArray(std::move(itemType), count);
    define(id, {.array = &array});
    if (slot != nullptr) *slot = &array;
    // The item type must be the array's own copy, since the parameter has been moved from and ends
    // with this call.
    stack_.push_back({array.items().data(), count, nullptr, &array.itemType(), current_});
}

void Reader::define(std::int32_t id, Target target) {
    if (failed()) return;
    // The first definition stays and a second one is an error, so a reference can never depend on
    // which of two objects came last.
    if (!ids_.try_emplace(id, target).second) {
        fail("object id " + std::to_string(id) + " defined twice");
    }
}

// One lookup per reference is enough, because a Target is an object, an array or a text and never
// another reference. Objects and arrays are linked by pointer, so a cycle needs no walking.
void Reader::resolve() {
    for (const Fixup& fixup : fixups_) {
        const auto found = ids_.find(fixup.id);
        if (found == ids_.end()) {
            // Puts the reference's own record back, so that the message points there and not at
            // MessageEnd.
            current_ = fixup.where;
            return fail("a reference to object " + std::to_string(fixup.id) +
                        ", which the stream does not define");
        }
        assign(*fixup.slot, found->second);
        if (failed()) return;
    }
    const auto root = ids_.find(rootId_);
    if (root == ids_.end()) {
        return failPlain("the root object " + std::to_string(rootId_) + " is not in the stream");
    }
    assign(graph_.root, root->second);
}

void Reader::assign(Value& slot, const Target& target) {
    if (target.object != nullptr) {
        slot = target.object;
    } else if (target.array != nullptr) {
        // Pointers cost nothing more, their slots being paid for, but each reference to a text
        // makes a copy: 500 references to a text of 1,000 bytes charge 500,000.
        slot = target.array;
    } else if (charge(target.text->size())) {
        slot = *target.text;
    }
}

std::uint8_t Reader::startRecord() {
    // Set before the type byte is read, so that a truncation there is already reported with this
    // record's number, counted from 1, and its offset.
    current_ = {++records_, 0, pos_};
    current_.type = byte();
    return current_.type;
}

// The offset given is where the record starts, not where reading stopped, as in "truncated in
// record 3 (BinaryArray) at byte 41".
void Reader::fail(const std::string& what) {
    const char* name = wire::recordName(current_.type);
    failPlain(what + " in record " + std::to_string(current_.record) + " (" +
              (name != nullptr ? name : "unknown") + ") at byte " + std::to_string(current_.at));
}

void Reader::failPlain(std::string message) {
    // The first error wins; later ones are mostly consequences of the zeros that reads return
    // after it.
    if (failed()) return;
    error_ = std::move(message);
    pos_ = in_.size();  // nothing more is read
}

bool Reader::charge(std::size_t bytes) {
    // Compares with what remains instead of adding to used_, as the sum could wrap. used_ never
    // exceeds budget_, so the subtraction cannot. Charges are never given back.
    if (bytes > budget_ - used_) {
        fail("more memory than a file of " + std::to_string(in_.size()) + " bytes may take");
        return false;
    }
    used_ += bytes;
    return true;
}

bool Reader::need(std::size_t bytes) {
    if (failed()) return false;
    if (bytes > left()) {
        fail("truncated");
        return false;
    }
    return true;
}

// Returns 0 on failure, which is also a valid value, so callers check failed() before they act on
// the result.
std::uint8_t Reader::byte() {
    if (!need(1)) return 0;
    return static_cast<std::uint8_t>(in_[pos_++]);
}

std::uint64_t Reader::littleEndian(int bytes) {
    if (!need(static_cast<std::size_t>(bytes))) return 0;
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        // The cast to an unsigned byte stops a negative char from spreading its sign, and the
        // widening comes before the shift, which reaches 56 bits for an 8-byte value. The bytes 10
        // 27 00 00 give 0x2710, or 10,000.
        value |= std::uint64_t{static_cast<std::uint8_t>(in_[pos_ + i])} << (8 * i);
    }
    pos_ += static_cast<std::size_t>(bytes);
    return value;
}

// A length-prefixed text: the byte length in 7-bit groups, lowest first, 1 to 5 bytes.
std::string Reader::text() {
    std::uint64_t length = 0;
    for (int group = 0;; ++group) {
        const std::uint8_t part = byte();
        if (failed()) return {};
        // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. Five groups carry 35 bits, hence
        // the 64-bit length and the range check after the loop.
        length |= std::uint64_t{part & 0x7Fu} << (7 * group);
        if ((part & 0x80) == 0) break;
        if (group == 4) {
            fail("a text length of more than 5 bytes");
            return {};
        }
    }
    if (length > 0x7FFFFFFF) {
        fail("a text length out of range");
        return {};
    }
    // Comes before the copy, so a false length cannot cause an allocation larger than the rest of
    // the file. A length of 0 passes and yields an empty text.
    if (!need(length)) return {};
    std::string value(in_.substr(pos_, length));
    pos_ += length;
    return value;
}

}  // namespace

// A fresh Reader for each call, so no ids, libraries or charges carry over from one file to the
// next.
Result<Graph> read(std::string_view bytes) {
    return Reader(bytes).run();
}

}  // namespace platform::nrbf
