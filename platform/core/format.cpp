/*
 * Turns values into invariant text and reads numbers back from text. On the way out formatArg and
 * formatNumber wrap a number in a Number, formatValue picks a form from the pattern, and fixed,
 * general or CustomPattern writes it from a Decimal, so rounding works on decimal digits. format
 * cuts a composite string into literal text and items and sends each valid item down that path; a
 * bad item is logged and copied. On the way in, parseInt and parseFloating take a string as a
 * whole or return none. Differences between standard libraries stay inside shortestDigits,
 * significantDigits and parseFloating.
 */
#include "platform/core/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/core/math.h"

namespace platform {

namespace {

// A number as decimal digits: value = 0.d1 d2 d3 ... x 10^scale. All rounding works on these
// digits, so it is exact and the same everywhere.
struct Decimal {
    // Kept apart from the digits, so a value that rounds to nothing still carries its sign: -0.001
    // with two decimals gives "-0.00".
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    int scale = 0;

    // Positions outside the stored digits read as zero, which brings trimmed zeros back: 120 is
    // held as "12" with scale 3, and digitAt(2) supplies the last '0'. A negative i is valid too,
    // as for the first decimal of 0.05.
    char digitAt(int i) const {
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0';
    }

    // Zero must end with scale 0. With a leftover scale of 1 integerPart would return "0", and the
    // pattern "#" would then print a digit for zero.
    void trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) scale = 0;
    }

    // Keeps `decimals` digits after the point, rounding half away from zero.
    void roundToDecimals(int decimals) {
        // The number of stored digits that survive the cut: 9.96 is "996" with scale 1, so one
        // decimal keeps 2.
        const int keep = scale + decimals;
        if (keep >= static_cast<int>(digits.size())) return;
        // The value is then below a tenth of the last kept place and cannot round up: 0.004 has
        // scale -2, so one decimal gives keep -1.
        if (keep < 0) {
            digits.clear();
            scale = 0;
            return;
        }
        // keep may be 0, and the first digit then decides alone: 0.006 to two decimals loses its
        // '6', is left with no digits and becomes "1" with scale -1, that is 0.01.
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        // A nine that takes a carry turns into a zero, and trailing zeros are not stored, so it is
        // dropped. When no digit is left the carry runs past the front: 9.96 to one decimal goes
        // from "99" to "1" with scale 2, that is 10.0.
        if (up) {
            while (!digits.empty() && digits.back() == '9') digits.pop_back();
            if (digits.empty()) {
                digits = "1";
                ++scale;
            } else {
                ++digits.back();
            }
        }
        trim();
    }

    // The digits before the point; empty when there are none.
    std::string integerPart() const {
        std::string out;
        for (int i = 0; i < scale; ++i) out += digitAt(i);
        return out;
    }

    // Starts at index scale, which is negative for small values: 0.05 is "5" with scale -1, so two
    // decimals read digitAt(-1) and digitAt(0) and give "05".
    std::string fractionPart(int decimals) const {
        std::string out;
        for (int j = 0; j < decimals; ++j) out += digitAt(scale + j);
        return out;
    }
};

// Reads the "[-]d.ddde[+-]XX" text of std::to_chars in scientific form.
Decimal fromScientific(std::string_view text) {
    // Needs a finite value's text, since an exponent is expected after 'e'. "-1.5e-05" gives
    // digits "15" and exponent -5; scale is one more, -4, because the point moves from behind the
    // first digit to in front of it.
    Decimal d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.') d.digits += text[i];
    }
    int exponent = 0;
    // from_chars reads a '-' but not a '+', so a '+' is stepped over first.
    std::from_chars(text.data() + i + 1 + (text[i + 1] == '+'), text.data() + text.size(),
                    exponent);
    d.scale = exponent + 1;
    if (d.digits.find_first_not_of('0') == std::string::npos) d.digits.clear();
    d.trim();
    return d;
}

#if defined(__cpp_lib_to_chars)

// Shortest digits that read back as the same value.
template <class T>
Decimal shortestDigits(T v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    return fromScientific({buf, r.ptr});
}

// The exact binary value rounded to `count` significant digits.
Decimal significantDigits(double v, int count) {
    char buf[64];
    // The precision counts digits after the point and scientific form has one before it, hence
    // count - 1.
    const auto r =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, count - 1);
    return fromScientific({buf, r.ptr});
}

#else

