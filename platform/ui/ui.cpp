#include "platform/ui/ui.h"

#include "platform/scene/component_registry.h"

namespace platform {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<PointerBlocker>("PointerBlocker");
}

}  // namespace platform
