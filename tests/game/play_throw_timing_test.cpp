#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../case_named.h"
#include "game/aim/Zoom.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"
#include "game/play/Shield.h"
#include "game/play/UIMain.h"
#include "platform/audio/audio_source.h"
#include "platform/input/screen.h"
#include "platform/scene/world.h"
#include "tools/sim/aim_point.h"
#include "game_fixture.h"
#include "../scratch_dir.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60;
// On the first level neither of these hits the enemy; -45 knocks it down alone.
constexpr float kFirstAim = 0;
constexpr float kSecondAim = 90;
constexpr float kKillingAim = -45;

// What one frame did to the throws.
struct FrameRecord {
    double time = 0;  // game time at the frame's end
    int spent = 0;    // throws taken off the budget
    int iconsGone = 0;
    int throwSounds = 0;
    std::vector<float> launched;  // floor angles of the shields that left the hand
};

// The shipped game on the level a fresh save resumes at (the first), played frame by frame with
// presses aimed at floor angles, and a record of what each frame spent and launched.
class ShippedLevel {
public:
    ShippedLevel() : world_(rebound_test::shippedWorld(data_.path())) {
        world_->screen().resize(540, 960);
        loaded_ = world_->scenes().loadSceneNow(0);
        for (int i = 0; i < 30; ++i) world_->frame(kFrame);
        auto heroes = world_->findComponents<PlayerController>();
        hero_ = heroes.empty() ? nullptr : heroes[0];
        GameManager::levelCompletedEvent.add([this] { completedAt_ = now(); }, token_);
        budget_ = ScoreHandler::curNumberOfThrows;
        icons_ = iconCount();
    }

    bool ready() const { return loaded_ && hero_ && UIMain::current; }
    double now() const { return world_->time().time; }
    const std::vector<FrameRecord>& frames() const { return frames_; }
    double completedAt() const { return completedAt_; }
    double zoomedAt() const { return zoomedAt_; }
    double killedAt() const { return killedAt_; }

    // A press, `dragFrames` frames of drag and the release, each aimed at `angle` afresh.
    void tap(float angle, int dragFrames = 1) {
        pointer(&Input::pressMouse, angle);
        for (int i = 0; i < dragFrames; ++i) pointer(nullptr, angle);
        pointer(&Input::releaseMouse, angle);
    }
    // Frames with no input, then a tap whose release comes at game time `release`.
    void tapReleasedAt(double release, float angle) {
        while (now() + 3 * kFrame * world_->time().timeScale < release - 1e-9) frame();
        tap(angle);
    }
    // Frames with no input until game time `until`.
    void runUntil(double until) {
        while (now() < until - 1e-9) frame();
    }
    void runFor(double seconds) { runUntil(now() + seconds); }

    int totalSpent() const { return sum(&FrameRecord::spent); }
    int totalIconsGone() const { return sum(&FrameRecord::iconsGone); }
    int totalThrowSounds() const { return sum(&FrameRecord::throwSounds); }
    std::vector<float> launched() const {
        std::vector<float> all;
        for (const auto& f : frames_) all.insert(all.end(), f.launched.begin(), f.launched.end());
        return all;
    }

private:
    using PointerAction = void (Input::*)(int, Vec2);

    void pointer(PointerAction action, float angle) {
        world_->input().beginFrame();
        if (const auto pixel = sim::aimPixel(*world_, *hero_, angle)) {
            if (action)
                (world_->input().*action)(0, *pixel);
            else
                world_->input().moveMouse(*pixel);
        }
        frame();
    }

    void frame() {
        world_->frame(kFrame);
        FrameRecord record;
        record.time = now();
        record.spent = budget_ - ScoreHandler::curNumberOfThrows;
        budget_ = ScoreHandler::curNumberOfThrows;
        record.iconsGone = icons_ - iconCount();
        icons_ = iconCount();
        noteLaunches(record);
        noteThrowSounds(record);
        if (Zoom::isSlowMoActivated && zoomedAt_ < 0) zoomedAt_ = now();
        if (GameManager::current && GameManager::current->EnemyCount() <= 0 && killedAt_ < 0)
            killedAt_ = now();
        frames_.push_back(std::move(record));
    }

