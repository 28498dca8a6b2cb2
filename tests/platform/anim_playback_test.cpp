#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../case_named.h"
#include "platform/anim/anim.h"
#include "platform/core/log.h"
#include "platform/scene/content.h"
#include "platform/scene/world.h"
#include "../test_world.h"

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Writes every message it gets as "label:name"; handles the names in `handles`.
class Listener : public Component {
public:
    Listener(std::vector<std::string>& heard, std::string label, std::set<std::string> handles)
        : heard_(heard), label_(std::move(label)), handles_(std::move(handles)) {}

    std::function<void(std::string_view)> onMessage;

    bool receiveMessage(std::string_view name) override {
        heard_.push_back(label_ + ":" + std::string(name));
        if (onMessage) onMessage(name);
        return handles_.contains(std::string(name));
    }

private:
    std::vector<std::string>& heard_;
    std::string label_;
    std::set<std::string> handles_;
};

// Takes the root motion and keeps what the animator reported.
class RootTaker : public Component {
public:
    bool handlesRootMotion() const override { return true; }
    void onAnimatorMove() override { moves.push_back(getComponent<Animator>()->deltaPosition()); }
    std::vector<Vec3> moves;
};

class AnimPlayback : public testing::Test {
protected:
    Animator& animate(const std::string& controller) {
        body = &world.createObject("Body");
        model = &world.createObject("Model", body);
        world.createObject("Tip", model);
        auto& animator = body->addComponent<Animator>();
        std::string error;
        animator.setController(world.content().asset<AnimatorController>(controller, error));
        EXPECT_NE(animator.controller(), nullptr) << error;
        return animator;
    }
    Listener& listen(Object& on, std::string label, std::set<std::string> handles = {}) {
        return on.addComponent<Listener>(heard, std::move(label), std::move(handles));
    }
    // Frames of these game-time lengths; what the listeners heard in them.
    std::vector<std::string> play(std::initializer_list<float> frames) {
        heard.clear();
        for (float dt : frames) world.frame(dt);
        return heard;
    }

    rebound_test::TestWorld world{std::make_shared<Content>(REBOUND_TEST_FIXTURES "/anim")};
    Object* body = nullptr;
    Object* model = nullptr;
    std::vector<std::string> heard;
};

TEST_F(AnimPlayback, EventsFireOnceEachTimePlaybackPassesThemInTimeOrder) {
    animate("Beats");  // a 1 s loop: Start at 0, A at 0.2, B at 0.4, C at 0.6
    listen(*body, "body", {"Start", "A", "B", "C"});
    EXPECT_THAT(play({0}), ElementsAre("body:Start"));
    EXPECT_THAT(play({0.125f}), IsEmpty());
    EXPECT_THAT(play({0.3125f}), ElementsAre("body:A", "body:B"));  // one frame over two
    EXPECT_THAT(play({0.25f, 0.25f}), ElementsAre("body:C"));
    EXPECT_THAT(play({0.3125f}), ElementsAre("body:Start", "body:A"));  // 0.9375 to 1.25
}

TEST_F(AnimPlayback, EventsGoToEveryComponentOfTheAnimatedObjectInOrder) {
    Animator& animator = animate("Beats");
    listen(*body, "first", {"Start"});
    Listener& second = listen(*body, "second");
    listen(*model, "child", {"Start"});
    // A handler that adds a component while the message is being sent: it does not get this one.
    bool added = false;
    second.onMessage = [&](std::string_view) {
        if (!std::exchange(added, true)) listen(*body, "late", {"A"});
    };
    EXPECT_THAT(play({0}), ElementsAre("first:Start", "second:Start"));
    EXPECT_THAT(play({0.25f}), ElementsAre("first:A", "second:A", "late:A"));

    // Disabled: no events.
    animator.setEnabled(false);
    EXPECT_THAT(play({0.25f, 0.25f}), IsEmpty());
}

TEST_F(AnimPlayback, AnEventNobodyHandlesIsWarnedAboutOnce) {
    animate("Beats");
    listen(*body, "deaf");
    log::Capture capture;
    play({0, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f});
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"Body: no component handles the animation event \"Start\"",
                                        "Body: no component handles the animation event \"A\"",
                                        "Body: no component handles the animation event \"B\"",
                                        "Body: no component handles the animation event \"C\""}));
}

TEST_F(AnimPlayback, AHandlerThatStopsTheAnimatorEndsItsFrame) {
    const std::vector<std::function<void(Animator&)>> stops = {
        [](Animator& a) { a.setEnabled(false); },
        [](Animator& a) { a.object().setActive(false); },
        [this](Animator& a) { world.destroyImmediate(a.object()); },
    };
    for (const auto& stop : stops) {
        Animator& animator = animate("Beats");
        listen(*body, "body", {"A", "B"}).onMessage = [&](std::string_view name) {
            if (name == "A") stop(animator);
        };
        play({0, 0.125f});
        EXPECT_THAT(play({0.3125f}), ElementsAre("body:A"));  // B, at 0.4, is passed too
    }
}

