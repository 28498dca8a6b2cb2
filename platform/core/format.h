#pragma once

// Text in the invariant culture (a point as the decimal separator), following the number rules the
// game's texts and log lines were written for:
//  - no pattern: integers in decimal; floats in their shortest round-trip form, scientific
//    ("1E-05", "1.5E+10") when the exponent is <= -5 or at least max(digit count, 9) (17 for
//    doubles); "NaN", "Infinity", "-Infinity"; a negative zero keeps its sign ("-0").
//  - "F" / "Fn": n decimals (2 when n is left out), from the shortest round-trip digits rounded
//    half away from zero.
//  - custom patterns of '0' (digit, padded), '#' (digit if significant) and '.', with any other
//    characters, '\'-escaped characters and quoted text copied as they are. A 32-bit float is
//    first rounded to 7 significant digits (a double to 15), then to the pattern's decimals, half
//    away from zero; "0." gives no point. Negative values keep the sign when they round to zero.
//    Grouping (','), percent, exponents and ';' sections are not supported and are copied.

#include <charconv>
#include <climits>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

struct Vec3;

// bool formats as "True" / "False".
using FormatArg = std::variant<int, long long, float, double, std::string, bool>;

// With isSingle the value is a 32-bit float's.
std::string formatNumber(double value, std::string_view pattern, bool isSingle = true);

// Composite format: "{index[,alignment][:pattern]}", "{{" and "}}" for braces. A positive
// alignment pads on the left, a negative one on the right. A malformed item or an index with no
// argument is logged as a warning and copied as it is.
std::string format(std::string_view composite, std::initializer_list<FormatArg> args);

// What the variadic format() turns each argument into: small signed integers to int, other
// integers to long long, char to a one-letter string, text to std::string.
template <class T>
FormatArg toFormatArg(T&& v) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, FormatArg> || std::is_same_v<D, bool>) {
        return std::forward<T>(v);
    } else if constexpr (std::is_same_v<D, char>) {
        return std::string(1, v);
    } else if constexpr (std::is_integral_v<D>) {
        if constexpr (std::is_signed_v<D> && sizeof(D) <= sizeof(int)) {
            return static_cast<int>(v);
        } else {
            return static_cast<long long>(v);
        }
    } else if constexpr (std::is_same_v<D, float>) {
        return v;
    } else if constexpr (std::is_floating_point_v<D>) {
        return static_cast<double>(v);
    } else {
        return std::string(std::forward<T>(v));
    }
}

template <class... A>
std::string format(std::string_view composite, A&&... args) {
    return format(composite, {toFormatArg(std::forward<A>(args))...});
}

std::string toString(float v);
std::string toString(double v);
std::string toString(int v);
std::string toString(long long v);
std::string toStringF2(float v);
std::string toStringF2(const Vec3& v);  // "(x, y, z)", each with two decimals

// Empty parts are kept: split("a__b", '_') is {"a", "", "b"}, split("", '_') is {""}.
std::vector<std::string> split(std::string_view s, char sep);
// Takes the first '/'-separated part off `path` and returns it: "a/b" gives "a" and leaves "b";
// the last part leaves `path` empty.
std::string_view nextPathPart(std::string_view& path);
// The range of a whole number that sizes an allocation or runs a loop or sum; input outside it is
// refused.
struct IntRange {
    int low = 0;
    int high = 0;
    bool contains(long long v) const { return v >= low && v <= high; }
    std::string expected() const;  // "expected a whole number from LOW to HIGH"
};

// A number of type T written as the whole of `s`: digits with an optional '-' (no whitespace, no
// '+'), or for float and double the invariant form parseFloat reads. None when malformed or out of
// T's range.
template <class T>
[[nodiscard]] std::optional<T> parseNumber(std::string_view s) {
    T value{};
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}
template <>
std::optional<float> parseNumber<float>(std::string_view s);
template <>
std::optional<double> parseNumber<double>(std::string_view s);

// A signed decimal int: optional surrounding whitespace, an optional sign, digits and nothing
// else. None when malformed or out of `range` (by default, every int).
[[nodiscard]] std::optional<int> parseInt(std::string_view s, IntRange range = {INT_MIN, INT_MAX});
// A float in the invariant form ("-1.5", "2e-3", "inf"), the whole of `s` and nothing else (no
// whitespace, no sign but '-'). False when malformed; `out` is then unchanged.
[[nodiscard]] bool parseFloat(std::string_view s, float& out);
// ECMAScript regular expression, every match replaced; "$1", "$&" and "$$" in the replacement.
// A bad pattern is logged as an error and leaves the text unchanged.
std::string regexReplace(std::string_view s, std::string_view pattern,
                         std::string_view replacement);

}  // namespace platform
