/*
 * Builds a tree of object descriptions from the JSON of a scene or a template. An object entry
 * begins empty or as a copy of a template's root, and its keys are then applied as a patch, which
 * recurses into new children and, through overrides, into children the template brought. Faults
 * are gathered as text and parsing goes on past them, so one run can report several and the
 * returned tree may be partial: a caller has to look at errors() before using it. Field values are
 * kept as raw JSON; only their names are looked up here.
 */
#include "platform/scene/scene_parser.h"

#include <algorithm>
#include <iterator>

#include "platform/core/format.h"
#include "platform/core/json_reader.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content.h"

namespace platform {

SceneParser::SceneParser(Content& content, std::string file, bool inTemplate)
    : content_(content), file_(std::move(file)), inTemplate_(inTemplate) {}

void SceneParser::error(const std::string& path, const std::string& message) {
    errors_.push_back(file_ + ": " + (path.empty() ? "(top)" : path) + ": " + message);
}

std::vector<ObjectDesc> SceneParser::parseScene(const Json& json) {
    std::vector<ObjectDesc> roots;
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
        error("", "a scene must be an object with an \"objects\" array");
        return roots;
    }
    for (const auto& entry : json["objects"]) {
        // The name is read ahead of the object because error paths are made of names. A missing or
        // non-string name becomes "Object" in the path, and siblings with equal names share one
        // path.
        const std::string name =
            entry.is_object() && entry.contains("name") && entry["name"].is_string()
                ? entry["name"].get<std::string>()
                : "Object";
        roots.push_back(parseObject(entry, name, 0));
    }
    return roots;
}

ObjectDesc SceneParser::parseTemplate(const Json& json) {
    const std::string name = json.is_object() && json.contains("name") && json["name"].is_string()
                                 ? json["name"].get<std::string>()
                                 : "Object";
    return parseObject(json, name, 0);
}

// A faulty entry still returns a description, empty or partly filled, so the caller's tree keeps
// its shape while the error is on record.
ObjectDesc SceneParser::parseObject(const Json& json, const std::string& path, int depth) {
    ObjectDesc desc;
    if (!json.is_object()) {
        error(path, "an object entry must be a JSON object");
        return desc;
    }
    bool isInstance = false;
    // Read before the other keys, wherever it stands in the entry, because the patch has to land
    // on top of the template's content.
    if (const auto t = json.find("template"); t != json.end()) {
        if (!t->is_string()) {
            error(path, "\"template\" must be a template name");
            return desc;
        }
        std::string why;
        auto from = content_.findTemplate(t->get<std::string>(), why);
        if (!from) {
            error(path, why);
            return desc;
        }
        // `desc` is a value, so the patch below changes this instance alone.
        desc = from->root();
        isInstance = true;
    }
    applyPatch(desc, json, path, depth, isInstance);
    return desc;
}

// Applies the keys of an object entry (or of an override) to `desc`. Fields written here take
// their paths from the document: the scene, or this template's root `depth` levels up.
// The keys an object or a patch may carry, each with what it sets; "template" is read by
// parseObject, before the patch.
struct SceneParser::Patch {
    ObjectDesc& desc;
    const std::string& path;
    int depth;
    bool isInstance;
};

void SceneParser::applyPatch(ObjectDesc& desc, const Json& json, const std::string& path, int depth,
                             bool isInstance) {
    using PatchKey = void (*)(SceneParser&, const Patch&, const Json&);
    // The lambdas capture nothing, which lets them convert to plain function pointers; the parser
    // and the patch come in as arguments.
    static constexpr std::pair<std::string_view, PatchKey> kKeys[] = {
        {"name",
         [](SceneParser& p, const Patch& at, const Json& v) {
             if (v.is_string())
                 at.desc.name = v.get<std::string>();
             else
                 p.error(at.path, "\"name\" must be a string");
         }},
        {"tag",
         [](SceneParser& p, const Patch& at, const Json& v) {
             if (v.is_string())
                 at.desc.tag = v.get<std::string>();
             else
                 p.error(at.path, "\"tag\" must be a string");
         }},
        {"layer",
         [](SceneParser& p, const Patch& at, const Json& v) {
             // A layer is given by name or by number. A number outside 0 to 31, such as 40,
             // becomes -1 and is reported the same way as an unknown name.
             const int layer = v.is_string() ? p.content_.layers().layerNamed(v.get<std::string>())
                                             : intIn(v, {0, 31}).value_or(-1);
             if (layer < 0)
                 p.error(at.path, "unknown layer " + v.dump());
             else
                 at.desc.layer = layer;
         }},
        {"active",
         [](SceneParser& p, const Patch& at, const Json& v) {
             if (v.is_boolean())
                 at.desc.active = v.get<bool>();
             else
                 p.error(at.path, "\"active\" must be true or false");
         }},
        {"position",
         [](SceneParser& p, const Patch& at, const Json& v) {
             if (!readVec3(v, at.desc.position))
                 p.error(at.path, "\"position\" must be [x, y, z] of finite numbers");
         }},
        {"rotation",
         [](SceneParser& p, const Patch& at, const Json& v) {
             // Read into a local first, so a bad value leaves the rotation the template gave.
             Vec3 euler;
             if (readVec3(v, euler))
                 at.desc.rotation = Quat::euler(euler);
             else
                 p.error(at.path, "\"rotation\" must be Euler angles [x, y, z] in degrees, finite");
         }},
        {"scale",
         [](SceneParser& p, const Patch& at, const Json& v) {
             if (!readVec3(v, at.desc.scale))
                 p.error(at.path, "\"scale\" must be [x, y, z] of finite numbers");
         }},
        {"components",
         [](SceneParser& p, const Patch& at, const Json& v) {
             p.mergeComponents(at.desc, v, at.path, at.depth, at.isInstance);
         }},
        {"children",
         [](SceneParser& p, const Patch& at, const Json& v) {
             if (!v.is_array()) {
                 p.error(at.path, "\"children\" must be an array");
                 return;
             }
             for (const auto& child : v) {
                 const std::string name =
                     child.is_object() && child.contains("name") && child["name"].is_string()
                         ? child["name"].get<std::string>()
                         : "Object";
                 // Children are appended, even when the template already has one of that name;
                 // changing an existing child takes "overrides".
                 at.desc.children.push_back(
                     p.parseObject(child, at.path + "/" + name, at.depth + 1));
             }
         }},
        {"overrides",
         [](SceneParser& p, const Patch& at, const Json& v) {
             if (!at.isInstance)
                 p.error(at.path, "\"overrides\" needs a \"template\"");
             else
                 p.applyOverrides(at.desc, v, at.path, at.depth);
         }},
        {"template", [](SceneParser&, const Patch&, const Json&) {}},
    };
    const Patch at{desc, path, depth, isInstance};
    for (const auto& [key, value] : json.items()) {
        // Lambdas may not capture a structured binding in every compiler the game builds with.
        const std::string& name = key;
        // The do-nothing "template" entry in the table keeps that key from being reported as
        // unknown here.
        const auto known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                        [&name](const auto& k) { return k.first == name; });
        if (known == std::end(kKeys))
            error(path, "unknown key \"" + key + "\"");
        else
            known->second(*this, at, value);
    }
}

