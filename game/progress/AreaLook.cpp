/*
 * Finds the first area whose naming scheme matches the scene's name, then swaps materials on the
 * scene's renderers and sets the loop on its SceneMusic components. A scene that matches no area
 * stays as it is. An asset that cannot be loaded is logged and skipped, and the rest of the look
 * still applies.
 */
#include "game/progress/AreaLook.h"

#include <string>

#include "game/objects/SceneMusic.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/content.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

void AreaLook::describe(platform::Fields<AreaLook>& f) {
    f.field("_levelAreas", &AreaLook::_levelAreas);
}

namespace {

// Every component of type T in the scene, inactive objects included (a wall that a button
// shows later draws in the area's colours too).
template <class T>
std::vector<T*> sceneComponents(const platform::Scene& scene) {
    std::vector<T*> found;
    for (const auto& root : scene.roots())
        for (T* c : root->getComponentsInChildren<T>(true)) found.push_back(c);
    return found;
}

}  // namespace

void AreaLook::awake() {
    const platform::Scene* scene = object().scene();
    if (!scene) return;
    for (const auto& area : _levelAreas) {
        if (!area || !area->holdsLevel(scene->name())) continue;
        applyMaterials(*area);
        applyMusic(*area);
        return;
    }
}

void AreaLook::applyMaterials(const LevelArea& area) {
    using platform::Material;
    std::vector<std::pair<std::shared_ptr<const Material>, std::shared_ptr<const Material>>> swaps;
    for (const auto& [from, to] : area.materials) {
        std::string error;
        auto original = world().content().asset<Material>(from, error);
        auto replacement = original ? world().content().asset<Material>(to, error) : nullptr;
        // Covers a failure of either name: the second lookup runs only if the first succeeded, so
        // error describes the one that failed.
        if (!replacement) {
            platform::log::warning("area look: " + error);
            continue;
        }
        swaps.emplace_back(std::move(original), std::move(replacement));
    }
    if (swaps.empty()) return;
    for (platform::Renderer* renderer : sceneComponents<platform::Renderer>(*object().scene()))
        for (const auto& [original, replacement] : swaps)
            if (renderer->sharedMaterial() == original) {
                // The match is by pointer, so it reaches only renderers holding the very material
                // object that the content lookup returned.
                renderer->setSharedMaterial(replacement);
                // One swap per renderer: with A to B and B to C both listed, a renderer drawing A
                // ends on B, not C.
                break;
            }
}

void AreaLook::applyMusic(const LevelArea& area) {
    if (area.music.empty()) return;
    std::string error;
    auto loop = world().content().asset<platform::AudioClip>(area.music, error);
    if (!loop) {
        platform::log::warning("area look: " + error);
        return;
    }
    for (SceneMusic* music : sceneComponents<SceneMusic>(*object().scene())) music->_loop = loop;
}
