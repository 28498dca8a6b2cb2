/*
 * Starts the game on the areas content and checks what a level looks and sounds like, and when its
 * opening hint shows and goes. A test calls start() for a fresh world on the first scene, then
 * open() for a level, then steps frames at 60 per second and feeds mouse input by hand. The last
 * test needs no world: it parses hint lists from JSON text and compares the error messages.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "game/objects/AudioManager.h"
#include "game/objects/SceneMusic.h"
#include "game/play/FirstTimeHint.h"
#include "game/play/ScoreHandler.h"
#include "game/progress/LevelManager.h"
#include "platform/core/json_reader.h"
#include "platform/app/app.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/input/screen.h"
#include "platform/ui/rect_transform.h"
#include "progress_fixture.h"

using namespace platform;

namespace {

// The game over the areas fixture (levels 1_1, 1_2, 3_1 and 9_1, all one open arena), started as
// a player starts it, then on a level as its level-select button opens it.
class LevelLook : public testing::Test {
protected:
    void start() {
        AppOptions options;
        options.content = std::string(REBOUND_TEST_FIXTURES) + "/areas";
        options.dataDir = data.path();
        options.registerComponents = registerGameComponents;
        options.soundDevice = false;
        // The old world is destroyed before the next is built. Assigning straight away would build
        // the new one while the old still lived, and both would meet in static state such as
        // AudioManager::current.
        world.reset();
        world = createWorld(options);
        ASSERT_TRUE(world->scenes().loadSceneNow(0));
    }
    void open(const std::string& level) {
        // Selection comes first, so the choice is already made when the scene loads. The frame at
        // the end lets the level run once before a test looks at it.
        ASSERT_TRUE(LevelManager::SelectLevel(level));
        ASSERT_TRUE(world->scenes().loadSceneNow(world->content().buildIndexOf(level)));
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(1.0f / 60);
    }
    Object& object(const std::string& path) {
        const auto slash = path.find('/');
        // The part before the first slash names a root and the rest is searched below it: Level
        // Rig/Music is Music under Level Rig. Without a slash the whole path is the root's name,
        // because substr up to npos takes everything. A miss throws, so the caller gets no null
        // object.
        for (const auto& root : world->activeScene().roots())
            if (root->name() == path.substr(0, slash))
                if (Object* o = slash == std::string::npos ? root.get() : root->find(path.substr(slash + 1)))
                    return *o;
        throw std::runtime_error("no object " + path);
    }
    std::shared_ptr<const Material> material(const std::string& name) {
        std::string error;
        return world->content().asset<Material>(name, error);
    }
    std::shared_ptr<const AudioClip> clip(const std::string& name) {
        std::string error;
        return world->content().asset<AudioClip>(name, error);
    }
    FirstTimeHint& hint() { return *world->findComponents<FirstTimeHint>().at(0); }
    bool hintShown() { return hint().showing() && hint()._panel->alpha > 0; }
    // The button is not released here. A drag goes on with moveMouse and releaseMouse, both after
    // a beginFrame of their own.
    void press(Vec2 at) {
        world->input().beginFrame();
        world->input().pressMouse(0, at);
        frames(1);
    }

    // Declared before the world so that it is destroyed after it, and the folder outlasts the
    // world that uses it.
    rebound_test::DataFolder data{"level-look"};
    std::unique_ptr<World> world;
};

TEST_F(LevelLook, ALevelWearsItsAreasFloorWallsAndMusic) {
    struct Case {
        const char* level;
        const char* floor;
        const char* wall;
        const char* loop;
    };
    for (const Case& c : {Case{"Classic_Level_1_1", "Floor", "Wall", "area1"},
                          Case{"Classic_Level_3_1", "FloorAsh", "WallEmber", "area3"},
                          // No area holds it: the templates' own look.
                          Case{"Classic_Level_9_1", "Floor", "Wall", "area1"}}) {
        SCOPED_TRACE(c.level);
        start();
        open(c.level);
        // Shared pointers compare by address, so this asks for the very asset the content hands
        // out, not for one that looks alike.
        EXPECT_EQ(object("Floor").getComponent<Renderer>()->sharedMaterial(), material(c.floor));
        for (const char* wall : {"Left Wall", "Far Wall", "Near Wall"})
            EXPECT_EQ(object(wall).getComponent<Renderer>()->sharedMaterial(), material(c.wall))
                << wall;
        EXPECT_EQ(object("Level Rig/Music").getComponent<SceneMusic>()->_loop, clip(c.loop));
        // The source can be absent, so its clip is checked when there is one.
        if (auto* source = AudioManager::current->musicSource.get()) {
            EXPECT_EQ(source->clip(), clip(c.loop)) << "and plays it";
        }
    }
}

TEST_F(LevelLook, TheFirstLevelShowsTheFingerUntilTheFirstThrow) {
    start();
    open("Classic_Level_1_1");
    ASSERT_TRUE(hintShown());
    EXPECT_EQ(hint()._line->text, "Press and drag to aim, release to throw");
    Object& finger = hint()._finger->object();
    EXPECT_TRUE(finger.activeInHierarchy());
    auto* tip = finger.getComponent<RectTransform>();
    const Vec2 before = tip->anchoredPosition();
    frames(60);
    EXPECT_NE(tip->anchoredPosition().x, before.x) << "the finger drags";

    // A press alone is not the lesson learnt; the throw that follows is.
    const Vec2 centre{world->screen().width * 0.5f, world->screen().height * 0.5f};
    press(centre);
    EXPECT_TRUE(hintShown());
    world->input().beginFrame();
    world->input().moveMouse({centre.x + 40, centre.y + 80});
    frames(5);
    const int throws = ScoreHandler::curNumberOfThrows;
    world->input().beginFrame();
    world->input().releaseMouse(0, {centre.x + 40, centre.y + 80});
    // The throw may follow the release by some frames. The loop waits up to 120 of them, two
    // seconds, for the count to change; the count holds the throws left, so it goes down.
    for (int i = 0; i < 120 && ScoreHandler::curNumberOfThrows == throws; ++i) frames(1);
    ASSERT_LT(ScoreHandler::curNumberOfThrows, throws) << "the throw was made";
    EXPECT_FALSE(hintShown());
}

TEST_F(LevelLook, AnAreasFirstLevelSaysWhatIsNewUntilTheFirstPress) {
    start();
    open("Classic_Level_3_1");
    ASSERT_TRUE(hintShown());
    EXPECT_EQ(hint()._line->text, "Bombs blow up everything near them");
    EXPECT_FALSE(hint()._finger->object().activeInHierarchy());
    frames(30);
    EXPECT_TRUE(hintShown());
    // Here a press near the corner is enough to end the hint, where the first level waits for a
    // throw.
    press({10, 10});
    EXPECT_FALSE(hintShown());
}

TEST_F(LevelLook, NoHintOnOtherLevelsNorOnALevelWonBefore) {
    start();
    open("Classic_Level_1_2");
    EXPECT_FALSE(hintShown());
    // The win is what differs from the test above in which this level's hint appears.
    for (const auto& level : LevelManager::Levels())
        if (level->levelName == "Classic_Level_1_1") level->Complete(2);
    open("Classic_Level_1_1");
    EXPECT_FALSE(hintShown());
}

TEST(LevelHintsAsset, ReadsEachHintAndNamesTheBadOne) {
    platform::JsonReader read("");
    const auto hints = LevelHints::fromJson(
        Json::parse(R"({"hints": [{"level": "A_1", "text": "Aim", "finger": true},
                                  {"level": "B_1", "text": "Bombs"}]})"),
        read);
    ASSERT_TRUE(hints) << read.error();
    ASSERT_NE(hints->find("A_1"), nullptr);
    EXPECT_TRUE(hints->find("A_1")->finger);
    EXPECT_EQ(hints->find("B_1")->text, "Bombs");
    EXPECT_FALSE(hints->find("B_1")->finger);
    EXPECT_EQ(hints->find("C_1"), nullptr);

    struct Case {
        const char* json;
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"hints": [{"text": "Aim"}]})", "hints[0].level: missing"},
             Case{R"({"hints": [{"level": "A", "text": "a"}, {"level": "B", "text": ""}]})",
                  "hints[1].text: expected a text"},
             Case{R"({"hints": [{"level": "A", "text": "a", "finger": "yes"}]})",
                  "hints[0].finger: expected true or false"},
             Case{R"({"hints": [{"level": "A", "text": "a", "arrow": 1}]})",
                  "hints[0].arrow: unknown key"},
             Case{R"({"hints": {}})", "hints: expected an array"},
             Case{R"({"hints": [], "more": 1})", "more: unknown key"},
         }) {
        SCOPED_TRACE(c.json);
        // A new reader per case keeps one case's error out of the next. Indexes in the messages
        // count from 0, so hints[1] is the second hint.
        platform::JsonReader in("");
        EXPECT_FALSE(LevelHints::fromJson(Json::parse(c.json), in));
        EXPECT_EQ(in.error(), c.error);
    }
}

}  // namespace
