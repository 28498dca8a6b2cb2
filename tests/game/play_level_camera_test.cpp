/*
 * Loads the shipped scenes from build index 2 up in a world sized to the case's window, runs one
 * frame in each, and projects the eight corners of each obstacle-layer renderer's bounds through
 * the main camera. Each corner must land between 0.02 and 0.98 of the view on both axes, which on
 * a 540-pixel width leaves a margin of about 11 pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "../case_named.h"
#include "platform/app/app.h"
#include "platform/input/screen.h"
#include "platform/render/render.h"
#include "progress_fixture.h"

using namespace platform;

namespace {

struct Window {
    const char* name;
    int width, height;
};

void PrintTo(const Window& c, std::ostream* os) { *os << c.name; }

class LevelCamera : public testing::TestWithParam<Window> {
protected:
    rebound_test::DataFolder data{"level-camera"};
};

// Every wall of every shipped level shows whole, clear of the screen's edges, on the narrowest
// and widest portrait phones and on a landscape window.
TEST_P(LevelCamera, ShowsEveryWallOfTheArena) {
    AppOptions options;
    options.content = REBOUND_CONTENT_DIR;
    options.dataDir = data.path();
    options.registerComponents = registerGameComponents;
    options.soundDevice = false;
    const auto made = createWorld(options);
    World& world = *made;
    // Resized before any scene loads, so whatever a scene works out from the window uses this
    // case's size.
    world.screen().resize(GetParam().width, GetParam().height);
    ASSERT_TRUE(world.scenes().loadSceneNow(0));
    const int obstacle = world.content().layers().layerNamed("Obstacle");
    // A negative index would match no renderer, and the loop below would have no wall to check.
    ASSERT_GE(obstacle, 0);
    for (int level = 2; level < world.scenes().sceneCount(); ++level) {
        ASSERT_TRUE(world.scenes().loadSceneNow(level));
        world.frame(1.0f / 60);
        const Camera* camera = Camera::main(world);
        ASSERT_NE(camera, nullptr);
        int walls = 0;
        for (const Renderer* wall : RenderSystem::of(world).renderers()) {
            if (wall->object().layer() != obstacle) continue;
            ++walls;
            const Bounds box = wall->bounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 v = camera->worldToViewportPoint(box.corner(corner));
                SCOPED_TRACE(world.activeScene().name() + " " + wall->object().name());
                // A point behind the camera can still project to x and y inside the range, so
                // depth is checked too.
                EXPECT_GT(v.z, 0);
                EXPECT_GE(v.x, 0.02f);
                EXPECT_LE(v.x, 0.98f);
                EXPECT_GE(v.y, 0.02f);
                EXPECT_LE(v.y, 0.98f);
            }
        }
        // Guards against a level passing because no wall was found.
        EXPECT_GE(walls, 4) << world.activeScene().name();
    }
}

INSTANTIATE_TEST_SUITE_P(Aspects, LevelCamera,
                         testing::Values(Window{"Portrait9by16", 540, 960},
                                         Window{"Portrait9by21", 540, 1260},
                                         Window{"Landscape16by9", 1280, 720}),
                         rebound_test::CaseNamed());

}  // namespace