// A standard library without floating-point to_chars (the WebAssembly build's): printf's digits
// are the exact binary value correctly rounded too, and the fewest of them that read back as the
// value are the shortest form.
Decimal significantDigits(double v, int count) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", count - 1, v);
    return fromScientific(buf);
}

template <class T>
Decimal shortestDigits(T v) {
    char buf[64];
    // Tries 1 to 17 significant digits; 17 are enough for a double, so buf is usable even when the
    // loop runs to its end. Reading back as T matters: 0.1f stops at "1e-01", while its widened
    // double value would need many more digits.
    for (int decimals = 0; decimals < 17; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*e", decimals, static_cast<double>(v));
        const T back =
            std::is_same_v<T, float> ? std::strtof(buf, nullptr) : std::strtod(buf, nullptr);
        if (back == v) break;
    }
    return fromScientific(buf);
}

#endif

Decimal integerDigits(long long v) {
    Decimal d;
    d.negative = v < 0;
    // Negated as unsigned, because the magnitude of the lowest long long does not fit in a long
    // long.
    const unsigned long long magnitude =
        d.negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    d.digits.assign(buf, r.ptr);
    // Taken before trim drops trailing zeros: 1200 becomes "12" but keeps scale 4.
    d.scale = static_cast<int>(d.digits.size());
    if (magnitude == 0) d.digits.clear();
    d.trim();
    return d;
}

enum class Kind { Single, Double, Integer };

// A value to format, with the precision rules of its type.
struct Number {
    Kind kind;
    // Holds a float too, widened without loss; for Kind::Single the digit methods narrow it again.
    // Not read for Kind::Integer.
    double real = 0;
    long long integer = 0;

    bool finite() const { return kind == Kind::Integer || std::isfinite(real); }

    Decimal shortest() const {
        switch (kind) {
            case Kind::Single:
                return shortestDigits(static_cast<float>(real));
            case Kind::Double:
                return shortestDigits(real);
            case Kind::Integer:
                break;
        }
        return integerDigits(integer);
    }

    // What custom patterns start from: 7 significant digits of a float, 15 of a double.
    Decimal forCustomPattern() const {
        switch (kind) {
            case Kind::Single:
                // Seven digits hide the noise of the binary value: 0.1f is about 0.10000000149,
                // which becomes the single digit "1", so a pattern with ten decimals shows zeros
                // after it.
                return significantDigits(static_cast<float>(real), 7);
            case Kind::Double:
                return significantDigits(real, 15);
            case Kind::Integer:
                break;
        }
        return integerDigits(integer);
    }

    // Below this many digits before the point the default form stays positional.
    int roundTripDigits() const { return kind == Kind::Single ? 9 : 17; }
};

std::string nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

std::string sign(const Decimal& d) {
    return d.negative ? "-" : "";
}

std::string fixed(Decimal d, int decimals) {
    d.roundToDecimals(decimals);
    std::string out = sign(d);
    const std::string whole = d.integerPart();
    out += whole.empty() ? "0" : whole;
    if (decimals > 0) out += "." + d.fractionPart(decimals);
    return out;
}

std::string general(const Number& n) {
    const Decimal d = n.shortest();
    if (d.digits.empty()) return sign(d) + "0";
    const int count = static_cast<int>(d.digits.size());
    // The exponent shown is scale - 1. 0.0001 has scale -3 and stays positional, 0.00001 has scale
    // -4 and gives "1E-05". For a float, 1.5e10 has scale 11, above 9, and gives "1.5E+10".
    if (d.scale > std::max(count, n.roundTripDigits()) || d.scale < -3) {
        std::string out = sign(d) + d.digits[0];
        if (count > 1) out += "." + d.digits.substr(1);
        const int exponent = d.scale - 1;
        const std::string digits = std::to_string(std::abs(exponent));
        out += exponent < 0 ? "E-" : "E+";
        out += (digits.size() < 2 ? "0" : "") + digits;
        return out;
    }
    // count - d.scale is the number of digits after the point, so fixed rounds nothing away. It is
    // negative for a value like 1200 (2 - 4), hence the max.
    return fixed(d, std::max(0, count - d.scale));
}

// "F" or "F" followed by one or two digits; the number of decimals.
std::optional<int> fixedDecimals(std::string_view pattern) {
    // The pattern must not be empty; formatValue tests that first. None is no error: text such as
    // "Fx" goes on to the later checks.
    if (pattern[0] != 'F' && pattern[0] != 'f') return std::nullopt;
    if (pattern.size() == 1) return 2;
    int decimals = 0;
    const auto r = std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), decimals);
    if (r.ec != std::errc{} || r.ptr != pattern.data() + pattern.size()) return std::nullopt;
    return decimals;
}

