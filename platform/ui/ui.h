#pragma once

// The UI layer: canvases of rectangles, images, labels, buttons, groups, grids and scroll views,
// laid out and hit-tested headless; and screen rectangles that block the pointer.

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/pointer_blocker.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace platform {

class ComponentRegistry;

// Registers every UI component under its class name.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace platform
