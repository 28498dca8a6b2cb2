/*
 * Assembles a world ready to run from AppOptions. loadContent opens the content and fills its
 * component registry; createWorld then settles the data folder, builds the world over that content
 * and adds its modules. The data folder comes first because the log file, the settings and the
 * check for another copy all depend on it.
 */
#include "platform/app/app.h"

#include "platform/anim/anim.h"
#include "platform/anim/animation_system.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/debug_draw.h"
#include "platform/render/render.h"
#include "platform/render/render_system.h"
#include "platform/scene/content.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"
#include "platform/ui/overlay.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"

namespace platform {

std::shared_ptr<Content> loadContent(const AppOptions& options) {
    auto content = std::make_shared<Content>(options.content);
    ComponentRegistry& registry = content->components();
    registerPhysicsComponents(registry);
    registerAnimComponents(registry);
    registerRenderComponents(registry);
    registerUiComponents(registry);
    registerAudioComponents(registry);
    // An empty std::function throws when called, so a caller without types of its own may leave
    // this unset.
    if (options.registerComponents) options.registerComponents(registry);
    return content;
}

std::unique_ptr<World> createWorld(const AppOptions& options) {
    return createWorld(options, loadContent(options));
}

std::unique_ptr<World> createWorld(const AppOptions& options, std::shared_ptr<Content> content) {
    // Has to precede the dataDir() call below, or the log would open in the default folder.
    if (options.dataDir) storage::setDataDir(*options.dataDir);
    log::setFile(storage::dataDir() / "rebound.log");

    // Every module the frame drives, in the order it drives them; none joins later.
    auto world = std::make_unique<World>(std::move(content));
    world->random().seed(options.seed);
    world->settings();  // read now, over this world's folder, whatever a later world chooses
    world->addModule(std::make_unique<PhysicsWorld>(*world));
    world->addModule(std::make_unique<AnimationSystem>());
    world->addModule(std::make_unique<UiSystem>(*world));
    world->addModule(std::make_unique<RenderSystem>(*world));
    // soundDevice wins: with it true, mixSound is not looked at. Only when both are false is the
    // output None.
    world->addModule(std::make_unique<AudioSystem>(
        *world, options.soundDevice ? AudioOutput::Device
                : options.mixSound  ? AudioOutput::Null
                                    : AudioOutput::None));
    // The reference is kept for the notice below; the world owns the overlay.
    Overlay& overlay = world->addModule(std::make_unique<Overlay>(*world));
    world->addModule(std::make_unique<DebugDraw>(*world));
    if (storage::dataDirHeldByAnotherCopy()) {
        const std::string notice = "Another copy of Rebound is using " + storage::dataDirString() +
                                   ": this one will not save progress";
        log::warning(notice);
        overlay.notice(notice);
    }
    return world;
}

}  // namespace platform
