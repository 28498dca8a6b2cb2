/*
 * Creates live objects from parsed descriptions, and checks the fields of such descriptions
 * beforehand. build() makes the objects and their components and notes each component beside its
 * description; finish() goes through those notes to read the fields, then wakes the roots. One
 * path resolver serves both the check and the build, with an adapter for each node type, so both
 * follow the same rules. The descriptions must stay alive and in place until finish() has run,
 * because pending_ points into them.
 */
#include "platform/scene/scene_builder.h"

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

// Path rules shared by validation (on descriptions) and building (on objects):
//   "."        the component's own object       "./A/B"  below the component's own object
//   ""         the template root (its base)     "A/B"    below the base; in a scene, A is a
//                                                         top-level object of the scene
template <class Node, class Adapter>
const Node* resolvePath(std::string_view path, const std::vector<const Node*>& chain,
                        const std::vector<const Node*>& roots, int levelsUp, Adapter a) {
    // The chain runs from the outermost ancestor to the component's own object, so back() is that
    // object. Null is returned as soon as a part of the path has no match.
    const Node* node = nullptr;
    if (path == "." || path.starts_with("./")) {
        node = chain.back();
        // "." and "./" both leave an empty path, which skips the loop below and yields the object
        // itself; "./A/B" goes on as "A/B".
        path = path.size() > 2 ? path.substr(2) : std::string_view{};
    } else if (levelsUp >= 0) {
        if (levelsUp >= static_cast<int>(chain.size())) return nullptr;
        // With the chain [R, A, B] and levelsUp 1 the index is 3 - 1 - 1 = 1, so paths start from
        // A. A levelsUp of 3 would pass the top and was turned away above.
        node = chain[chain.size() - 1 - levelsUp];
    } else {
        // Takes the first name off the path, so that the loop below goes on with the children of
        // the matching root.
        const std::string_view first = nextPathPart(path);
        for (const Node* root : roots)
            if (a.name(*root) == first) {
                node = root;
                break;
            }
        if (!node) return nullptr;
    }
    while (node && !path.empty()) {
        const std::string_view part = nextPathPart(path);
        const Node* next = nullptr;
        // Among siblings of the same name the first one wins, and the search never returns to try
        // a later one: if only the second "A" has a child "B", "A/B" is not found.
        for (std::size_t i = 0; i < a.childCount(*node); ++i)
            if (a.name(a.child(*node, i)) == part) {
                next = &a.child(*node, i);
                break;
            }
        node = next;
    }
    return node;
}

struct DescAdapter {
    std::string_view name(const ObjectDesc& s) const { return s.name; }
    std::size_t childCount(const ObjectDesc& s) const { return s.children.size(); }
    const ObjectDesc& child(const ObjectDesc& s, std::size_t i) const { return s.children[i]; }
};

struct ObjectAdapter {
    std::string_view name(const Object& o) const { return o.name(); }
    std::size_t childCount(const Object& o) const { return o.childCount(); }
    const Object& child(const Object& o, std::size_t i) const { return *o.child(i); }
};

// Validation: paths are checked against the descriptions, component types against prototypes.
class DescReader final : public FieldReader {
public:
    DescReader(Content& content, const std::vector<const ObjectDesc*>& chain,
               const std::vector<const ObjectDesc*>& roots, int levelsUp)
        : content_(content), chain_(chain), roots_(roots), levelsUp_(levelsUp) {}

    Content& content() override { return content_; }
    bool findObject(std::string_view path, Object** out) override {
        (void)out;
        // No object exists yet during validation, so success only means that the path resolves;
        // out stays unwritten.
        if (!resolve(path)) return fail("no object at path \"" + std::string(path) + "\"");
        return true;
    }
    bool findComponent(std::string_view path, const std::function<Component*(Component*)>& match,
                       Component** out) override {
        (void)out;
        const ObjectDesc* target = resolve(path);
        if (!target) return fail("no object at path \"" + std::string(path) + "\"");
        // A description has no component instance, so the match is tried on the prototype of each
        // component's type and only whether it returns null counts.
        for (const auto& c : target->components)
            if (match(c.type->prototype.get())) return true;
        return fail("the object at \"" + std::string(path) + "\" has no component of that type");
    }

private:
    const ObjectDesc* resolve(std::string_view path) {
        return resolvePath<ObjectDesc>(path, chain_, roots_, levelsUp_, DescAdapter{});
    }
    Content& content_;
    // Held by reference: validateNode changes the chain only between readers, never while one is
    // in use.
    const std::vector<const ObjectDesc*>& chain_;
    const std::vector<const ObjectDesc*>& roots_;
    int levelsUp_;
};

class ObjectReader final : public FieldReader {
public:
    ObjectReader(Content& content, std::vector<const Object*> chain,
                 const std::vector<const Object*>& roots, int levelsUp)
        : content_(content), chain_(std::move(chain)), roots_(roots), levelsUp_(levelsUp) {}

