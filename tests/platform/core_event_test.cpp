/*
 * Checks the order, lifetime and re-entry rules of Event. Listeners append a tag to the fixture's
 * calls, and a test raises the event and compares that log with the tags it expects. An owner is
 * held weakly, so a listener ends with its owner without an explicit remove. Several tests change
 * the listener list from inside a running handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/event.h"

namespace platform {
namespace {

// An event with a call log, so each test reads which listeners ran and in what order.
class CoreEvent : public testing::Test {
protected:
    // The empty default means no owner at all: such a listener stays until it is removed, rather
    // than counting as expired.
    ListenerId record(int tag, std::weak_ptr<const void> owner = {}) {
        return event.add([this, tag] { calls.push_back(tag); }, std::move(owner));
    }

    Event<> event;
    std::vector<int> calls;
};

TEST_F(CoreEvent, ListenersRunInTheOrderAdded) {
    record(1);
    record(2);
    record(3);
    event.raise();
    event.raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(event.size(), 3u);
}

TEST_F(CoreEvent, ArgumentsReachEveryListener) {
    Event<int, const std::string&> withArgs;
    std::vector<std::string> seen;
    withArgs.add([&](int n, const std::string& s) { seen.push_back(s + std::to_string(n)); });
    withArgs.add([&](int n, const std::string& s) { seen.push_back(std::to_string(n) + s); });
    withArgs.raise(7, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"x7", "7x"}));
}

TEST_F(CoreEvent, ListenerOfAnExpiredOwnerIsSkippedAndDropped) {
    auto owner = std::make_shared<int>(0);
    auto token = std::make_shared<int>(0);  // held by the listener while it is kept
    record(1);
    event.add([this, token] { calls.push_back(2); }, owner);
    record(3, owner);
    EXPECT_EQ(event.size(), 3u);
    event.raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));

    owner.reset();
    // Nothing was raised since the reset, so size() must already leave out the two dead listeners.
    // The token is checked after the raise, when the stored copy must be gone too.
    EXPECT_EQ(event.size(), 1u);
    calls.clear();
    event.raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(token.use_count(), 1) << "the dead listener is still stored";
}

TEST_F(CoreEvent, AddingDropsExpiredListenersEvenWithoutARaise) {
    auto token = std::make_shared<int>(0);
    // The owner dies at the end of each pass, so the third listener is already dead when record(9)
    // runs, and that add has to release it.
    for (int level = 0; level < 3; ++level) {
        auto owner = std::make_shared<int>(level);
        event.add([token] {}, owner);
    }
    record(9);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(event.size(), 1u);
}

TEST_F(CoreEvent, LiveOwnerAndEmptyOwnerBothKeepTheListener) {
    auto owner = std::make_shared<int>(0);
    record(1, owner);
    record(2, std::weak_ptr<const void>{});
    event.raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(CoreEvent, ListenerMayRemoveItselfWhileRaised) {
    ListenerId self = 0;
    // self is captured by reference because the id exists only once add() has returned; a copy
    // would still be 0 when the handler runs.
    self = event.add([&] {
        calls.push_back(1);
        EXPECT_TRUE(event.remove(self));
    });
    record(2);
    event.raise();
    event.raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(event.size(), 1u);
}

TEST_F(CoreEvent, ListenerRemovedDuringARaiseIsNotCalledAfterwards) {
    ListenerId later = 0;
    event.add([&] {
        calls.push_back(1);
        event.remove(later);
    });
    later = record(2);
    record(3);
    event.raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(CoreEvent, ClearDuringARaiseStopsTheRest) {
    event.add([&] {
        calls.push_back(1);
        event.clear();
    });
    record(2);
    event.raise();
    event.raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(event.size(), 0u);
}

TEST_F(CoreEvent, ListenerAddedDuringARaiseWaitsForTheNext) {
    event.add([&] {
        calls.push_back(1);
        // Enough additions to make the container grow while this handler runs.
        if (calls.size() == 1) {
            for (int i = 0; i < 64; ++i) record(10 + i);
        }
        // Runs after the additions, so the handler's captures must survive the growth.
        calls.push_back(2);
    });
    event.raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    // calls was cleared, so the handler adds 64 more, which wait again. The log is 1, 2 and the
    // first 64 tags: 66 entries, ending at 10 + 63 = 73.
    event.raise();
    ASSERT_EQ(calls.size(), 66u);
    EXPECT_EQ(calls[2], 10);
    EXPECT_EQ(calls.back(), 73);
}

TEST_F(CoreEvent, RemoveReportsWhetherTheListenerWasThere) {
    const ListenerId id = record(1);
    EXPECT_NE(id, 0u);
    EXPECT_NE(record(2), id);
    EXPECT_TRUE(event.remove(id));
    EXPECT_FALSE(event.remove(id));
    EXPECT_FALSE(event.remove(12345));
    event.raise();
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

}  // namespace
}  // namespace platform
