#pragma once

#include <memory>
#include <utility>

#include "platform/anim/animation_system.h"
#include "platform/render/debug_draw.h"
#include "platform/render/render_system.h"
#include "platform/scene/world.h"
#include "platform/ui/overlay.h"
#include "platform/ui/ui_system.h"

namespace rebound_test {

// A world built in code with the modules its components look up, in the frame's order. Physics
// and sound, which tests set up each in their own way, are added by the tests that need them.
class TestWorld : public platform::World {
public:
    explicit TestWorld(std::shared_ptr<platform::Content> content = nullptr)
        : World(std::move(content)) {
        addModule(std::make_unique<platform::AnimationSystem>());
        addModule(std::make_unique<platform::UiSystem>(*this));
        addModule(std::make_unique<platform::RenderSystem>(*this));
        addModule(std::make_unique<platform::Overlay>(*this));
        addModule(std::make_unique<platform::DebugDraw>(*this));
    }
};

}  // namespace rebound_test
