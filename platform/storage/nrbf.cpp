/*
 * Builds and inspects the values of an object graph. The as... accessors never convert: a value of
 * another kind gives null or an empty optional. A ClassObject finds a name's index in its shared
 * ClassInfo and uses it on its own values, so the two lists must keep the same length and order.
 */
#include "platform/storage/nrbf.h"

namespace platform::nrbf {

MemberType MemberType::primitive(PrimitiveType type) {
    return {BinaryType::Primitive, type, {}, {}};
}

MemberType MemberType::string() {
    // The primitive type has no meaning for this kind, but the defaulted == compares it, so it
    // keeps the default.
    return {BinaryType::String, PrimitiveType::Int32, {}, {}};
}

MemberType MemberType::object() {
    return {BinaryType::Object, PrimitiveType::Int32, {}, {}};
}

MemberType MemberType::ofClass(std::string className, std::string library) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(className), std::move(library)};
}

std::optional<std::size_t> ClassInfo::find(std::string_view member) const {
    // With duplicate names, the first one wins.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == member) return i;
    }
    return std::nullopt;
}

Primitive Primitive::int32(std::int32_t value) {
    // Going through uint32 keeps the upper half zero: -1 is stored as 0xFFFFFFFF, not
    // sign-extended to 64 bits, and asInt32 turns it back into -1.
    return {PrimitiveType::Int32, static_cast<std::uint32_t>(value), {}};
}

Primitive Primitive::boolean(bool value) {
    return {PrimitiveType::Boolean, value ? 1u : 0u, {}};
}

Primitive Primitive::dateTime(std::uint64_t raw) {
    return {PrimitiveType::DateTime, raw, {}};
}

bool isNull(const Value& value) {
    return std::holds_alternative<std::monostate>(value);
}

std::optional<std::int32_t> asInt32(const Value& value) {
    const auto* primitive = std::get_if<Primitive>(&value);
    if (primitive == nullptr || primitive->type != PrimitiveType::Int32) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(primitive->bits));
}

std::optional<bool> asBool(const Value& value) {
    const auto* primitive = std::get_if<Primitive>(&value);
    if (primitive == nullptr || primitive->type != PrimitiveType::Boolean) return std::nullopt;
    return primitive->bits != 0;
}

const std::string* asString(const Value& value) {
    return std::get_if<std::string>(&value);
}

ClassObject* asObject(const Value& value) {
    const auto* object = std::get_if<ClassObject*>(&value);
    return object != nullptr ? *object : nullptr;
}

ArrayObject* asArray(const Value& value) {
    const auto* array = std::get_if<ArrayObject*>(&value);
    return array != nullptr ? *array : nullptr;
}

// info must not be null. info_ is declared before members_ and so is set first; the size is read
// from it because the parameter has been moved from.
ClassObject::ClassObject(std::shared_ptr<const ClassInfo> info)
    : info_(std::move(info)), members_(info_->members.size()) {}

const Value& ClassObject::member(std::string_view name) const {
    // Static, so the returned reference outlives the call.
    static const Value none;
    const auto index = info_->find(name);
    return index ? members_[*index] : none;
}

bool ClassObject::set(std::string_view name, Value value) {
    const auto index = info_->find(name);
    if (!index) return false;
    members_[*index] = std::move(value);
    return true;
}

ArrayObject::ArrayObject(MemberType itemType, std::size_t length)
    : itemType_(std::move(itemType)), items_(length) {}

ClassObject& Graph::addObject(std::shared_ptr<const ClassInfo> info) {
    // Growing a deque at its end leaves references to its elements valid.
    return classes_.emplace_back(std::move(info));
}

ArrayObject& Graph::addArray(MemberType itemType, std::size_t length) {
    return arrays_.emplace_back(std::move(itemType), length);
}

}  // namespace platform::nrbf
