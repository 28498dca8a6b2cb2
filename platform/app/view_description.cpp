/*
 * Lists the visible renderers with their place on the main camera's screen, as JSON for comparing
 * with a picture.
 */
#include "platform/app/view_description.h"

#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"

namespace platform {

nlohmann::json describeView(World& world, int width, int height) {
    nlohmann::json objects = nlohmann::json::array();
    const Camera* camera = Camera::main(world);
    auto* system = world.module<RenderSystem>();
    // Without a camera or a render system the list stays empty, while size, frame and time are
    // still reported.
    if (camera && system) {
        for (const Renderer* r : system->renderers()) {
            if (!r->isVisible()) continue;
            const Vec3 p = camera->worldToScreenPoint(r->bounds().center);
            if (p.z <= 0) continue;
            const Color c = r->drawnMaterial().color();
            // Screen points count y from the bottom and the output from the top: at height 720, a
            // y of 700 becomes 20.
            objects.push_back({{"name", r->object().name()},
                               {"screen", {p.x, static_cast<float>(height) - p.y}},
                               {"depth", p.z},
                               {"color", {c.r, c.g, c.b, c.a}}});
        }
    }
    return {{"width", width},
            {"height", height},
            {"frame", world.time().frameCount},
            {"time", world.time().time},
            {"objects", std::move(objects)}};
}

}  // namespace platform
