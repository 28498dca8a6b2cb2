#include "platform/app/app.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/scene/content.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"

namespace platform {

std::unique_ptr<World> createWorld(const AppOptions& options) {
    if (options.dataDir) storage::setDataDir(*options.dataDir);
    resetSettings();
    log::setFile(storage::dataDir() / "rebound.log");
    random().seed(options.seed);

    auto content = std::make_shared<Content>(options.content);
    if (options.registerComponents) options.registerComponents(content->components());
    return std::make_unique<World>(std::move(content));
}

}  // namespace platform
