#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input_script.h"
#include "platform/scene/world.h"
#include "tools/replay/replay_file.h"
#include "tools/sim/throw_driver.h"

class DamageableObject;
class Shield;

namespace sim {

// Feeds a plan's inputs to a world, frame by frame: each pointer action when its game time has
// come, each throw through the throw driver once it is due: at its time, or, untimed, once no
// shield flies and nothing the throws before set going still strikes (so a win on its way is
// never spent into). Times count from `origin`, the game time at which the plan's level started.
class PlanInputs {
public:
    PlanInputs(platform::World& world, const replay::Replay& plan, platform::InputScript& script,
               std::function<double()> clock, double origin = 0);

    // Call before every frame, first: looks at the shields the last frame left.
    void look();
    // Then: feeds what is due this frame.
    void feed();

    const std::vector<Shield*>& shields() const { return shields_; }
    bool shieldInFlight() const;
    // Whether a bomb's fuse burns (or a blast has set one off), or a crate, a bomb or a piece of
    // debris still moves fast enough to kill or to set off what it meets: the throws made may
    // still decide the level.
    bool strikersAtWork() const;
    // Pointer actions or throws still to come (a throw needs throws left in the level).
    bool pending() const;
    // The throws not made yet.
    std::size_t nextThrow() const { return next_; }
    const ThrowDriver& throws() const { return throws_; }

private:
    platform::World& world_;
    const replay::Replay& plan_;
    platform::InputScript& script_;
    std::function<double()> clock_;
    double origin_;
    ThrowDriver throws_;
    std::vector<Shield*> shields_;  // as the last frame left them
    // Every shield and striker of the world, looked for again only once components have joined.
    std::vector<platform::Ref<Shield>> known_;
    std::vector<platform::Ref<DamageableObject>> strikers_;
    std::uint64_t knownAt_ = ~std::uint64_t{0};
    std::size_t next_ = 0, nextPointer_ = 0;
};

// Opens `level` as the level-select buttons open it (openLevel) and gives it the plan's budget,
// when the plan names one. False, with `error` set, when it cannot be opened.
[[nodiscard]] bool openPlanLevel(platform::World& world, const std::string& level,
                                 const replay::Replay& plan, std::string& error);

}  // namespace sim
