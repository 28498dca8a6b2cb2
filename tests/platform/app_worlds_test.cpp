#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "platform/app/app.h"
#include "platform/app/headless_runner.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"
#include "scene_probe.h"

using namespace platform;

namespace {

// Notes what its world's game draws and sees each frame, and counts the frames in its settings.
class Roller : public Component {
public:
    std::vector<int> seen;

protected:
    void update() override {
        seen.push_back(world().random().range(0, 1000));
        seen.push_back(world().screen().width);
        Settings& settings = world().settings();
        settings.setInt("frames", settings.getInt("frames") + 1);
    }
};

struct WorldSetup {
    const char* name;
    std::uint64_t seed;
    int width, height;
};

constexpr int kFrames = 30;

// A world over its own data folder, seed and screen, with a Roller in its start-up scene.
struct Game {
    Game(const std::filesystem::path& data, const WorldSetup& setup) {
        AppOptions options;
        options.content = std::string(REBOUND_TEST_FIXTURES) + "/life";
        options.dataDir = data;
        options.seed = setup.seed;
        options.soundDevice = false;
        options.registerComponents = [](ComponentRegistry& registry) {
            registry.add<rebound_test::Probe>("Probe");
        };
        world = createWorld(options);
        world->screen().resize(setup.width, setup.height);
        EXPECT_TRUE(world->scenes().loadSceneNow(0));
        roller = &world->createObject("Roller").addComponent<Roller>();
        runner = std::make_unique<HeadlessRunner>(*world);
    }
    std::unique_ptr<World> world;
    Roller* roller = nullptr;
    std::unique_ptr<HeadlessRunner> runner;
};

int framesSaved(const std::filesystem::path& data) {
    storage::finishWrites();
    return Settings(data / "settings.json").getInt("frames");
}

// Two worlds alive at once, their frames taken in turn, each play the game they play alone:
// the draws of their own seeds, their own screens, their settings in their own folders.
TEST(Worlds, TwoAliveAtOncePlayAsEachDoesAlone) {
    const rebound_test::ScratchDir scratch("rebound-two-worlds");
    const WorldSetup setups[] = {{"portrait", 7, 540, 960}, {"square", 8, 1000, 1000}};

    std::vector<std::vector<int>> alone;
    for (const WorldSetup& setup : setups) {
        Game game(scratch / (std::string("alone-") + setup.name), setup);
        game.runner->run(kFrames);
        alone.push_back(game.roller->seen);
    }
    ASSERT_NE(alone[0], alone[1]);

    Game first(scratch / "together-portrait", setups[0]);
    Game second(scratch / "together-square", setups[1]);
    for (int i = 0; i < kFrames; ++i) {
        first.runner->step();
        second.runner->step();
    }
    EXPECT_EQ(first.roller->seen, alone[0]);
    EXPECT_EQ(second.roller->seen, alone[1]);
    EXPECT_EQ(framesSaved(scratch / "together-portrait"), kFrames);
    EXPECT_EQ(framesSaved(scratch / "together-square"), kFrames);
    storage::setDataDir({});
}

}  // namespace
