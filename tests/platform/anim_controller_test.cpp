/*
 * Checks how an animator moves between the states of a controller, how controller files are
 * rejected, and how scene data refers to them. The AnimController tests set parameters on a small
 * body and step the world in quarter-second frames, which keeps the expected times and positions
 * exact. The AnimMalformed cases bypass the world: each writes one faulty controller beside a
 * shared set of clips and compares the whole error text. The last test goes through the scene
 * parser, field validation and the builder instead of setting the controller by hand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../case_named.h"
#include "platform/anim/anim.h"
#include "platform/core/log.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_parser.h"
#include "platform/scene/world.h"
#include "../test_world.h"

using namespace platform;

namespace {

// Parameters are addressed by the hash of their name, so these must be spelled as in the fixture
// controller.
const int kGo = Animator::stringToHash("go");
const int kGlide = Animator::stringToHash("glide");
const int kFire = Animator::stringToHash("fire");

// A body with the nodes the fixture clips key: Model (position) and Model/Tip (rotation).
class AnimController : public testing::Test {
protected:
    // Builds the node tree before the controller is set and returns the animator already in its
    // default state, with model and tip pointing at the new nodes.
    Animator& animate(const std::string& controller) {
        Object& body = world.createObject("Body");
        model = &world.createObject("Model", &body);
        tip = &world.createObject("Tip", model);
        // Rest values that differ from anything the slide clip gives at its start, so a restored
        // pose cannot be mistaken for a keyed one.
        model->setLocalPosition({0, 0, 3});
        tip->setLocalRotation(Quat::euler(0, -30, 0));
        auto& animator = body.addComponent<Animator>();
        std::string error;
        animator.setController(world.content().asset<AnimatorController>(controller, error));
        EXPECT_NE(animator.controller(), nullptr) << error;
        world.frame(0);  // the first frame is capped anyway: start the clock at 0
        return animator;
    }

    rebound_test::TestWorld world{std::make_shared<Content>(REBOUND_TEST_FIXTURES "/anim")};
    Object* model = nullptr;
    Object* tip = nullptr;
};

TEST_F(AnimController, BoolsDriveTransitionsAndLeavingAStateRestoresWhatItKeyed) {
    Animator& animator = animate("Machine");
    EXPECT_EQ(animator.currentStateName(), "idle");

    animator.setBool(kGo, true);
    EXPECT_TRUE(animator.getBool(kGo));
    world.frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "slide");
    EXPECT_FALSE(animator.isInTransition());  // no duration: a cut
    // The frame that made the cut entered slide at time 0. This one plays 0.25 s of a clip that
    // moves one unit per second, hence x = 0.25.
    world.frame(0.25f);
    EXPECT_EQ(model->localPosition(), (Vec3{0.25f, 0, 0}));

    animator.setBool(kGo, false);
    world.frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "idle");
    // Both nodes that slide keyed are back at the pose set in animate(), not left where the clip
    // had them.
    EXPECT_EQ(model->localPosition(), (Vec3{0, 0, 3}));
    EXPECT_EQ(tip->localRotation(), Quat::euler(0, -30, 0));
}

TEST_F(AnimController, ATriggerStaysSetUntilATransitionUsesIt) {
    Animator& animator = animate("Machine");
    animator.setBool(kGo, true);  // the trigger's transition is listed first, so it wins
    animator.setTrigger(kFire);
    EXPECT_TRUE(animator.getBool(kFire));
    world.frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "beats");
    // Taking the transition uses the trigger up, while a bool such as go keeps its value until it
    // is set again.
    EXPECT_FALSE(animator.getBool(kFire));

    // Set again while in beats: "any" does not lead back into the state it is in, so the trigger
    // waits, and is taken once beats has played its two loops and gone back to idle.
    animator.setBool(kGo, false);
    animator.setTrigger(kFire);
    // Beats was entered at time 0, so 7 frames bring it to 1.75 s, just short of the 2 s that its
    // two loops last; the eighth frame reaches the exit time.
    for (int i = 0; i < 7; ++i) world.frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "beats");
    world.frame(0.25f);  // 2 loops: exit time
    EXPECT_EQ(animator.currentStateName(), "idle");
    // The exit to idle and the waiting trigger are taken in separate frames, which is why idle can
    // be seen in between.
    world.frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "beats");

    // A reset trigger is gone: after the next two loops idle stays.
    animator.setTrigger(kFire);
    animator.resetTrigger(kFire);
    // 10 frames are 2.5 s: beats leaves after the eighth, and the two left over would show a
    // trigger that had survived the reset. With go cleared above, nothing else leads out of idle
    // here.
    for (int i = 0; i < 10; ++i) world.frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "idle");
}

TEST_F(AnimController, ACrossfadeBlendsThePoseOverItsDuration) {
    Animator& animator = animate("Machine");
    animator.setBool(kGlide, true);
    world.frame(0.25f);
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_EQ(animator.currentStateName(), "idle");  // the state being left, until the end
    // The fade has only begun, so slide has no weight yet and the pose is still the rest pose.
    EXPECT_EQ(model->localPosition(), (Vec3{0, 0, 3}));

    world.frame(0.25f);  // halfway: rest (0, 0, 3) and slide at 0.25 (0.25, 0, 0), weighed alike
    // Half of each: x is 0.5 * 0 + 0.5 * 0.25 = 0.125 and z is 0.5 * 3 + 0.5 * 0 = 1.5.
    EXPECT_EQ(model->localPosition(), (Vec3{0.125f, 0, 1.5f}));
    // Slide turns the tip 90 degrees in a second, so at 0.25 s it stands at 22.5; the blend runs
    // from the rest angle to that one.
    EXPECT_EQ(tip->localRotation(), slerp(Quat::euler(0, -30, 0), Quat::euler(0, 22.5f, 0), 0.5f));

    world.frame(0.25f);
    EXPECT_FALSE(animator.isInTransition());
    EXPECT_EQ(animator.currentStateName(), "slide");
    // Slide kept playing during the fade and does not restart at its end: two frames of 0.25 s put
    // it at 0.5.
    EXPECT_EQ(model->localPosition(), (Vec3{0.5f, 0, 0}));
}

TEST_F(AnimController, ADisabledAnimatorHoldsStillAndStartsOverWhenEnabled) {
    Animator& animator = animate("Machine");
    animator.setBool(kGo, true);
    world.frame(0.25f);
    world.frame(0.25f);
    animator.setEnabled(false);
    world.frame(0.25f);
    // Still the position from the last frame before disabling: the pose is neither advanced nor
    // put back to rest.
    EXPECT_EQ(model->localPosition(), (Vec3{0.25f, 0, 0}));

    animator.setEnabled(true);
    // No frame has run since enabling, so the return to the default state happens at once.
    EXPECT_EQ(animator.currentStateName(), "idle");
    // The parameters start over too. Had go stayed true, the next frame would cut to slide again.
    EXPECT_FALSE(animator.getBool(kGo));
    world.frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "idle");
}

TEST_F(AnimController, UnknownParametersAndWrongKindsAreLoggedAndIgnored) {
    Animator& animator = animate("Machine");
    // Opened after the setup, so the entries counted below come from the three calls and the frame
    // that follows them.
    log::Capture capture;
    animator.setBool(Animator::stringToHash("speed"), true);
    // The next two ids do exist, but go is a bool and fire is a trigger, so each is refused by the
    // setter of the other kind.
    animator.setTrigger(kGo);
    animator.setBool(kFire, true);
    world.frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "idle");
    // An assertion that ends the test, because the entries are indexed right after it.
    ASSERT_EQ(capture.entries().size(), 3u);
    EXPECT_EQ(capture.entries()[0].level, log::Level::Warning);
    // The warning can name only the number, since the caller passes a hash and not the name.
    EXPECT_EQ(capture.entries()[0].text, "Body: Animator.setBool: no bool parameter with id " +
                                             std::to_string(Animator::stringToHash("speed")));
    EXPECT_TRUE(capture.contains("Animator.setTrigger: no trigger parameter"));
    EXPECT_TRUE(capture.contains("Animator.setBool: no bool parameter"));
}

// Ids are signed ints, so the casts keep the 32 bits of the hash and the values here come out
// negative. Other code hashes names at run time, as the constants at the top do, and both sides
// must agree on the result.
TEST(AnimHash, IsThirtyTwoBitFnv1a) {
    EXPECT_EQ(Animator::stringToHash(""), static_cast<int>(0x811c9dc5u));
    EXPECT_EQ(Animator::stringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(Animator::stringToHash("foobar"), static_cast<int>(0xbf9cf968u));
}

// Controllers and clips written to a scratch content folder, read straight from the files.
struct BadFile {
    const char* name;
    // The complete text of the controller file, which need not be valid JSON.
    std::string controller;
    // The whole message expected from the loader, compared for equality, so a change of wording
    // there must be repeated here.
    std::string error;
};

// GoogleTest finds this by argument type and prints the short case name in place of the raw
// members.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// The clips are written once for the whole suite and only read by the cases; X.json is the one
// file each case replaces.
class AnimMalformed : public testing::TestWithParam<BadFile> {
protected:
    static void SetUpTestSuite() {
        // Must come first: an output stream creates a file but not the folders above it. This
        // makes the scratch folder, anim and clips in one call.
        std::filesystem::create_directories(dir() / "clips");
        // The only sound clip. Each of the others has a single fault, so a case that names one can
        // fail for that reason alone.
        write("clips/Good.json", R"({"length": 1})");
        write("clips/Alpha.json", R"({"length": 1, "curves": [
            {"path": "Panel", "property": "alpha", "keys": [{"time": 0, "value": 1}]}]})");
        write("clips/Backwards.json", R"({"length": 1, "curves": [
            {"path": "Model", "property": "scale", "keys": [
                {"time": 0.5, "value": [1, 1, 1]}, {"time": 0.2, "value": [2, 2, 2]}]}]})");
        // The event at 1.5 s lies beyond the clip's length of 1.
        write("clips/Late.json", R"({"length": 1, "events": [{"time": 1.5, "name": "Throw"}]})");
        write("clips/RootPath.json", R"({"length": 1, "curves": [
            {"path": "Model", "property": "rootYaw", "keys": [{"time": 0, "value": 0}]}]})");
        write("clips/Twice.json", R"({"length": 1, "curves": [
            {"path": "Model", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]},
            {"path": "Model", "property": "position", "keys": [{"time": 1, "value": [0, 1, 0]}]}
        ]})");
        write("clips/Short.json", R"({"length": 0})");
    }
    // dir() ends in "anim", so its parent is the scratch folder of this process, and removing that
    // leaves nothing behind.
    static void TearDownTestSuite() { std::filesystem::remove_all(dir().parent_path()); }

    // The process id keeps test runs that go on side by side out of each other's files. The last
    // folder has to be called "anim", because the expected messages begin with "anim/".
    static std::filesystem::path dir() {
        return std::filesystem::temp_directory_path() /
               ("rebound-anim-" + std::to_string(::getpid())) / "anim";
    }
    static void write(const std::string& file, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything loads it. An existing file is overwritten.
        std::ofstream(dir() / file) << text;
    }
};

TEST_P(AnimMalformed, FailsWithTheFileAndWhatIsWrong) {
    const BadFile& c = GetParam();
    // Replaces the file left by the case before, which works because load() is given the path
    // directly and no asset is looked up by name.
    write("X.json", c.controller);
    std::string error;
    // A failed load gives both signs: a null result and the reason in error.
    EXPECT_EQ(AnimatorController::load(dir() / "X.json", error), nullptr);
    EXPECT_EQ(error, c.error);
}

// A sound controller to start each case from: one state, one bool, one trigger.
std::string controller(const std::string& transitions,
                       const std::string& states = R"([{"name": "idle", "clip": "Good"}])") {
    // The arguments are pasted in as raw JSON arrays. Cases that test states pass "[]" for the
    // transitions, and cases that test transitions rely on the parameters "on" and "hit" and the
    // state "idle" declared here.
    return R"({"parameters": [{"name": "on", "kind": "bool"}, {"name": "hit", "kind": "trigger"}],
               "defaultState": "idle", "states": )" +
           states + R"(, "transitions": )" + transitions + "}";
}

// Each case breaks one rule and expects the path to the offending value, with indexes counted from
// 0: an unknown target in the first transition is reported at transitions[0].to. In BadJson the
// text is 12 characters long, so the parser stops at column 13. Where the clip is at fault, the
// message chains both places, first the state that names the clip, then the clip file with its own
// path, as in states[0].clip followed by curves[0].property. A new case needs a name of its own
// and should be sound apart from its one fault.
INSTANTIATE_TEST_SUITE_P(
    Files, AnimMalformed,
    testing::Values(
        BadFile{"BadJson", R"({"states": [)",
                "anim/X.json: line 1, column 13: syntax error while parsing value - unexpected end "
                "of input; expected '[', '{', or a literal"},
        BadFile{
            "UnknownState",
            controller(R"([{"from": "idle", "to": "run", "conditions": [{"trigger": "hit"}]}])"),
            "anim/X.json: transitions[0].to: no state \"run\""},
        BadFile{"UnknownFromState",
                controller(R"([{"from": "jump", "to": "idle", "hasExitTime": true}])"),
                "anim/X.json: transitions[0].from: no state \"jump\""},
        BadFile{"UnknownParameter", controller(R"([{"from": "any", "to": "idle",
                                "conditions": [{"param": "speed", "equals": true}]}])"),
                "anim/X.json: transitions[0].conditions[0].param: no parameter \"speed\""},
        BadFile{"TriggerAsBool", controller(R"([{"from": "any", "to": "idle",
                                "conditions": [{"param": "hit", "equals": true}]}])"),
                "anim/X.json: transitions[0].conditions[0].param: \"hit\" is a trigger; use "
                "{\"trigger\": ...}"},
        BadFile{"BoolConditionWithoutValue",
                controller(R"([{"from": "any", "to": "idle", "conditions": [{"param": "on"}]}])"),
                "anim/X.json: transitions[0].conditions[0].equals: missing"},
        BadFile{"ExitTimeWithoutTheFlag",
                controller(R"([{"from": "idle", "to": "idle", "exitTime": 0.5,
                                "conditions": [{"trigger": "hit"}]}])"),
                "anim/X.json: transitions[0].exitTime: counts only with \"hasExitTime\": true"},
        BadFile{"NeverTaken", controller(R"([{"from": "idle", "to": "idle"}])"),
                "anim/X.json: transitions[0]: needs conditions or an exit time"},
        BadFile{"UnknownKey", controller("[]", R"([{"name": "idle", "clips": "Good"}])"),
                "anim/X.json: states[0].clips: unknown key"},
        BadFile{"SecondState", controller("[]", R"([{"name": "idle", "clip": "Good"},
                                     {"name": "idle", "clip": "Good"}])"),
                "anim/X.json: states[1]: a second state \"idle\""},
        BadFile{"NegativeSpeed",
                controller("[]", R"([{"name": "idle", "clip": "Good", "speed": -1}])"),
                "anim/X.json: states[0].speed: must not be negative"},
        BadFile{"DefaultStateUnknown",
                R"({"defaultState": "walk", "states": [{"name": "idle", "clip": "Good"}]})",
                "anim/X.json: defaultState: no state \"walk\""},
        BadFile{"NoStates", R"({"defaultState": "idle", "states": []})",
                "anim/X.json: states: a controller needs a state"},
        BadFile{"BadKind",
                R"({"parameters": [{"name": "on", "kind": "float"}], "defaultState": "idle",
                    "states": [{"name": "idle", "clip": "Good"}]})",
                "anim/X.json: parameters[0].kind: expected \"bool\" or \"trigger\", not \"float\""},
        BadFile{"MissingClip", controller("[]", R"([{"name": "idle", "clip": "Nope"}])"),
                "anim/X.json: states[0].clip: no clip \"Nope\" (anim/clips/Nope.json)"},
        BadFile{"ClipOutsideTheFolder", controller("[]", R"([{"name": "idle", "clip": "../X"}])"),
                "anim/X.json: states[0].clip: \"../X\" is not a plain clip name"},
        BadFile{"UnknownProperty", controller("[]", R"([{"name": "idle", "clip": "Alpha"}])"),
                "anim/X.json: states[0].clip: anim/clips/Alpha.json: curves[0].property: unknown "
                "property \"alpha\" (known: position, rotation, scale, rootPosition, rootYaw)"},
        BadFile{"KeysOutOfOrder", controller("[]", R"([{"name": "idle", "clip": "Backwards"}])"),
                "anim/X.json: states[0].clip: anim/clips/Backwards.json: curves[0].keys[1].time: "
                "keys must be in time order"},
        BadFile{"EventAfterTheEnd", controller("[]", R"([{"name": "idle", "clip": "Late"}])"),
                "anim/X.json: states[0].clip: anim/clips/Late.json: events[0].time: outside the "
                "clip (0 to length)"},
        BadFile{"RootCurveWithPath", controller("[]", R"([{"name": "idle", "clip": "RootPath"}])"),
                "anim/X.json: states[0].clip: anim/clips/RootPath.json: curves[0].path: rootYaw "
                "moves the root and takes no path"},
        BadFile{"CurveTwice", controller("[]", R"([{"name": "idle", "clip": "Twice"}])"),
                "anim/X.json: states[0].clip: anim/clips/Twice.json: curves[1]: another curve "
                "already keys position of \"Model\""},
        BadFile{"EmptyClip", controller("[]", R"([{"name": "idle", "clip": "Short"}])"),
                "anim/X.json: states[0].clip: anim/clips/Short.json: length: must be more than "
                "0"}),
    rebound_test::CaseNamed());

// Scene data names a controller by file name; each is read once, and a broken one is the
// field's error.
TEST(AnimSceneData, NamesControllersByFileAndReportsABrokenOne) {
    auto content = std::make_shared<Content>(REBOUND_TEST_FIXTURES "/anim");
    // Registered before anything is parsed, so that the Animator type in the scene text is known.
    registerAnimComponents(content->components());
    rebound_test::TestWorld world(content);
    auto parse = [&](const char* json) {
        return SceneParser(world.content(), "x.json", false).parseScene(Json::parse(json));
    };
    const auto good = parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Animator", "controller": "Machine", "speed": 2}]},
        {"name": "B", "components": [{"type": "Animator", "controller": "Machine",
                                      "applyRootMotion": true}]}]})");
    // Validation comes before building and must find nothing, so a failure here points at the
    // scene data and not at the builder.
    ASSERT_TRUE(validateFields(good, "x.json", world.content()).empty());
    SceneBuilder builder(world);
    Object& a = builder.build(good[0], nullptr);
    Object& b = builder.build(good[1], nullptr);
    // Called once after all objects are built and before their components are looked at.
    builder.finish();
    const Animator* first = a.getComponent<Animator>();
    const Animator* second = b.getComponent<Animator>();
    ASSERT_NE(first->controller(), nullptr);
    // Equal pointers show that both animators share one loaded controller; two separate reads
    // would give different addresses.
    EXPECT_EQ(first->controller(), second->controller());
    // Holds before any frame has run: a controller set from scene data starts in its default state
    // as well.
    EXPECT_EQ(first->currentStateName(), "idle");
    EXPECT_EQ(first->speed, 2);
    EXPECT_TRUE(second->applyRootMotion);

    // This scene is only validated, never built, so the broken controller has to be found by the
    // field check itself.
    const auto errors = validateFields(parse(R"({"objects": [{"name": "C", "components": [
            {"type": "Animator", "controller": "Broken"}]}]})"),
                                       "x.json", world.content());
    ASSERT_EQ(errors.size(), 1u);
    // The message grows from outside in: scene file, object, component and field, then the
    // controller's own load error unchanged.
    EXPECT_EQ(errors[0],
              "x.json: C: Animator.controller: anim/Broken.json: line 2, column 1: syntax error "
              "while parsing object key - unexpected end of input; expected string literal");
}

}  // namespace
