#pragma once

#include <string>
#include <vector>

#include "platform/scene/object_desc.h"

namespace platform {

class Content;

// Turns the JSON of a scene or a template into object descriptions, expanding template instances
// and their overrides. Structural errors (unknown keys, component types or fields, bad transforms)
// are collected with the file and the object path; field values are checked afterwards by
// validateFields, once the whole tree is known.
class SceneParser {
public:
    // `inTemplate`: the document is a template, so its paths start at its root object.
    SceneParser(Content& content, std::string file, bool inTemplate);

    std::vector<ObjectDesc> parseScene(const Json& json);
    ObjectDesc parseTemplate(const Json& json);
    const std::vector<std::string>& errors() const { return errors_; }

private:
    struct Patch;
    ObjectDesc parseObject(const Json& json, const std::string& path, int depth);
    void applyPatch(ObjectDesc& desc, const Json& json, const std::string& path, int depth,
                    bool isInstance);
    void mergeComponents(ObjectDesc& desc, const Json& list, const std::string& path, int depth,
                         bool mergeExisting);
    void applyOverrides(ObjectDesc& desc, const Json& overrides, const std::string& path,
                        int depth);
    void error(const std::string& path, const std::string& message);

    Content& content_;
    std::string file_;
    bool inTemplate_;
    std::vector<std::string> errors_;
};

}  // namespace platform