// A letter and at most two digits names a standard format; anything else is a custom pattern.
bool isStandardPattern(std::string_view pattern) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char c = pattern[0];
    // A lone letter counts as a standard name, so "m" is reported as unsupported, while "km" is a
    // custom pattern.
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) || pattern.size() > 3) return false;
    for (std::size_t i = 1; i < pattern.size(); ++i) {
        if (!isDigit(pattern[i])) return false;
    }
    return true;
}

// A custom numeric pattern, read once into placeholders and literal text.
class CustomPattern {
public:
    explicit CustomPattern(std::string_view pattern) {
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const char c = pattern[i];
            if (c == '0' || c == '#') {
                const bool integer = !seenPoint_;
                items_.push_back({integer ? Item::Integer : Item::Fraction, std::string(1, c)});
                if (integer) {
                    // Places from the first '0' up to the point are padded, even where they are
                    // '#': "#0#" has firstZero_ 1 and three slots, so at least two digits are
                    // shown.
                    if (c == '0' && firstZero_ < 0) firstZero_ = integerSlots_;
                    ++integerSlots_;
                } else {
                    ++fractionSlots_;
                    // Overwritten by each later '0', so "0.0#0" always shows three decimals.
                    if (c == '0') minFraction_ = fractionSlots_;
                }
            } else if (c == '.') {
                // Only the first point counts.
                if (!seenPoint_) items_.push_back({Item::Point, {}});
                seenPoint_ = true;
            } else if (c == '\\' && i + 1 < pattern.size()) {
                literal(std::string_view(&pattern[++i], 1));
            } else if (c == '\'' || c == '"') {
                const std::size_t end = pattern.find(c, i + 1);
                // An unclosed quote runs to the end of the pattern. Setting i to stop lets the
                // loop's increment step over the closing quote.
                const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
                literal(pattern.substr(i + 1, stop - i - 1));
                i = stop;
            } else {
                literal(std::string_view(&pattern[i], 1));
            }
        }
    }

    std::string apply(Decimal d) const {
        // Rounding comes first because it can add a whole digit: 9.96 with "0.0" becomes 10.0, and
        // the lengths below must count that digit.
        d.roundToDecimals(fractionSlots_);
        std::string whole = d.integerPart();
        const int minWhole = firstZero_ < 0 ? 0 : integerSlots_ - firstZero_;
        if (static_cast<int>(whole.size()) < minWhole) {
            whole.insert(0, minWhole - whole.size(), '0');
        }
        const std::string fraction = d.fractionPart(fractionSlots_);
        // Trailing zeros beyond minFraction_ are hidden: 1.5 with "0.###" has fraction "500" and
        // shows one digit. When there is nothing but zeros, find_last_not_of returns npos and
        // adding 1 wraps to 0.
        const int shownFraction =
            std::max(minFraction_, static_cast<int>(fraction.find_last_not_of('0') + 1));
        const int len = static_cast<int>(whole.size());
        // Digits beyond the integer placeholders all go where the first one stands.
        const int overflow = std::max(0, len - integerSlots_);

        // The sign goes before any literal text: -5 with "x0" gives "-x5".
        std::string out = sign(d);
        int slot = 0;
        for (const Item& item : items_) {
            switch (item.kind) {
                case Item::Literal:
                    out += item.text;
                    break;
                case Item::Integer: {
                    // 1234 with "0" has len 4 and one slot, so overflow is 3: "123" is written
                    // here and index 3 adds the '4'.
                    if (slot == 0) out += whole.substr(0, overflow);
                    // Lines the number up with the right end of the placeholders. 7 with "###"
                    // gives indexes -2, -1 and 0, so the first two places print nothing.
                    const int index = len - (integerSlots_ - slot);
                    if (index >= 0) out += whole[index];
                    ++slot;
                    break;
                }
                case Item::Point:
                    // With no integer placeholder the whole part is written here: 12.5 with ".00"
                    // gives "12.50", and 0.5, whose whole part is empty, gives ".50".
                    if (integerSlots_ == 0) out += whole;
                    if (shownFraction > 0) out += '.';
                    // From here slot counts fraction places and indexes fraction.
                    slot = 0;
                    break;
                case Item::Fraction:
                    if (slot < shownFraction) out += fraction[slot];
                    ++slot;
                    break;
            }
        }
        return out;
    }

