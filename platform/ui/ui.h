#pragma once

// The UI layer. So far: screen rectangles that block the pointer, and the test for them.

#include "platform/ui/pointer_blocker.h"

namespace platform {

class ComponentRegistry;

// Registers every UI component under its class name.
void registerUiComponents(ComponentRegistry& registry);

}  // namespace platform
