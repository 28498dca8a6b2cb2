/*
 * Checks how values become text and text becomes values. The first half covers format() and the
 * calls beneath it: custom patterns, fixed decimals, default forms, then the braces, indexes and
 * widths around them. The second half covers splitting, strict and lenient number parsing, and
 * regex replacement. Most cases sit in tables of input and expected text, and where two calls
 * should agree, the same row runs through both. Tests of bad input also read the log through a
 * Capture, since a bad pattern is reported there and not thrown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/format.h"
#include "platform/core/log.h"

namespace platform {
namespace {

using testing::ElementsAre;

// One row of a table: a float and the exact text it must give. Tests stream the value or text into
// the failure message, which tells the rows apart.
struct FloatCase {
    float value;
    const char* text;
};

// A pattern that ends in a dot asks for no decimals and prints no dot, so 30.000002 with "0." is
// "30".
TEST(CoreFormat, FrameTimeOverlayText) {
    EXPECT_EQ(format("{0:0.0} ms ({1:0.} fps)", 33.333332f, 30.000002f), "33.3 ms (30 fps)");
    EXPECT_EQ(format("{0:0.0} ms ({1:0.} fps)", 8.333333f, 120.0f), "8.3 ms (120 fps)");
    EXPECT_EQ(format("{0:0}", 7), "7");
}

// Coin balances divided down as the wallet display does, through "0.0".
TEST(CoreFormat, OneDecimalPatternRoundsSevenDigitsThenHalfAway) {
    // Rounding happens twice, first to seven significant digits and then to the pattern. 999.999
    // has only six digits, so it passes the first step whole and the second carries it to 1000.0.
    // The largest float keeps 3402823 and is filled up with zeros. A negative value that rounds to
    // zero keeps its sign, as in "-0.0".
    const FloatCase cases[] = {
        {1000 / 1000.0f, "1.0"},
        {1049 / 1000.0f, "1.0"},
        {1050 / 1000.0f, "1.1"},  // 1.0499999523 in binary, 1.050000 at 7 digits
        {1250 / 1000.0f, "1.3"},
        {15300 / 1000.0f, "15.3"},
        {999999 / 1000.0f, "1000.0"},
        {1234567 / 1e6f, "1.2"},
        {2147483647.0f / 1e9f, "2.1"},
        {1000.0f, "1000.0"},
        {0.04f, "0.0"},
        {-0.04f, "-0.0"},
        {0.05f, "0.1"},
        {-1.25f, "-1.3"},
        {9.96f, "10.0"},
        {0.0f, "0.0"},
        {3.4028235e38f, "340282300000000000000000000000000000000.0"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(formatNumber(c.value, "0.0"), c.text) << c.value;
        EXPECT_EQ(format("{0:0.0}", c.value), c.text) << c.value;
    }
}

TEST(CoreFormat, WholeNumberPatterns) {
    // Halves go away from zero and not to the even neighbour, so 2.5 is "3" and -0.5 is "-1".
    // 16777216 has eight digits, and the cut to seven makes it 16777220.
    const FloatCase cases[] = {
        {0.0f, "0"}, {999.0f, "999"}, {-5000.0f, "-5000"}, {0.5f, "1"},
        {2.5f, "3"}, {-0.5f, "-1"},   {30.000002f, "30"},  {16777216.0f, "16777220"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(format("{0:0}", c.value), c.text) << c.value;
        EXPECT_EQ(format("{0:0.}", c.value), c.text) << c.value;
    }
}

TEST(CoreFormat, CustomPatternPlaceholdersAndLiterals) {
    struct Case {
        const char* pattern;
        float value;
        const char* text;
    };
    // A '0' forces a digit and a '#' shows one only if it is significant, so 0.5 through "#.##" is
    // ".5" and zero through "#" is empty. Digits fill placeholders from the right and the leftmost
    // takes the surplus: 123 through "0-0" is "12-3". Quoted or backslashed characters are plain
    // text, and a second dot is ignored.
    const Case cases[] = {
        {"0.00", 1.005f, "1.01"},   {"0.00", 2.0f, "2.00"},   {"00.0", 1.5f, "01.5"},
        {"000", 12345.0f, "12345"}, {"#.##", 0.5f, ".5"},     {"#.##", 2.0f, "2"},
        {"0.##", 2.25f, "2.25"},    {"#", 0.0f, ""},          {"0 ms", 7.0f, "7 ms"},
        {"x0y", 42.0f, "x42y"},     {"'0.0'0", 3.0f, "0.03"}, {"\\#0", 5.0f, "#5"},
        {"0.0K", 1.25f, "1.3K"},    {"0..0", 1.25f, "1.3"},   {"0-0", 123.0f, "12-3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatNumber(c.value, c.pattern), c.text) << c.pattern << " " << c.value;
    }
}

TEST(CoreFormat, CustomPatternPrecisionFollowsTheArgumentType) {
    // A double keeps 15 digits: 0.15 is 0.1499999999999999944 in binary, 0.150000000000000.
    EXPECT_EQ(format("{0:0.0}", 0.15), "0.2");
    // With false as the last argument the value keeps 15 digits; left out, it is rounded at 7 like
    // a float, even if it is passed as a double.
    EXPECT_EQ(formatNumber(0.15, "0.0", false), "0.2");
    EXPECT_EQ(formatNumber(123456789.0, "0", false), "123456789");
    // A float only 7: 123456792 in binary.
    EXPECT_EQ(formatNumber(123456789.0, "0"), "123456800");
    // Integers are exact.
    EXPECT_EQ(format("{0:0}", 1234567891), "1234567891");
    EXPECT_EQ(format("{0:0.00}", 7), "7.00");
    // LLONG_MIN has no positive counterpart in long long, so its digits cannot come from simply
    // negating it.
    EXPECT_EQ(format("{0:0}", LLONG_MIN), "-9223372036854775808");
}

TEST(CoreFormat, FixedTwoDecimals) {
    // Rounding starts from the shortest decimal form, with halves away from zero, so 0.125 gives
    // "0.13". Negative zero keeps its sign, while 1e-7 becomes a plain "0.00".
    const FloatCase cases[] = {
        {-1.0f, "-1.00"},   {0.0f, "0.00"},          {0.5f, "0.50"},
        {0.125f, "0.13"},   {1.005f, "1.01"},  // shortest form "1.005", half away
        {-0.125f, "-0.13"}, {1234.5678f, "1234.57"}, {0.999f, "1.00"},
        {1e-7f, "0.00"},    {0.70710677f, "0.71"},   {-0.0f, "-0.00"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(toStringF2(c.value), c.text) << c.value;
        EXPECT_EQ(formatNumber(c.value, "F2"), c.text) << c.value;
        // A bare "F" means two decimals, so all three calls must give the same text.
        EXPECT_EQ(formatNumber(c.value, "F"), c.text) << c.value;
    }
    EXPECT_EQ(format("({0:F2}, {1:F2}, {2:F2})", 0.0f, 1.0f, -0.5f), "(0.00, 1.00, -0.50)");
    EXPECT_EQ(formatNumber(2.5f, "F0"), "3");
    // The letter may be lower case, and 0.05 counts as an exact half although binary cannot hold
    // it.
    EXPECT_EQ(formatNumber(0.05, "f1", false), "0.1");
    EXPECT_EQ(formatNumber(1.0f / 3, "F5"), "0.33333");
    EXPECT_EQ(format("{0:F2}", 7), "7.00");
}

TEST(CoreFormat, DefaultFloatFormIsShortestRoundTrip) {
    // Plain digits are used from 0.0001 up to 100000000; 1E-05 and 1E+09 mark the switch to
    // exponents, which have a sign and at least two digits. 123456789 as a float needs only the
    // digits 12345679 to read back the same, so a zero fills the last place.
    const FloatCase cases[] = {
        {1.0f, "1"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.33333334"},
        {100.0f, "100"},
        {-60.0f, "-60"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {1.5e10f, "1.5E+10"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.17549435e-38f, "1.1754944E-38"},
        {1e-45f, "1E-45"},
        {1e8f, "100000000"},
        {1e9f, "1E+09"},
        {123456789.0f, "123456790"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(toString(c.value), c.text) << c.text;
        EXPECT_EQ(format("{0}", c.value), c.text) << c.text;
    }
    // Non-finite values ignore the pattern.
    EXPECT_EQ(formatNumber(std::nanf(""), "0.0"), "NaN");
    EXPECT_EQ(formatNumber(-INFINITY, "F2"), "-Infinity");
}

TEST(CoreFormat, DefaultFormsOfOtherTypes) {
    EXPECT_EQ(toString(0), "0");
    EXPECT_EQ(toString(INT_MIN), "-2147483648");
    EXPECT_EQ(toString(LLONG_MAX), "9223372036854775807");
    EXPECT_EQ(toString(0.1), "0.1");
    // Sixteen digits here against eight for the float third above: the shortest form depends on
    // the type, not just the value.
    EXPECT_EQ(toString(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(toString(1e17), "1E+17");
    EXPECT_EQ(format("{0} {1} {2} {3} {4}", true, false, std::string("s"), "c", 'x'),
              "True False s c x");
    EXPECT_EQ(format("{0} {1}", 5u, static_cast<short>(-2)), "5 -2");
}

TEST(CoreFormat, CompositeEscapesIndexesAndAlignment) {
    // The first two braces make one literal brace, the third opens the item, and after the item
    // closes the last two make the other literal.
    EXPECT_EQ(format("{{{0}}}", 1), "{1}");
    EXPECT_EQ(format("{{0}}"), "{0}");
    EXPECT_EQ(format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    // A positive width pads on the left, a negative one on the right. The width is a minimum, so
    // "long" in a width of 2 is not cut. It comes before the colon of a pattern.
    EXPECT_EQ(format("[{0,5}]", 42), "[   42]");
    EXPECT_EQ(format("[{0,-5}]", 42), "[42   ]");
    EXPECT_EQ(format("[{0,6:0.0}]", 1.25f), "[   1.3]");
    EXPECT_EQ(format("[{0,2}]", "long"), "[long]");
    EXPECT_EQ(format("INTERSECT {0} DIST RAD 1:{1} RAD 2: {2}", 0.25f, 0.5f, 0.3f),
              "INTERSECT 0.25 DIST RAD 1:0.5 RAD 2: 0.3");
    EXPECT_EQ(format("{0}", {FormatArg{2.5}}), "2.5");
}

TEST(CoreFormat, MalformedItemsAreCopiedAndWarned) {
    // Echo is state shared by the whole process. It is off here to keep the expected warnings out
    // of the test output, and must be on again for later tests.
    log::setEcho(false);
    log::Capture capture;
    // One argument means only index 0 exists, so {1} is out of range and stays in the text as
    // written.
    EXPECT_EQ(format("a {1} b", 1), "a {1} b");
    EXPECT_EQ(format("{x}", 1), "{x}");
    EXPECT_EQ(format("{0,z}", 1), "{0,z}");
    EXPECT_EQ(format("tail {0", 1), "tail {0");
    EXPECT_EQ(format("a } b"), "a } b");
    EXPECT_EQ(capture.entries().size(), 5u);
    for (const log::Entry& e : capture.entries()) EXPECT_EQ(e.level, log::Level::Warning);
    capture.clear();
    // An unknown pattern falls back to the default form and is named in the warning.
    EXPECT_EQ(formatNumber(1.5f, "X4"), "1.5");
    EXPECT_TRUE(capture.contains("X4"));
    log::setEcho(true);
}

TEST(CoreFormat, SplitKeepsEmptyParts) {
    EXPECT_THAT(split("Classic_Level_1_4", '_'), ElementsAre("Classic", "Level", "1", "4"));
    // Every separator ends a part, so three of them give four parts, the empty ones included. By
    // the same rule empty text gives one empty part.
    EXPECT_THAT(split("a__b_", '_'), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(split("", '_'), ElementsAre(""));
    EXPECT_THAT(split("none", '_'), ElementsAre("none"));

    // Paths lose one part a call; a trailing slash leaves nothing behind.
    std::string_view path = "Arena/Wall/";
    // The call shortens path itself, taking the part and its slash off the front, which is why the
    // second call continues with "Wall".
    EXPECT_EQ(nextPathPart(path), "Arena");
    EXPECT_EQ(nextPathPart(path), "Wall");
    EXPECT_EQ(path, "");
    path = "/Cap";
    EXPECT_EQ(nextPathPart(path), "");
    EXPECT_EQ(path, "Cap");
}

TEST(CoreFormat, ParseIntTakesTheWholeTextOrNothing) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Spaces and tabs around the number are allowed, as is one sign. One step past either end of
    // int yields nothing rather than a wrapped or clamped value.
    const Case cases[] = {
        {"4", 4},
        {"-12", -12},
        {"+7", 7},
        {" 5\t", 5},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"", {}},
        {"  ", {}},
        {"-", {}},
        {"+", {}},
        {"+-1", {}},
        {"1a", {}},
        {"1 2", {}},
        {"0x1", {}},
        {"1.0", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
}

// The strict form command lines take: the type's own range, no whitespace and no '+'.
TEST(CoreFormat, ParseNumberTakesTheWholeTextInTheTypesRange) {
    EXPECT_EQ(parseNumber<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(parseNumber<std::uint64_t>("-1"), std::nullopt);
    EXPECT_EQ(parseNumber<std::uint64_t>("18446744073709551616"), std::nullopt);
    EXPECT_EQ(parseNumber<int>("-12"), -12);
    for (const char* bad : {"+1", " 1", "1 ", "", "1.5", "2147483648"})
        EXPECT_EQ(parseNumber<int>(bad), std::nullopt) << '"' << bad << '"';
    EXPECT_EQ(parseNumber<double>("-2.5e300"), -2.5e300);
    EXPECT_EQ(parseNumber<double>("1e400"), std::nullopt);
    EXPECT_EQ(parseNumber<double>("+1"), std::nullopt);
    // 1e39 fits a double but not a float, so the range tested is that of the type asked for.
    EXPECT_EQ(parseNumber<float>("1e39"), std::nullopt);
}

TEST(CoreFormat, ParseFloatTakesTheWholeTextOrNothing) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"1.5", 1.5f}, {"-2", -2.0f}, {"2e-3", 2e-3f}, {"0.1", 0.1f},
        {"", {}},      {"+1", {}},    {" 1", {}},      {"1 ", {}},
        {"1e", {}},    {"abc", {}},   {"1,5", {}},     {"0x1p3", {}},
    };
    for (const Case& c : cases) {
        // The 42 shows that a failed read leaves the caller's variable alone; value_or(42) below
        // expects it back for those rows.
        float out = 42;
        const bool read = parseFloat(c.text, out);
        EXPECT_EQ(read, c.value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(out, c.value.value_or(42)) << '"' << c.text << '"';
    }
}

TEST(CoreFormat, RegexReplaceReplacesEveryMatch) {
    // The class matches a digit or a hyphen but not an underscore, so both underscores before the
    // numbers remain.
    EXPECT_EQ(regexReplace("Classic_Level_3_12", "[\\d-]", ""), "Classic_Level__");
    EXPECT_EQ(regexReplace("a-b-1", "[\\d-]", ""), "ab");
    EXPECT_EQ(regexReplace("x1y22", "(\\d+)", "<$1>"), "x<1>y<22>");
    EXPECT_EQ(regexReplace("abc", "z", "q"), "abc");

    log::setEcho(false);
    log::Capture capture;
    // An unclosed group is not a valid expression: the text comes back unchanged with one error in
    // the log, and nothing is thrown.
    EXPECT_EQ(regexReplace("abc", "(", ""), "abc");
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].level, log::Level::Error);
    log::setEcho(true);
}

}  // namespace
}  // namespace platform
