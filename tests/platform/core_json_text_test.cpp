/*
 * Checks that parseJsonText reports a fault by line and column, and that its nesting limit counts
 * real brackets and not those inside strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/json_text.h"

namespace platform {
namespace {

// Opens and closes the same number of arrays, so the text is valid JSON and depth is the only
// reason to refuse it.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(CoreJsonText, ErrorsGiveLineAndColumn) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Columns start at 1 and point at the character that ended the parse: the newline after "tru"
    // is the 11th on its line. For depth it is the first bracket too many, the 101st.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": tru\n}",
         "line 3, column 11: syntax error while parsing value - invalid literal; last read: "
         "'\"b\": tru<U+000A>'"},
        {"{\"a\": 1",
         "line 1, column 8: syntax error while parsing object - unexpected end of "
         "input; expected '}'"},
        {"[1] 2",
         "line 1, column 5: syntax error while parsing value - unexpected number "
         "literal; expected end of input"},
        {"\n\n" + nested(kMaxJsonDepth + 1), "line 3, column 101: nested deeper than 100 levels"},
        // A million levels is refused before anything walks it.
        {nested(1000000), "line 1, column 101: nested deeper than 100 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        EXPECT_FALSE(parseJsonText(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(CoreJsonText, NestingUpToTheLimitAndBracketsInStringsAreFine) {
    std::string error;
    EXPECT_TRUE(parseJsonText(nested(kMaxJsonDepth), error)) << error;
    // The escaped quote must not end the string early. It also counts as a character, hence 500 +
    // 1 = 501.
    const std::string inString = "{\"a\": \"" + std::string(500, '[') + "\\\"\"}";
    const auto json = parseJsonText(inString, error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ((*json)["a"].get<std::string>().size(), 501u);
}

}  // namespace
}  // namespace platform