    Content& content() override { return content_; }
    bool findObject(std::string_view path, Object** out) override {
        const Object* target = resolve(path);
        if (!target) return fail("no object at path \"" + std::string(path) + "\"");
        // Paths are walked through const pointers, but the field needs a mutable target. A null
        // out asks only whether the object exists.
        if (out) *out = const_cast<Object*>(target);
        return true;
    }
    bool findComponent(std::string_view path, const std::function<Component*(Component*)>& match,
                       Component** out) override {
        const Object* target = resolve(path);
        if (!target) return fail("no object at path \"" + std::string(path) + "\"");
        for (const auto& c : target->components())
            if (Component* found = match(c.get())) {
                if (out) *out = found;
                return true;
            }
        return fail("the object at \"" + std::string(path) + "\" has no component of that type");
    }

private:
    const Object* resolve(std::string_view path) {
        return resolvePath<Object>(path, chain_, roots_, levelsUp_, ObjectAdapter{});
    }
    Content& content_;
    // A copy of its own, as the caller uses the same chain for every field of a component.
    std::vector<const Object*> chain_;
    const std::vector<const Object*>& roots_;
    int levelsUp_;
};

std::string fieldMessage(const std::string& file, const std::string& objectPath,
                         const ComponentDesc& c, const FieldDesc& f, const std::string& why) {
    return file + ": " + objectPath + ": " + c.type->name + "." + f.name + ": " + why;
}

void validateNode(const ObjectDesc& desc, std::vector<const ObjectDesc*>& chain,
                  const std::vector<const ObjectDesc*>& roots, const std::string& path,
                  const std::string& file, Content& content, std::vector<std::string>& errors) {
    // One chain is shared by the whole recursion. Each call adds its own object and removes it at
    // the end, so on entry to a child the chain holds exactly the child's ancestors.
    chain.push_back(&desc);
    for (const auto& component : desc.components) {
        for (const auto& field : component.fields) {
            const FieldInfo* info = component.type->field(field.name);
            DescReader reader(content, chain, roots, field.levelsUp);
            // The null component makes this a check without a target to write to. A failure is
            // recorded and the walk goes on, so one run reports every faulty field.
            if (!info->read(field.value, reader, nullptr))
                errors.push_back(fieldMessage(file, path, component, field, reader.error()));
        }
    }
    for (const auto& child : desc.children)
        validateNode(child, chain, roots, path + "/" + child.name, file, content, errors);
    chain.pop_back();
}

}  // namespace

std::vector<std::string> validateFields(const std::vector<ObjectDesc>& roots,
                                        const std::string& file, Content& content) {
    std::vector<std::string> errors;
    std::vector<const ObjectDesc*> rootPointers;
    for (const auto& r : roots) rootPointers.push_back(&r);
    std::vector<const ObjectDesc*> chain;
    for (const auto& r : roots) validateNode(r, chain, rootPointers, r.name, file, content, errors);
    return errors;
}

SceneBuilder::SceneBuilder(World& world, std::string file) : world_(world), file_(std::move(file)) {
    // Paired with endBuilding() in finish(), which the destructor runs if nobody called it.
    world_.beginBuilding();
}

SceneBuilder::~SceneBuilder() {
    if (!finished_) finish();
}

Object& SceneBuilder::build(const ObjectDesc& desc, Object* parent) {
    Object& root = buildNode(desc, parent);
    roots_.push_back(&root);
    return root;
}

Object& SceneBuilder::buildNode(const ObjectDesc& desc, Object* parent) {
    Object& object = world_.createObject(desc.name, parent);
    object.setTag(desc.tag);
    object.setLayer(desc.layer);
    // The flag is written directly instead of through setActive(), so hierarchyChanged() must
    // follow to redo the cached state. Both come before any component is attached.
    object.activeSelf_ = desc.active;
    object.hierarchyChanged();
    object.setLocalPosition(desc.position);
    object.setLocalRotation(desc.rotation);
    object.setLocalScale(desc.scale);
    for (const auto& componentDesc : desc.components) {
        auto component = componentDesc.type->create();
        component->setEnabled(componentDesc.enabled);
        // Taken before the move below empties the pointer; the object then keeps the component
        // alive for pending_.
        Component& ref = *component;
        object.attach(std::move(component));
        pending_.push_back({&ref, &componentDesc});
    }
    // Children follow their parent's components, so pending_ lists components in hierarchy order,
    // depth first.
    for (const auto& child : desc.children) buildNode(child, &object);
    return object;
}

void SceneBuilder::finish() {
    // Set first so that the destructor does not run finish() a second time.
    finished_ = true;
    // Scene paths (levelsUp -1) search only the roots this builder made, not other objects already
    // in the world.
    std::vector<const Object*> roots(roots_.begin(), roots_.end());
    for (const auto& [component, desc] : pending_) {
        std::vector<const Object*> chain;
        // Climbs to the topmost ancestor, even above the object given to build(). Levels are
        // counted from the back of the chain, so these extra entries at the front do not shift
        // them.
        for (const Object* o = &component->object(); o; o = o->parent())
            chain.insert(chain.begin(), o);
        for (const auto& field : desc->fields) {
            const FieldInfo* info = desc->type->field(field.name);
            ObjectReader reader(world_.content(), chain, roots, field.levelsUp);
            // Validation ran before the build, so this only fails for data checked nowhere else.
            if (!info->read(field.value, reader, component))
                log::error(
                    fieldMessage(file_, component->object().path(), *desc, field, reader.error()));
        }
    }
    world_.endBuilding();
    // Waking waits until the fields of all roots are set, so a component that wakes in the first
    // root can already follow a reference into the last.
    for (Object* root : roots_) world_.wake(*root);
}

}  // namespace platform
