#pragma once

namespace platform {
class ComponentRegistry;
}

// Registers every game component under its class name, so scene data can name it.
void registerGameComponents(platform::ComponentRegistry& registry);
