/*
 * Runs a fixture game without a window, twice with one seed and once with another, and compares
 * what it logs. A component writes lines from inside the world's frames, a capture collects them,
 * and the test sees only the filtered list, so equal lists mean the same presses on the same
 * frames with the same random draws. Each run builds its own world over a scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../scratch_dir.h"
#include "platform/app/app.h"
#include "platform/app/headless_runner.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"
#include "scene_probe.h"

using namespace platform;

namespace {

// Logs what it sees each frame, so two runs can be compared line by line.
class Chatter : public Component {
protected:
    void start() override { log::info("chatter starts in " + world().activeScene().name()); }
    void update() override {
        if (world().input().mouseButtonDown(0))
            log::info("press at frame " + std::to_string(world().time().frameCount) + ", roll " +
                      std::to_string(world().random().range(0, 1000)));
    }
};

std::vector<std::string> runFixture(std::uint64_t seed) {
    const rebound_test::ScratchDir scratch("rebound-headless");
    const auto data = scratch / "data";
    AppOptions options;
    options.content = std::string(REBOUND_TEST_FIXTURES) + "/life";
    options.dataDir = data;
    options.seed = seed;
    options.registerComponents = [](ComponentRegistry& registry) {
        registry.add<rebound_test::Probe>("Probe");
    };
    // Set up before the world is made, so lines logged while it is created and its scene loaded
    // are captured too; the filter at the end keeps only the component's own.
    log::Capture capture;
    auto world = createWorld(options);
    EXPECT_TRUE(world->scenes().loadSceneNow(0));
    world->createObject("Chatter").addComponent<Chatter>();
    HeadlessRunner runner(*world);
    for (double t : {0.1, 0.5, 0.9}) {
        runner.script().add({t, InputEvent::Kind::Down, {10, 10}});
        runner.script().add({t + 0.05, InputEvent::Kind::Up, {10, 10}});
    }
    // Gives the run a changed setting to save; the file check after it relies on this.
    world->settings().setInt("runs", world->settings().getInt("runs") + 1);
    runner.run(60);
    EXPECT_EQ(world->time().frameCount, 60);
    EXPECT_TRUE(storage::fileExists(data / "settings.json"));  // saved at the frame's end
    std::vector<std::string> chatter;
    for (const auto& line : capture.lines())
        if (line.starts_with("chatter") || line.starts_with("press")) chatter.push_back(line);
    return chatter;
}

TEST(Headless, AFixtureSceneStepsFramesAndTheSameSeedGivesTheSameRun) {
    const auto first = runFixture(7);
    const auto again = runFixture(7);
    // One line from start() and one for each of the three scripted presses.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], "chatter starts in Start");
    // Compares the 15 characters before the frame number.
    EXPECT_EQ(first[1].substr(0, 15), "press at frame ");
    EXPECT_EQ(first, again);
    EXPECT_NE(runFixture(8), first);  // the seed reaches the world's draws
}

}  // namespace