private:
    struct Item {
        enum Kind { Integer, Point, Fraction, Literal } kind;
        std::string text;
    };

    void literal(std::string_view text) { items_.push_back({Item::Literal, std::string(text)}); }

    std::vector<Item> items_;
    bool seenPoint_ = false;
    int integerSlots_ = 0;
    int fractionSlots_ = 0;
    int firstZero_ = -1;   // index of the first integer '0', if any
    int minFraction_ = 0;  // decimals always shown: up to the last fraction '0'
};

std::string formatValue(const Number& n, std::string_view pattern) {
    if (!n.finite()) return nonFinite(n.real);
    // This test must stay ahead of the helpers below, which read pattern[0]. Integers skip general
    // because it would turn 10^18, with scale 19 above 17, into "1E+18".
    if (pattern.empty()) return n.kind == Kind::Integer ? fixed(n.shortest(), 0) : general(n);
    // Must come before isStandardPattern, which matches "F2" as well. Rounding the shortest digits
    // makes 2.675 give "2.68", although the binary value lies slightly below 2.675.
    if (const auto decimals = fixedDecimals(pattern)) return fixed(n.shortest(), *decimals);
    if (isStandardPattern(pattern)) {
        log::warning("unsupported number format \"" + std::string(pattern) + "\"");
        // Recurses once at most, since the empty pattern returns above.
        return formatValue(n, {});
    }
    return CustomPattern(pattern).apply(n.forCustomPattern());
}

std::string formatArg(const FormatArg& arg, std::string_view pattern) {
    // Strings and bools ignore the pattern. An int is widened so that both integer types share one
    // path.
    struct Visitor {
        std::string_view pattern;
        std::string operator()(int v) const { return (*this)(static_cast<long long>(v)); }
        std::string operator()(long long v) const {
            return formatValue({Kind::Integer, 0, v}, pattern);
        }
        std::string operator()(float v) const { return formatValue({Kind::Single, v}, pattern); }
        std::string operator()(double v) const { return formatValue({Kind::Double, v}, pattern); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
    };
    return std::visit(Visitor{pattern}, arg);
}

// One "{index[,alignment][:pattern]}" item, without its braces; none when malformed.
struct FormatItem {
    std::size_t index = 0;
    int alignment = 0;
    std::string_view pattern;

    static std::optional<FormatItem> parse(std::string_view body) {
        FormatItem item;
        // The colon is looked for first, so a comma inside the pattern is not taken for an
        // alignment. "1,-8:F2" gives pattern "F2", alignment -8 and index 1. pattern stays a view
        // into body and must not outlive it.
        const std::size_t colon = body.find(':');
        if (colon != std::string_view::npos) item.pattern = body.substr(colon + 1);
        std::string_view head = body.substr(0, colon);
        const std::size_t comma = head.find(',');
        if (comma != std::string_view::npos) {
            const auto alignment = parseInt(head.substr(comma + 1));
            if (!alignment) return std::nullopt;
            item.alignment = *alignment;
            head = head.substr(0, comma);
        }
        const auto index = parseInt(head);
        if (!index || *index < 0) return std::nullopt;
        item.index = static_cast<std::size_t>(*index);
        return item;
    }

    std::string pad(std::string text) const {
        // The alignment is a minimum width: longer text is returned whole, not cut.
        const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
        if (text.size() >= width) return text;
        const std::string fill(width - text.size(), ' ');
        return alignment > 0 ? fill + text : text + fill;
    }
};

}  // namespace

std::string formatNumber(double value, std::string_view pattern, bool isSingle) {
    // Kind::Single makes a widened 0.1f print as "0.1" and not with the extra digits of its double
    // value.
    return formatValue({isSingle ? Kind::Single : Kind::Double, value}, pattern);
}

