/*
 * Checks how a world loads scenes and how its objects and components wake, start, update and go.
 * Most tests use probes that write entries such as "hero:awake" to one shared journal, and compare
 * its order after a load or a frame; the journal has to be cleared between steps to tell them
 * apart. Others pass small JSON scenes through the parser and the field validation, which collect
 * error messages, and then through the builder, which turns the parsed roots into live objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "../case_named.h"
#include "platform/core/log.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_parser.h"
#include "scene_probe.h"

using namespace platform;
using rebound_test::journal;
using rebound_test::Probe;
using testing::ElementsAre;

namespace {

class SceneLife : public testing::Test {
protected:
    // The journal is shared beyond one test, so entries left by an earlier one would spoil the
    // exact comparisons below.
    void SetUp() override { journal().clear(); }
    World world{rebound_test::probeContent("life")};
};

TEST_F(SceneLife, SceneLoadOrdersTheLifeCallsOfSurvivorsAndNewObjects) {
    // The direct load does everything inside the call: awake, enable, loaded and start are all in
    // the journal before any frame has run.
    ASSERT_TRUE(world.scenes().loadSceneNow(0));
    EXPECT_THAT(journal(),
                ElementsAre("keeper:awake", "keeper:enable", "start-local:awake",
                            "start-local:enable", "keeper:loaded Start", "start-local:loaded Start",
                            "keeper:start", "start-local:start"));

    journal().clear();
    // The old scene still gets its update in this frame. Then its own object is disabled and
    // destroyed, the new objects wake one by one, survivors and newcomers alike hear of the loaded
    // scene, and only the newcomers start. The keeper neither wakes nor starts a second time.
    ASSERT_TRUE(world.scenes().loadScene(1));  // carried out at the end of the frame
    world.frame(0.0f);
    EXPECT_THAT(
        journal(),
        ElementsAre("keeper:update", "start-local:update", "start-local:disable",
                    "start-local:destroy", "hero:awake", "hero:enable", "wall:awake", "wall:enable",
                    "cap-override:awake", "cap-override:enable", "keeper:loaded Level",
                    "hero:loaded Level", "wall:loaded Level", "cap-override:loaded Level",
                    "hero:start", "wall:start", "cap-override:start"));
    EXPECT_EQ(world.scenes().activeSceneName(), "Level");
    EXPECT_EQ(world.scenes().activeSceneBuildIndex(), 1);
}

// Whoever waits for a held background load must learn when another load takes its place.
TEST_F(SceneLife, AHeldBackgroundLoadThatAnotherLoadReplacesEndsDiscarded) {
    ASSERT_TRUE(world.scenes().loadSceneNow(0));
    log::Capture capture;
    auto held = world.scenes().loadSceneAsync(1);
    // Must be set before the frame, as a load that is allowed to activate would finish in it. A
    // held one stops at progress 0.9 and is not done.
    held->allowSceneActivation = false;
    world.frame(0);
    EXPECT_FALSE(held->isDone());
    EXPECT_FLOAT_EQ(held->progress(), 0.9f);
    // Only asks for the load; the held one is discarded when the next frame carries this out.
    ASSERT_TRUE(world.scenes().loadScene(0));  // a direct load, as a restart does
    world.frame(0);
    EXPECT_TRUE(held->isDone());
    EXPECT_TRUE(held->wasDiscarded());
    EXPECT_TRUE(capture.contains("background load of Level discarded: Start is loaded in its place"));
    EXPECT_EQ(world.scenes().activeSceneName(), "Start");

    auto older = world.scenes().loadSceneAsync(1);
    older->allowSceneActivation = false;
    // Asking is enough here: the older load is done and discarded at once, before any frame runs.
    // Both name the same scene, so the discarded flags are what tells them apart.
    auto newer = world.scenes().loadSceneAsync(1);  // a newer background load
    EXPECT_TRUE(older->isDone() && older->wasDiscarded());
    world.frame(0);
    EXPECT_EQ(world.scenes().activeSceneName(), "Level");  // the newer one was allowed
    EXPECT_TRUE(newer->isDone());
    EXPECT_FALSE(newer->wasDiscarded());
}

TEST_F(SceneLife, SceneDataSetsTransformsReferencesMasksAndTemplates) {
    ASSERT_TRUE(world.scenes().loadSceneNow(1));
    Object* hero = world.findWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->layer(), 3);
    // A position in the world, not relative to the hero.
    EXPECT_EQ(hero->find("Hand")->position(), Vec3(1, 1, 2));

    auto* probe = hero->getComponent<Probe>();
    Object* wall = probe->target.get();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->path(), "Arena/Wall");
    EXPECT_EQ(wall->layer(), 6);
    // Layers 6 and 7 give the bits 64 and 128, so the mask's value is 192.
    EXPECT_EQ(probe->mask.value, (1 << 6) | (1 << 7));

    // Template paths start at the template's own root, in every instance.
    auto* wallProbe = wall->getComponent<Probe>();
    EXPECT_EQ(wallProbe->target.get(), wall->find("Cap"));
    EXPECT_EQ(wall->find("Cap")->getComponent<Probe>()->target.get(), wall);  // "" is the root
    ASSERT_NE(wallProbe->spawn, nullptr);
    EXPECT_EQ(wallProbe->spawn->name(), "Wall");
    // The instance's override changed one field of the cap's probe and kept the others.
    auto caps = wall->find("Cap")->getComponents<Probe>();
    // An override that added a second probe instead of changing the template's own would make this
    // 2.
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0]->label, "cap-override");

    EXPECT_EQ(world.findAllWithTag("Enemy").size(), 2u);
    // Reached through its parent, since find() also returns children that are inactive.
    Object* inactive = world.activeScene().roots()[1]->find("Wall2");
    ASSERT_NE(inactive, nullptr);
    EXPECT_FALSE(inactive->activeSelf());
}

TEST_F(SceneLife, AComponentCanStartSwitchedOff) {
    SceneParser parser(world.content(), "inline.json", false);
    auto roots = parser.parseScene(Json::parse(
        R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "off", "enabled": false}]}]})"));
    ASSERT_TRUE(parser.errors().empty());
    // Built by hand from the parsed roots instead of through the scene manager, so the test can
    // hold the object itself; finish() follows the last build.
    SceneBuilder builder(world);
    Object& a = builder.build(roots[0], nullptr);
    builder.finish();
    world.frame(0);
    EXPECT_FALSE(a.getComponent<Probe>()->enabled());
    // A component that is switched off still wakes, but gets no enable, start or update.
    EXPECT_THAT(journal(), ElementsAre("off:awake"));
    // Switching it on gives the enable call; the start that was held back comes in the next frame,
    // ahead of the first update.
    a.getComponent<Probe>()->setEnabled(true);
    world.frame(0);
    EXPECT_THAT(journal(), ElementsAre("off:awake", "off:enable", "off:start", "off:update"));
}

TEST_F(SceneLife, InactiveObjectsWakeWhenFirstActivated) {
    ASSERT_TRUE(world.scenes().loadSceneNow(1));
    Object* wall2 = world.activeScene().roots()[1]->find("Wall2");
    journal().clear();
    // The wake calls run inside setActive, so they can be read without a frame. The parent is
    // awake and enabled before its child wakes.
    wall2->setActive(true);
    EXPECT_THAT(journal(), ElementsAre("wall:awake", "wall:enable", "cap:awake", "cap:enable"));
    journal().clear();
    world.frame(0.0f);
    // Other probes of the scene write to the journal in this frame too, so only the presence of
    // these two entries is checked.
    EXPECT_THAT(journal(), testing::IsSupersetOf({"wall:start", "cap:start"}));
    journal().clear();
    // Deactivating disables without destroying, parent first.
    wall2->setActive(false);
    EXPECT_THAT(journal(), ElementsAre("wall:disable", "cap:disable"));
}

TEST_F(SceneLife, InstantiatedTemplatesWakeAtOnceAndStartBeforeTheirFirstFrame) {
    auto wallTemplate = world.content().findTemplate("Wall");
    ASSERT_NE(wallTemplate, nullptr);
    Object& parent = world.createObject("Parent");
    parent.setPosition({10, 0, 0});
    // The position given is in the world. Under a parent at (10, 0, 0) without rotation or scale,
    // (12, 1, 0) becomes the local (2, 1, 0).
    Object* wall = world.instantiate(*wallTemplate, {12, 1, 0}, Quat::identity(), &parent);
    EXPECT_THAT(journal(), ElementsAre("wall:awake", "wall:enable", "cap:awake", "cap:enable"));
    EXPECT_EQ(wall->parent(), &parent);
    EXPECT_EQ(wall->position(), Vec3(12, 1, 0));
    EXPECT_EQ(wall->localPosition(), Vec3(2, 1, 0));
    journal().clear();
    world.frame(1.0f / 60);
    // Both starts come before either update, so a component's first update can rely on the other
    // having started.
    EXPECT_THAT(journal(), ElementsAre("wall:start", "cap:start", "wall:update", "cap:update"));
}

TEST_F(SceneLife, DestructionWaitsForTheEndOfTheFrameAndClearsReferences) {
    Object& doomed = world.createObject("Doomed");
    auto& probe = doomed.addComponent<Probe>();
    probe.label = "doomed";
    Object& child = world.createObject("Child", &doomed);
    Ref<Object> objectRef(&doomed);
    Ref<Object> childRef(&child);
    Ref<Probe> probeRef(&probe);
    // Lets the probe start first, so that the journal cleared next holds nothing but the calls of
    // its end.
    world.frame(1.0f / 60);

    journal().clear();
    // Takes the child along too: its reference is empty after the frame although only the parent
    // was named.
    world.destroy(doomed);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    EXPECT_TRUE(doomed.destroyed());
    world.frame(1.0f / 60);
    EXPECT_THAT(journal(), ElementsAre("doomed:disable", "doomed:destroy"));  // no more updates
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(objectRef.get(), nullptr);
    // The probe was the world's only component, so a count other than zero would mean that it was
    // kept alive somewhere.
    EXPECT_EQ(world.liveComponentCount(), 0u);
}

#ifndef NDEBUG
// Reaching through a reference whose target has gone is a bug at the caller: builds with
// assertions stop there and name the target's type instead of handing back null.
TEST(SceneRefDeathTest, ReachingThroughADeadOrEmptyReferenceStopsNamingTheType) {
    // The statement runs in a child process, so the world is built inside it and the test process
    // itself survives. The expected text is a pattern: ".*" spans whatever stands between the
    // message and the type's name.
    EXPECT_DEATH(
        {
            World world{rebound_test::probeContent("life")};
            auto& probe = world.createObject("Doomed").addComponent<Probe>();
            Ref<Probe> ref(&probe);
            world.destroy(probe.object());
            world.frame(1.0f / 60);
            (void)ref->label;
        },
        "dead or empty reference.*Probe");
    EXPECT_DEATH((void)*Ref<Object>(), "dead or empty reference.*Object");
}
#endif

TEST_F(SceneLife, DelayedDestructionRunsInGameTime) {
    world.frame(0.0f);
    world.time().timeScale = 0.5f;
    Object& doomed = world.createObject("Doomed");
    Ref<Object> ref(&doomed);
    world.destroy(doomed, 0.25f);  // 0.25 game seconds = 0.5 real seconds at half speed
    int frames = 0;
    // Each frame adds 0.1 * 0.5 = 0.05 game seconds, so 0.25 is reached after 5 frames. The limit
    // of 100 ends the loop if the object is never destroyed.
    while (ref && frames < 100) {
        world.frame(0.1f);
        ++frames;
    }
    EXPECT_EQ(frames, 5);
}

TEST_F(SceneLife, DestroyingAComponentLeavesItsObject) {
    Object& holder = world.createObject("Holder");
    auto& first = holder.addComponent<Probe>();
    first.label = "first";
    holder.addComponent<Probe>().label = "second";
    // Given a component, destroy() removes just that one; the object and its second probe of the
    // same type stay.
    world.destroy(first);
    world.frame(0.0f);
    ASSERT_EQ(holder.getComponents<Probe>().size(), 1u);
    EXPECT_EQ(holder.getComponent<Probe>()->label, "second");
}

TEST_F(SceneLife, ComponentLookupsFollowTheHierarchy) {
    Object& root = world.createObject("Root");
    Object& a = world.createObject("A", &root);
    Object& b = world.createObject("B", &a);
    Object& c = world.createObject("C", &root);
    for (Object* o : {&root, &a, &b, &c}) o->addComponent<Probe>().label = o->name();
    // Hides B as well: B is active itself, but not below an inactive parent. The plain search
    // therefore finds Root and C, and the one that includes inactive objects also finds A and B.
    a.setActive(false);
    std::vector<std::string> found;
    for (auto* p : root.getComponentsInChildren<Probe>()) found.push_back(p->label);
    EXPECT_THAT(found, ElementsAre("Root", "C"));
    found.clear();
    for (auto* p : root.getComponentsInChildren<Probe>(true)) found.push_back(p->label);
    EXPECT_THAT(found, ElementsAre("Root", "A", "B", "C"));
    // The search begins at the object itself, so B's own probe is found before those of A and
    // Root, and being inactive does not hide it.
    EXPECT_EQ(b.getComponentInParent<Probe>()->label, "B");
    // Counted from zero among the children of Root: A is 0 and C is 1.
    EXPECT_EQ(c.siblingIndex(), 1);
}

TEST_F(SceneLife, ReparentingKeepsTheWorldPose) {
    Object& parent = world.createObject("Parent");
    parent.setPosition({1, 2, 3});
    parent.setRotation(Quat::euler(0, 90, 0));
    Object& item = world.createObject("Item");
    item.setPosition({1, 2, 5});
    // Keeps the world pose by default and works out a new local one. The offset from the parent is
    // (0, 0, 2), which a parent turned by 90 degrees about y sees as (-2, 0, 0).
    item.setParent(&parent);
    EXPECT_EQ(item.position(), Vec3(1, 2, 5));
    EXPECT_EQ(item.localPosition(), Vec3(-2, 0, 0));  // +z of the world is -x of the turned parent
    item.setParent(nullptr);
    EXPECT_EQ(item.position(), Vec3(1, 2, 5));
}

// World poses and active flags are kept between reads: every change above an object must reach it.
TEST_F(SceneLife, WorldPoseAndActiveFlagsFollowChangesAboveTheObject) {
    Object& top = world.createObject("Top");
    Object& middle = world.createObject("Middle", &top);
    Object& leaf = world.createObject("Leaf", &middle);
    leaf.setLocalPosition({0, 0, 1});
    // Reading the pose here matters: it gives the leaf a kept value that the changes below must
    // then make stale.
    EXPECT_EQ(leaf.position(), Vec3(0, 0, 1));
    const auto version = leaf.poseVersion();

    top.setPosition({3, 0, 0});
    EXPECT_EQ(leaf.position(), Vec3(3, 0, 1));
    EXPECT_GT(leaf.poseVersion(), version);
    // The leaf's local offset of (0, 0, 1) is doubled by its parent's scale, so it lands at (3, 0,
    // 0) + (0, 0, 2).
    middle.setLocalScale({2, 2, 2});
    EXPECT_EQ(leaf.position(), Vec3(3, 0, 2));
    EXPECT_EQ(leaf.lossyScale(), Vec3(2, 2, 2));

    Object& other = world.createObject("Other");
    other.setPosition({0, 5, 0});
    other.setActive(false);
    // Passing false keeps the local pose instead of the world pose. Middle has no offset of its
    // own but still scales by 2, so the leaf moves to (0, 5, 0) + (0, 0, 2).
    middle.setParent(&other, false);
    EXPECT_EQ(leaf.position(), Vec3(0, 5, 2));
    EXPECT_FALSE(leaf.activeInHierarchy());
    other.setActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
    top.setActive(false);  // no longer above it
    EXPECT_TRUE(leaf.activeInHierarchy());
    // Affects what is below it and not what is above: the leaf turns inactive and the new parent
    // does not.
    middle.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(other.activeInHierarchy());
}

// Adds nothing to Probe; it exists to be a type of its own below it.
class ProbeKind : public Probe {};

TEST_F(SceneLife, ComponentKindsAreToldApartAsACastWould) {
    Object& o = world.createObject("Holder");
    Probe& plain = o.addComponent<Probe>();
    ProbeKind& kind = o.addComponent<ProbeKind>();
    // Asked twice each: the second answer comes from what the first learnt.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(plain.is<Probe>());
        EXPECT_FALSE(plain.is<ProbeKind>());
        // A derived component also answers to its base type, while the plain probe above does not
        // answer to the derived one. For the same reason the count of probes on the object is 2.
        EXPECT_EQ(kind.as<Probe>(), &kind);
        EXPECT_EQ(kind.as<ProbeKind>(), &kind);
        EXPECT_EQ(o.getComponent<ProbeKind>(), &kind);
        EXPECT_EQ(o.getComponents<Probe>().size(), 2u);
    }
}

// The hooks a class overrides, found from its declarations: public, protected or private, in
// the class itself or one between it and Component.
struct Quiet : Component {};
// Overrides just one of the two visibility calls, publicly as a struct does; that alone sets the
// visibility hook.
struct SeesItselfLeave : Component {
    void onBecameInvisible() override {}
};
// The override is private here, the default in a class, and must be found all the same.
class DrawsLabels : public Component {
    void onGUI() override {}
};
// Joins the given hooks into one mask with bitwise or. The leading 0 makes an empty list valid and
// gives 0 for it.
constexpr auto hook = [](auto... hooks) { return static_cast<unsigned char>((0 | ... | int(hooks))); };
static_assert(Component::hooksOf<Quiet>() == 0);
static_assert(Component::hooksOf<Probe>() == hook(Hook::Update, Hook::FixedUpdate));
// ProbeKind declares no hooks itself, so these come from the class between it and Component.
static_assert(Component::hooksOf<ProbeKind>() == hook(Hook::Update, Hook::FixedUpdate));
static_assert(Component::hooksOf<SeesItselfLeave>() == hook(Hook::Visibility));
static_assert(Component::hooksOf<DrawsLabels>() == hook(Hook::Gui));

TEST_F(SceneLife, AComponentMadeWithoutItsClassKnownGetsEveryCall) {
    Object& o = world.createObject("Holder");
    auto probe = std::make_shared<Probe>();
    probe->label = "unknown";
    // Attached ready made, so the world does not learn which hooks the class overrides and must
    // assume all of them. The Gui hook shows this, since the checks above find only Update and
    // FixedUpdate for Probe.
    o.attach(probe);
    EXPECT_TRUE(probe->hasHook(Hook::Gui));
    world.frame(0.02f);
    EXPECT_THAT(journal(), testing::Contains("unknown:fixed"));
    EXPECT_THAT(journal(), testing::Contains("unknown:update"));
}

// Has no SetUp to clear the journal, so a test that reads it must clear it first.
class SceneDataErrors : public testing::Test {
protected:
    World world{rebound_test::probeContent("life")};
};

TEST_F(SceneDataErrors, AFaultySceneIsSkippedWithAnErrorNamingFileObjectAndField) {
    ASSERT_TRUE(world.scenes().loadSceneNow(0));
    log::Capture capture;
    journal().clear();
    // The errors are found before the current scene is touched: the journal stays empty, without
    // even a disable from the old objects, and Start remains active.
    EXPECT_FALSE(world.scenes().loadSceneNow(2));
    EXPECT_TRUE(capture.contains(
        "scenes/Broken.json: Bad: Probe.target: no object at path \"Nowhere/Thing\""));
    EXPECT_TRUE(journal().empty());  // nothing of the faulty scene was built
    EXPECT_EQ(world.scenes().activeSceneName(), "Start");
}

// A scene load asked for in the frame (the catalogue's of the level to resume) is not given up
// for a direct load that fails.
TEST_F(SceneDataErrors, AFailedDirectLoadLeavesTheRequestedOne) {
    ASSERT_TRUE(world.scenes().loadSceneNow(0));
    ASSERT_TRUE(world.scenes().loadScene(1));
    // Fails without dropping the request made just before it, which the end of the next frame then
    // carries out.
    EXPECT_FALSE(world.scenes().loadSceneNow(2));
    world.frame(0.02f);
    EXPECT_EQ(world.scenes().activeSceneName(), "Level");
}

TEST_F(SceneDataErrors, AMissingSceneFileIsReported) {
    log::Capture capture;
    EXPECT_FALSE(world.scenes().loadSceneNow(3));
    // An index beyond the list and an unknown name are refused when asked for, not at the end of
    // the frame. Each of the three failures logs one entry.
    EXPECT_FALSE(world.scenes().loadScene(99));
    EXPECT_FALSE(world.scenes().loadScene("Nowhere"));
    ASSERT_EQ(capture.entries().size(), 3u);
    EXPECT_THAT(capture.lines()[0], testing::HasSubstr("Missing.json"));
}

// One row of the table: a scene text and the one message it must give.
struct BadDocument {
    const char* json;
    const char* message;
};

// GoogleTest finds this by argument lookup, so it has to stay in the same namespace as the struct.
// It makes a failing case show its JSON.
void PrintTo(const BadDocument& d, std::ostream* os) { *os << d.json; }

class SceneDataTable : public testing::TestWithParam<BadDocument> {};

TEST_P(SceneDataTable, GivesOneClearError) {
    World world{rebound_test::probeContent("life")};
    const auto& param = GetParam();
    SceneParser parser(world.content(), "inline.json", false);
    auto roots = parser.parseScene(Json::parse(param.json));
    auto errors = parser.errors();
    // Errors come from two stages. Fields are validated only when parsing found nothing wrong, so
    // a message from either stage is compared in the same way.
    if (errors.empty()) errors = validateFields(roots, "inline.json", world.content());
    ASSERT_EQ(errors.size(), 1u) << param.json;
    EXPECT_EQ(errors[0], param.message);
}

// The numeric rows sit at the edges: 1e39 is finite as a double but too large for a float, 32 is
// the first layer past 0 to 31, and 4294967296 is 2^32, which would turn into layer 0 if cut to 32
// bits. For a nested object the message gives the whole path, as in "A/B".
INSTANTIATE_TEST_SUITE_P(
    Entries, SceneDataTable,
    testing::Values(
        BadDocument{R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                    "inline.json: A: unknown component type \"Nope\""},
        BadDocument{
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "lable": "x"}]}]})",
            "inline.json: A: Probe.lable: unknown field"},
        BadDocument{
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "survive": 1}]}]})",
            "inline.json: A: Probe.survive: expected true or false"},
        BadDocument{
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mask": ["Lava"]}]}]})",
            "inline.json: A: Probe.mask: unknown layer \"Lava\""},
        BadDocument{R"({"objects": [{"name": "A", "children": [{"name": "B", "layer": "Lava"}]}]})",
                    "inline.json: A/B: unknown layer \"Lava\""},
        BadDocument{R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                    "inline.json: A: \"position\" must be [x, y, z] of finite numbers"},
        BadDocument{R"({"objects": [{"name": "A", "position": [1, 1e39, 0]}]})",
                    "inline.json: A: \"position\" must be [x, y, z] of finite numbers"},
        BadDocument{R"({"objects": [{"name": "A", "layer": 4294967296}]})",
                    "inline.json: A: unknown layer 4294967296"},
        BadDocument{R"({"objects": [{"name": "A", "layer": 32}]})",
                    "inline.json: A: unknown layer 32"},
        BadDocument{R"({"objects": [{"name": "A", "colour": "red"}]})",
                    "inline.json: A: unknown key \"colour\""},
        BadDocument{R"({"objects": [{"name": "A", "template": "../secrets"}]})",
                    "inline.json: A: template name \"../secrets\" is not a plain name"},
        BadDocument{
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "Nope"}]}]})",
            "inline.json: A: Probe.spawn: no template \"Nope\" (cannot open " REBOUND_TEST_FIXTURES
            "/life/templates/Nope.json)"},
        BadDocument{R"({"objects": [{"name": "A", "template": "Wall", "overrides": {"Lid": {}}}]})",
                    "inline.json: A: override of \"Lid\": the template has no such child"},
        BadDocument{R"({"objects": 3})",
                    "inline.json: (top): a scene must be an object with an \"objects\" array"}),
    rebound_test::CaseNamed());

}  // namespace

namespace {

// A text asset, to check that scene data finds assets by name and shares them.
struct Note {
    std::string text;
};

}  // namespace

// A specialisation has to stand in a namespace that encloses the template, hence the break in the
// unnamed one. It must also come before Reader's field makes use of it.
template <>
struct platform::AssetTraits<Note> {
    static constexpr const char* folder = "notes";
    static constexpr const char* extension = ".txt";
    // Takes the first line as the text. A file that cannot be opened or holds nothing fails the
    // read and gives null with the error set; a blank first line is still a valid, empty note.
    static std::shared_ptr<const Note> load(const std::filesystem::path& file, std::string& error) {
        std::ifstream in(file);
        std::string text;
        if (!std::getline(in, text)) {
            error = "empty note";
            return nullptr;
        }
        return std::make_shared<const Note>(Note{text});
    }
};

namespace {

class Reader : public Component {
public:
    std::shared_ptr<const Note> note;
    // Ties the key "note" in scene data to the member; the member's type selects the asset traits
    // above.
    static void describe(Fields<Reader>& f) { f.field("note", &Reader::note); }
};

TEST(SceneAssets, FieldsNameAssetsByFileNameAndShareThem) {
    auto content = rebound_test::probeContent("life");
    // Registered before anything is parsed, because the parser reports component types it does not
    // know.
    content->components().add<Reader>("Reader");
    World world(content);
    SceneParser parser(world.content(), "inline.json", false);
    auto roots = parser.parseScene(Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Reader", "note": "greeting"}]},
        {"name": "B", "components": [{"type": "Reader", "note": "greeting"}]}]})"));
    ASSERT_TRUE(validateFields(roots, "inline.json", world.content()).empty());
    SceneBuilder builder(world);
    Object& a = builder.build(roots[0], nullptr);
    Object& b = builder.build(roots[1], nullptr);
    builder.finish();
    ASSERT_NE(a.getComponent<Reader>()->note, nullptr);
    EXPECT_EQ(a.getComponent<Reader>()->note->text, "hello");
    // Compares the pointers, not the texts: both readers must hold the very same loaded note.
    EXPECT_EQ(a.getComponent<Reader>()->note, b.getComponent<Reader>()->note);

    // Parsing alone does not reject this name; the error comes from the field validation, which
    // accepts only plain names and so keeps a path from leading out of the notes folder.
    auto bad = SceneParser(world.content(), "x.json", false).parseScene(Json::parse(R"({"objects": [
        {"name": "C", "components": [{"type": "Reader", "note": "../../etc/passwd"}]}]})"));
    const auto errors = validateFields(bad, "x.json", world.content());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "x.json: C: Reader.note: asset name \"../../etc/passwd\" is not a plain name");
}

}  // namespace
