/*
 * Renders the component registry as Markdown: a heading for each type, then a table with a row for
 * each field. The value in the New column comes from calling the field's show function on the
 * type's prototype. Without either of those the cell stays empty.
 */
#include "platform/scene/field_reference.h"

#include <algorithm>

#include "platform/scene/component_registry.h"

namespace platform {

namespace {

// A table cell: a bar would end the cell early.
std::string cell(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// Empty text gives an empty cell, since a pair of backticks with nothing between them is not a
// code span.
std::string code(const std::string& text) {
    return text.empty() ? "" : "`" + cell(text) + "`";
}

}  // namespace

std::string fieldReferenceMarkdown(const ComponentRegistry& registry) {
    std::string out;
    for (const auto& [name, type] : registry.types()) {
        out += "### `" + name + "`\n\n";
        if (type.fields.empty()) {
            out += "No fields.\n\n";
            continue;
        }
        // Header and rows both depend on this flag, which keeps their column counts equal.
        const bool meanings = std::any_of(type.fields.begin(), type.fields.end(),
                                          [](const FieldInfo& f) { return !f.meaning.empty(); });
        out += meanings ? "| Field | Written as | New | Meaning |\n|---|---|---|---|\n"
                        : "| Field | Written as | New |\n|---|---|---|\n";
        for (const FieldInfo& field : type.fields) {
            const std::string value =
                field.show && type.prototype ? field.show(*type.prototype) : "";
            out += "| `" + field.name + "` | " + cell(field.type) + " | " + code(value) + " |";
            if (meanings) out += " " + cell(field.meaning) + " |";
            out += "\n";
        }
        out += "\n";
    }
    return out;
}

}  // namespace platform