    // A shield is seen in the frame it leaves the hand, before any physics step has turned it.
    void noteLaunches(FrameRecord& record) {
        for (Shield* shield : world_->findComponents<Shield>()) {
            if (shield->_curLifeTime <= 0 || !shield->_rigidBody || seen(shield, shields_)) continue;
            shields_.emplace_back(shield);
            record.launched.push_back(sim::floorAngle(shield->_rigidBody->velocity()));
        }
    }

    void noteThrowSounds(FrameRecord& record) {
        for (AudioSource* source : world_->findComponents<AudioSource>()) {
            if (seen(source, sources_)) continue;
            sources_.emplace_back(source);
            for (const auto& clip : hero_->_throwClips)
                if (clip && source->clip() == clip) ++record.throwSounds;
        }
    }

    template <class T>
    static bool seen(T* item, const std::vector<Ref<T>>& list) {
        for (const auto& r : list)
            if (r.get() == item) return true;
        return false;
    }

    int iconCount() const {
        return UIMain::current ? static_cast<int>(UIMain::current->_throwsImages.size()) : 0;
    }

    int sum(int FrameRecord::*member) const {
        int total = 0;
        for (const auto& f : frames_) total += f.*member;
        return total;
    }

    rebound_test::ScratchDir data_{"rebound-throw-timing"};
    std::unique_ptr<World> world_;
    bool loaded_ = false;
    PlayerController* hero_ = nullptr;
    std::shared_ptr<int> token_ = std::make_shared<int>();
    std::vector<FrameRecord> frames_;
    std::vector<Ref<Shield>> shields_;
    std::vector<Ref<AudioSource>> sources_;
    int budget_ = 0, icons_ = 0;
    double completedAt_ = -1, zoomedAt_ = -1, killedAt_ = -1;
};

std::string secondsName(const char* prefix, double seconds) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%s%03d", prefix, seconds < 0 ? "Minus" : "",
                  static_cast<int>(std::lround(std::fabs(seconds) * 1000)));
    return name;
}

// A second press at every 0.05 s from 0 to 1 s after a first tap's release, released at once or
// after a drag held across the first throw's moments: each press is one shield on its own aim,
// however soon after the first it comes.
using SecondPress = std::tuple<double, int>;  // seconds after the first release, frames of drag

class SecondTap : public testing::TestWithParam<SecondPress> {
protected:
    void TearDown() override { resetGameState(); }
};

