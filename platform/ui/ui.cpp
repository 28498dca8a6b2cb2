/*
 * Ties the component names to their C++ types in the given registry; a UI component left out of
 * this list is not registered by this call.
 */
#include "platform/ui/ui.h"

#include "platform/scene/component_registry.h"

namespace platform {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<PointerBlocker>("PointerBlocker");
    registry.add<RectTransform>("RectTransform");
    registry.add<Canvas>("Canvas");
    registry.add<CanvasGroup>("CanvasGroup");
    registry.add<Image>("Image");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<GridLayout>("GridLayout");
    registry.add<ScrollRect>("ScrollRect");
}

}  // namespace platform