TEST_F(AnimPlayback, ClipsKeyChildNodesBetweenKeysAndHoldTheLastKey) {
    Animator& animator = animate("Machine");
    animator.setBool(Animator::stringToHash("go"), true);
    play({0});  // into slide, at its start
    Object* tip = model->find("Tip");
    EXPECT_EQ(model->localPosition(), Vec3::zero());
    play({0.25f});
    EXPECT_EQ(model->localPosition(), (Vec3{0.25f, 0, 0}));
    EXPECT_EQ(tip->localRotation(), Quat::euler(0, 22.5f, 0));
    play({0.25f, 0.25f, 0.25f, 0.25f});  // past the end of a clip that does not loop
    EXPECT_EQ(model->localPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(tip->localRotation(), Quat::euler(0, 90, 0));
}

struct Rate {
    float timeScale;
    float speed;
    float slid;  // where Model is after two frames of 0.25 s
};

void PrintTo(const Rate& r, std::ostream* os) {
    *os << "time scale " << r.timeScale << ", speed " << r.speed;
}

class AnimRate : public AnimPlayback, public testing::WithParamInterface<Rate> {};

TEST_P(AnimRate, PlaybackFollowsScaledTimeTimesTheAnimatorSpeed) {
    Animator& animator = animate("Machine");
    animator.setBool(Animator::stringToHash("go"), true);
    play({0});  // into slide, at its start
    world.time().timeScale = GetParam().timeScale;
    animator.speed = GetParam().speed;
    play({0.25f, 0.25f});
    EXPECT_EQ(model->localPosition(), (Vec3{GetParam().slid, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Rates, AnimRate,
                         testing::Values(Rate{1, 1, 0.5f}, Rate{0.5f, 1, 0.25f},
                                         Rate{0.5f, 2, 0.5f}, Rate{0, 1, 0}, Rate{1, -1, 0}),
                         rebound_test::CaseNamed());

// Motion: "walk" moves the root 2 units along its z each second, looping; "turn" (on the
// trigger) turns it 90 degrees over 1 s and ends with TurnEnd.
TEST_F(AnimPlayback, TheAnimatorMovesItsObjectInWorldSpaceWhenNothingHandlesRootMotion) {
    Animator& animator = animate("Motion");
    animator.applyRootMotion = true;
    body->setRotation(Quat::euler(0, 90, 0));  // facing +x
    play({0});
    // Frames across the loop's end move alike.
    for (int i = 1; i <= 6; ++i) {
        world.frame(0.25f);
        EXPECT_EQ(animator.deltaPosition(), (Vec3{0.5f, 0, 0})) << "frame " << i;
        EXPECT_EQ(animator.velocity(), (Vec3{2, 0, 0}));
        EXPECT_EQ(animator.deltaRotation(), Quat::identity());
        EXPECT_EQ(body->position(), (Vec3{0.5f * i, 0, 0}));
    }
    // In slow motion the move shrinks with the frame's game time; the velocity stays.
    world.time().timeScale = 0.5f;
    world.frame(0.25f);
    EXPECT_EQ(animator.deltaPosition(), (Vec3{0.25f, 0, 0}));
    EXPECT_EQ(animator.velocity(), (Vec3{2, 0, 0}));
}

TEST_F(AnimPlayback, RootMotionTurnsTheObjectAndReportsTheTurn) {
    Animator& animator = animate("Motion");
    animator.applyRootMotion = true;
    listen(*body, "body", {"TurnEnd"});
    play({0});
    animator.setTrigger(Animator::stringToHash("turn"));
    play({0.25f});  // walks, then cuts into turn
    EXPECT_EQ(animator.currentStateName(), "turn");
    const auto heard = play({0.25f, 0.25f, 0.25f});
    EXPECT_EQ(animator.deltaRotation(), Quat::euler(0, 22.5f, 0));
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_THAT(play({0.25f, 0.25f}), ElementsAre("body:TurnEnd"));
    EXPECT_EQ(body->forward(), Vec3::right());
    EXPECT_EQ(body->position(), (Vec3{0, 0, 0.5f}));  // walked through the cut's frame only
}

TEST_F(AnimPlayback, AComponentThatHandlesRootMotionGetsItInsteadOfTheObjectMoving) {
    Animator& animator = animate("Motion");
    animator.applyRootMotion = true;
    auto& taker = body->addComponent<RootTaker>();
    play({0, 0.25f, 0.25f});
    EXPECT_EQ(body->position(), Vec3::zero());
    EXPECT_THAT(taker.moves, ElementsAre(Vec3::zero(), (Vec3{0, 0, 0.5f}), (Vec3{0, 0, 0.5f})));

    // Without applyRootMotion the deltas are still reported, and nothing moves.
    taker.setEnabled(false);
    animator.applyRootMotion = false;
    play({0.25f});
    EXPECT_EQ(animator.deltaPosition(), (Vec3{0, 0, 0.5f}));
    EXPECT_EQ(body->position(), Vec3::zero());
    EXPECT_EQ(taker.moves.size(), 3u);

    // Disabled: no root motion and nothing reported.
    taker.setEnabled(true);
    animator.setEnabled(false);
    play({0.25f});
    EXPECT_EQ(taker.moves.size(), 3u);
    EXPECT_EQ(animator.deltaPosition(), Vec3::zero());
    EXPECT_EQ(animator.velocity(), Vec3::zero());
}

TEST_F(AnimPlayback, AnimatorsRunWithoutAControllerOrAKeyedChild) {
    auto& bare = world.createObject("Bare").addComponent<Animator>();
    Object& lone = world.createObject("Lone");
    auto& animator = lone.addComponent<Animator>();
    log::Capture capture;
    std::string error;
    animator.setController(world.content().asset<AnimatorController>("Machine", error));
    animator.setBool(Animator::stringToHash("go"), true);
    play({0, 0.25f, 0.25f});
    EXPECT_EQ(bare.currentStateName(), "");
    EXPECT_EQ(animator.currentStateName(), "slide");
    EXPECT_TRUE(capture.contains("Lone: Animator: no child \"Model\" for the clips to key"));
}

}  // namespace