// With `mergeExisting`, an entry patches the first component of its type and adds one only if
// there is none. Without it each entry adds a component, so two entries of one type make two
// components.
void SceneParser::mergeComponents(ObjectDesc& desc, const Json& list, const std::string& path,
                                  int depth, bool mergeExisting) {
    if (!list.is_array()) {
        error(path, "\"components\" must be an array");
        return;
    }
    // Tells where the paths in a field's value start. In a template, a component on Arm/Hand below
    // the root has depth 2, so its fields count 2 levels up to reach the root; in a scene the
    // value is -1.
    const int levelsUp = inTemplate_ ? depth : -1;
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            error(path, "each component needs a \"type\"");
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = content_.components().find(typeName);
        if (!type) {
            error(path, "unknown component type \"" + typeName + "\"");
            continue;
        }
        ComponentDesc* target = nullptr;
        if (mergeExisting)
            for (auto& existing : desc.components)
                if (existing.type == type) {
                    target = &existing;
                    break;
                }
        if (!target) {
            desc.components.push_back({type, {}, true});
            target = &desc.components.back();
        }
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") continue;
            // Any component can start switched off, unless its type has a field of that name.
            if (key == "enabled" && !type->field(key)) {
                if (value.is_boolean())
                    target->enabled = value.get<bool>();
                else
                    error(path, typeName + ".enabled: expected true or false");
                continue;
            }
            if (!type->field(key)) {
                error(path, typeName + "." + key + ": unknown field");
                continue;
            }
            // The old value goes before the new one is appended, so a field is held once. If the
            // template sets speed to 3 and the instance to 5, only the 5 remains, with the
            // `levelsUp` of the document that wrote it.
            std::erase_if(target->fields,
                          [&name = key](const FieldDesc& f) { return f.name == name; });
            target->fields.push_back({key, value, levelsUp});
        }
    }
}

// Each key is a path of child names below the instance, and each part picks the first child of
// that name. From depth 0, "Arm/Hand" reaches a target at depth 2; an empty key patches the
// instance's own root.
void SceneParser::applyOverrides(ObjectDesc& desc, const Json& overrides, const std::string& path,
                                 int depth) {
    if (!overrides.is_object()) {
        error(path, "\"overrides\" must map child paths to patches");
        return;
    }
    for (const auto& [childPath, patch] : overrides.items()) {
        ObjectDesc* target = &desc;
        int targetDepth = depth;
        std::string_view rest = childPath;
        while (target && !rest.empty()) {
            const std::string_view part = nextPathPart(rest);
            ObjectDesc* next = nullptr;
            for (auto& child : target->children)
                if (child.name == part) {
                    next = &child;
                    break;
                }
            target = next;
            ++targetDepth;
        }
        const std::string targetPath = childPath.empty() ? path : path + "/" + childPath;
        if (!target) {
            error(path, "override of \"" + childPath + "\": the template has no such child");
            continue;
        }
        // applyPatch would pass over "template" silently and would accept nested "overrides", so
        // both are turned away here.
        if (!patch.is_object() || patch.contains("template") || patch.contains("overrides")) {
            error(targetPath,
                  "an override is an object patch without \"template\" or \"overrides\"");
            continue;
        }
        // Passing true makes components merge into those the template brought instead of being
        // added beside them.
        applyPatch(*target, patch, targetPath, targetDepth, true);
    }
}

}  // namespace platform