std::string format(std::string_view composite, std::initializer_list<FormatArg> args) {
    std::string out;
    std::size_t i = 0;
    while (i < composite.size()) {
        const char c = composite[i];
        // Doubled braces are tested before items, so "{{0}}" gives "{0}" and no argument is read.
        if ((c == '{' || c == '}') && i + 1 < composite.size() && composite[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c != '{') {
            if (c == '}')
                log::warning("unmatched '}' in format \"" + std::string(composite) + "\"");
            out += c;
            ++i;
            continue;
        }
        // The first '}' ends the item, so a pattern cannot contain one, not even in quotes.
        const std::size_t close = composite.find('}', i);
        // Without a closing brace raw is the rest of the string, which is then copied and ends the
        // loop.
        const std::string_view raw =
            composite.substr(i, close == std::string_view::npos ? close : close - i + 1);
        const auto item = close == std::string_view::npos
                              ? std::nullopt
                              : FormatItem::parse(composite.substr(i + 1, close - i - 1));
        if (!item || item->index >= args.size()) {
            log::warning("bad format item " + std::string(raw) + " in \"" + std::string(composite) +
                         "\" with " + std::to_string(args.size()) + " arguments");
            out += raw;
        } else {
            out += item->pad(formatArg(args.begin()[item->index], item->pattern));
        }
        i += raw.size();
    }
    return out;
}

std::string toString(float v) {
    return formatNumber(v, {}, true);
}
std::string toString(double v) {
    return formatNumber(v, {}, false);
}
std::string toString(int v) {
    return formatArg(v, {});
}
std::string toString(long long v) {
    return formatArg(v, {});
}
std::string toStringF2(float v) {
    return formatNumber(v, "F2", true);
}

std::string toStringF2(const Vec3& v) {
    return "(" + toStringF2(v.x) + ", " + toStringF2(v.y) + ", " + toStringF2(v.z) + ")";
}

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = s.find(sep); at != std::string_view::npos; at = s.find(sep, start)) {
        parts.emplace_back(s.substr(start, at - start));
        start = at + 1;
    }
    // Always adds one last part, so there is one part more than separators: "a_" gives {"a", ""}.
    parts.emplace_back(s.substr(start));
    return parts;
}

std::string_view nextPathPart(std::string_view& path) {
    // "/a" returns an empty part and leaves "a", so an empty result does not mean the path is used
    // up. "a/" and "a" both leave an empty path.
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    return part;
}

std::string IntRange::expected() const {
    return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

std::optional<int> parseInt(std::string_view s, IntRange range) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    s = s.substr(first, s.find_last_not_of(kSpace) - first + 1);
    // from_chars takes '-' but not '+'.
    if (s[0] == '+') {
        s.remove_prefix(1);
        // Without this test "+-5" would be read as -5, since parseNumber accepts the '-'.
        if (s.empty() || s[0] == '-') return std::nullopt;
    }
    const auto value = parseNumber<int>(s);
    if (!value || !range.contains(*value)) return std::nullopt;
    return value;
}

namespace {

// Floating-point from_chars, or without it (the WebAssembly build's library) strtod on a
// terminated copy, which reads the same form; the game never changes the C locale.
template <class F>
std::optional<F> parseFloating(std::string_view s) {
    // strtod would skip leading whitespace and accept a '+', from_chars does neither; refusing
    // both here keeps the two branches alike.
    if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0])))
        return std::nullopt;
#if defined(__cpp_lib_to_chars)
    F value = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
    return value;
#else
    char buf[64];
    // One char of buf is needed for the terminator, so 63 characters are the longest input. strtod
    // would also read hexadecimal, which the other branch does not take.
    if (s.size() >= sizeof buf || s.find_first_of("xX") != std::string_view::npos)
        return std::nullopt;
    s.copy(buf, s.size());
    buf[s.size()] = '\0';
    char* end = nullptr;
    const F value = std::is_same_v<F, float> ? std::strtof(buf, &end) : std::strtod(buf, &end);
    // Also refuses trailing text, and text with a zero char inside, where strtod stops early.
    if (end != buf + s.size()) return std::nullopt;
    return value;
#endif
}

}  // namespace

// Keeps float off the header's generic template, whose from_chars call needs a library with
// floating-point support.
template <>
std::optional<float> parseNumber<float>(std::string_view s) {
    return parseFloating<float>(s);
}

template <>
std::optional<double> parseNumber<double>(std::string_view s) {
    return parseFloating<double>(s);
}

bool parseFloat(std::string_view s, float& out) {
    const auto value = parseNumber<float>(s);
    if (value) out = *value;
    return value.has_value();
}

std::string regexReplace(std::string_view s, std::string_view pattern,
                         std::string_view replacement) {
    // The expression is compiled on each call. Matching can throw regex_error as well as
    // compiling, so the replacement is inside the try too.
    try {
        const std::regex re{std::string(pattern)};
        return std::regex_replace(std::string(s), re, std::string(replacement));
    } catch (const std::regex_error& e) {
        log::error("bad regular expression \"" + std::string(pattern) + "\": " + e.what());
        return std::string(s);
    }
}

}  // namespace platform
