#pragma once

// MS-NRBF, the binary record format of serialized .NET object graphs, which the save file uses.
// This is a small generic object model (classes, arrays, strings, primitives) with a safe reader
// and a writer; it knows nothing of the game's own types.
//
// Objects live in a Graph and refer to each other by plain pointers, so object identity is pointer
// identity (two members naming one object stay one object through a write and a read) and graphs
// with reference cycles are freed with the graph.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// How a class member or an array item is declared.
enum class BinaryType : std::uint8_t {
    Primitive = 0,  // raw bytes, no record
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

struct MemberType {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
    std::string className;                               // for SystemClass and Class
    std::string library;                                 // for Class

    static MemberType primitive(PrimitiveType type);
    static MemberType string();
    static MemberType object();
    static MemberType ofClass(std::string className, std::string library);

    bool operator==(const MemberType&) const = default;
};

struct MemberInfo {
    std::string name;
    MemberType type;  // ignored when the class is not typed
};

// What a class record declares. Objects share one ClassInfo per class; the writer writes the full
// record for the first object of each ClassInfo and a ClassWithId record for the others.
struct ClassInfo {
    std::string name;
    std::optional<std::string> library;  // none for a system class
    std::vector<MemberInfo> members;
    bool typed = true;  // false: the record carries no member types, and every value is a record

    std::optional<std::size_t> find(std::string_view member) const;
};

// A primitive value keeps its bytes as read, so that a value written back is the same value.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;  // the little-endian value, zero-extended; a Char's UTF-8 bytes
    std::string decimal;     // a Decimal's text (Decimal travels as text)

    static Primitive int32(std::int32_t value);
    static Primitive boolean(bool value);
    // Ticks in the low 62 bits, the kind (0 unspecified, 1 UTC, 2 local) in the top 2.
    static Primitive dateTime(std::uint64_t raw);
};

class ClassObject;
class ArrayObject;

// A member or item value: null, a primitive, a string, or an object of the same graph.
using Value = std::variant<std::monostate, Primitive, std::string, ClassObject*, ArrayObject*>;

bool isNull(const Value& value);
std::optional<std::int32_t> asInt32(const Value& value);
std::optional<bool> asBool(const Value& value);
const std::string* asString(const Value& value);
ClassObject* asObject(const Value& value);
ArrayObject* asArray(const Value& value);

class ClassObject {
public:
    // Every member starts null.
    explicit ClassObject(std::shared_ptr<const ClassInfo> info);

    const ClassInfo& info() const { return *info_; }
    const std::shared_ptr<const ClassInfo>& sharedInfo() const { return info_; }

    // In declaration order.
    std::span<Value> members() { return members_; }
    std::span<const Value> members() const { return members_; }

    // The member of that name, or a null value when the class has none.
    const Value& member(std::string_view name) const;
    // False when the class has no member of that name.
    bool set(std::string_view name, Value value);

private:
    std::shared_ptr<const ClassInfo> info_;
    std::vector<Value> members_;
};

// A one-dimensional array. Primitive items are Primitive values of the item type.
class ArrayObject {
public:
    // Every item starts null.
    ArrayObject(MemberType itemType, std::size_t length);

    const MemberType& itemType() const { return itemType_; }
    std::span<Value> items() { return items_; }
    std::span<const Value> items() const { return items_; }

private:
    MemberType itemType_;
    std::vector<Value> items_;
};

// Owns the objects of one stream. Addresses stay put as objects are added, and a moved graph keeps
// them, so Values may point at them freely.
class Graph {
public:
    Graph() = default;
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    ClassObject& addObject(std::shared_ptr<const ClassInfo> info);
    ArrayObject& addArray(MemberType itemType, std::size_t length);

    std::size_t objectCount() const { return classes_.size() + arrays_.size(); }

    // The stream's root: an object, an array or a string.
    Value root;

private:
    std::deque<ClassObject> classes_;
    std::deque<ArrayObject> arrays_;
};

// A value, or the reason there is none.
template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(std::string why) { return Result(std::move(why), Failed{}); }

    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    const std::string& error() const { return error_; }

private:
    struct Failed {};
    Result(std::string why, Failed) : error_(std::move(why)) {}

    std::optional<T> value_;
    std::string error_;
};

// Decodes one stream from the start of `bytes`; anything after its MessageEnd is ignored. Nothing
// taken from the bytes can make it read out of bounds, recurse, loop or allocate more than a small
// multiple of the input size. A stream it cannot decode gives the reason, naming the record.
[[nodiscard]] Result<Graph> read(std::string_view bytes);

// Encodes the graph's root and everything it reaches as one stream (record layout in
// nrbf_writer.cpp). Fails, naming the cause, only for a graph the format cannot hold: a root that
// is not an object, an array or a string, or a Primitive-declared member or item whose value is not
// a primitive of the declared type.
[[nodiscard]] Result<std::string> write(const Graph& graph);

}  // namespace platform::nrbf
