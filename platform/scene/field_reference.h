#pragma once

#include <string>

namespace platform {

class ComponentRegistry;

// The field reference of every component type in `registry`, as Markdown: for each type, a table
// of its fields with what scene data writes, the value a new component has and, where the
// describe() table says so, what the field means. docs/scene-format.md carries the game's.
std::string fieldReferenceMarkdown(const ComponentRegistry& registry);

}  // namespace platform