TEST_P(SecondTap, ThrowsItsOwnShieldOnItsOwnAim) {
    const auto [after, dragFrames] = GetParam();
    ShippedLevel level;
    ASSERT_TRUE(level.ready());
    level.tap(kFirstAim);
    level.runUntil(level.now() + after);
    level.tap(kSecondAim, dragFrames);
    level.runFor(2);

    const auto launched = level.launched();
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_NEAR(launched[0], kFirstAim, 0.01);
    EXPECT_NEAR(launched[1], kSecondAim, 0.01);
    EXPECT_EQ(level.totalSpent(), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, SecondTap,
                         testing::Combine(testing::Range(0.0, 1.0 + 1e-9, 0.05),
                                          testing::Values(1, 24)),
                         [](const testing::TestParamInfo<SecondPress>& info) {
                             return secondsName("After", std::get<0>(info.param)) + "Drag" +
                                    std::to_string(std::get<1>(info.param)) + "Frames";
                         });

class ThrowTiming : public testing::Test {
protected:
    void TearDown() override { resetGameState(); }
};

// Taps faster than the hero throws wait their turn, each with its own aim, up to the budget; a
// tap beyond it aims nothing.
TEST_F(ThrowTiming, ABurstOfTapsThrowsEachInTurnUpToTheBudget) {
    ShippedLevel level;
    ASSERT_TRUE(level.ready());
    ASSERT_EQ(ScoreHandler::curNumberOfThrows, 4);
    const float aims[] = {0, 90, 180, -90, 45};
    for (const float aim : aims) {
        level.tap(aim);
        level.runFor(0.05);
    }
    level.runFor(3);

    const auto launched = level.launched();
    ASSERT_EQ(launched.size(), 4u);
    for (std::size_t i = 0; i < launched.size(); ++i) EXPECT_NEAR(launched[i], aims[i], 0.01) << i;
    EXPECT_EQ(ScoreHandler::curNumberOfThrows, 0);
}

// A second tap around the first throw's kill of the only enemy, released some seconds from one
// moment of the win: the zoom's start, the kill, or the completed level.
enum class Moment { Zoom, Kill, Completed };

struct TapNearTheWin {
    Moment from;
    double offset;  // game seconds from that moment to the second tap's release
};

std::string rowName(const TapNearTheWin& row) {
    static const char* const names[] = {"Zoom", "Kill", "Completed"};
    return secondsName(names[static_cast<int>(row.from)], row.offset);
}

void PrintTo(const TapNearTheWin& row, std::ostream* os) {
    *os << rowName(row);
}

class ThrowNearTheWin : public testing::TestWithParam<TapNearTheWin> {
protected:
    void TearDown() override { resetGameState(); }

    // When the zoom starts, the enemy falls and the level is completed after the killing throw
    // alone, counted from its release.
    struct Timeline {
        double zoom = -1, kill = -1, completed = -1;
    };
    static Timeline timeline() {
        ShippedLevel level;
        if (!level.ready()) return {};
        level.tap(kKillingAim);
        const double released = level.now();
        level.runFor(4);
        const auto since = [&](double t) { return t < 0 ? -1 : t - released; };
        Timeline result{since(level.zoomedAt()), since(level.killedAt()),
                        since(level.completedAt())};
        resetGameState();
        return result;
    }
};

TEST_P(ThrowNearTheWin, SpendsOnlyAShieldThatLeavesTheHandAndNothingOnceTheEnemyIsDown) {
    static const Timeline moments = timeline();
    ASSERT_GT(moments.zoom, 0);
    ASSERT_GT(moments.kill, 0);
    ASSERT_GT(moments.completed, 0);
    const double at[] = {moments.zoom, moments.kill, moments.completed};

    ShippedLevel level;
    ASSERT_TRUE(level.ready());
    level.tap(kKillingAim);
    const double released = level.now();
    level.tapReleasedAt(released + at[static_cast<int>(GetParam().from)] + GetParam().offset,
                        kSecondAim);
    level.runFor(3);

    ASSERT_GT(level.completedAt(), 0) << "the level is won";
    EXPECT_EQ(level.totalSpent(), static_cast<int>(level.launched().size()))
        << "a throw is spent for each shield that leaves the hand";
    EXPECT_EQ(level.totalIconsGone(), level.totalSpent());
    EXPECT_EQ(level.totalThrowSounds(), level.totalSpent());
    for (const FrameRecord& frame : level.frames()) {
        if (frame.time < level.killedAt()) continue;
        EXPECT_EQ(frame.spent, 0) << "spent at " << frame.time;
        EXPECT_TRUE(frame.launched.empty()) << "launched at " << frame.time;
        EXPECT_EQ(frame.throwSounds, 0) << "throw sound at " << frame.time;
        EXPECT_EQ(frame.iconsGone, 0) << "icon gone at " << frame.time;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ThrowNearTheWin,
                         testing::Values(TapNearTheWin{Moment::Kill, -0.6},
                                         TapNearTheWin{Moment::Zoom, -0.4},
                                         TapNearTheWin{Moment::Zoom, -0.35},
                                         TapNearTheWin{Moment::Zoom, -0.3},
                                         TapNearTheWin{Moment::Zoom, -0.2},
                                         TapNearTheWin{Moment::Zoom, -0.15},
                                         TapNearTheWin{Moment::Zoom, -0.1},
                                         TapNearTheWin{Moment::Zoom, 0},
                                         TapNearTheWin{Moment::Kill, -0.04},
                                         TapNearTheWin{Moment::Kill, 0.05},
                                         TapNearTheWin{Moment::Completed, -0.05},
                                         TapNearTheWin{Moment::Completed, 0.02}),
                         rebound_test::CaseNamed());

}  // namespace
