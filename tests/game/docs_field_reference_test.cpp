/*
 * Checks that a hand-kept document still holds generated text. It reads the whole document, cuts
 * out the part between two marker comments and compares it, character for character, with the
 * Markdown made from a freshly filled component registry.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/GameComponents.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_reference.h"

namespace {

constexpr const char* kBegin = "<!-- field reference: begin -->\n";
constexpr const char* kEnd = "<!-- field reference: end -->";

// The game components' field reference in docs/scene-format.md is what their describe() tables
// give, so the doc changes with the code.
TEST(FieldReference, TheSceneFormatDocListsWhatTheTablesGive) {
    std::ifstream in(std::string(REBOUND_DOCS_DIR) + "/scene-format.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    const auto begin = doc.find(kBegin);
    const auto end = doc.find(kEnd);
    // A missing marker has to stop the test here: npos plus the marker's length wraps round to a
    // small offset, and the comparison would then run on unrelated text.
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string listed =
        doc.substr(begin + std::string(kBegin).size(), end - begin - std::string(kBegin).size());

    platform::ComponentRegistry registry;
    registerGameComponents(registry);
    EXPECT_EQ(listed, platform::fieldReferenceMarkdown(registry))
        << "docs/scene-format.md is out of date: put the output of "
           "`rebound-sim fields --markdown` between its field reference markers";
}

}  // namespace
