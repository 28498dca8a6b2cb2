/*
 * Turns a plan into scripted input, one frame at a time. look() refreshes the lists of shields and
 * strikers, and shieldInFlight() and strikersAtWork() answer from them, so their answers are only
 * as fresh as the last look(). feed() then adds the pointer actions that are due and asks those
 * two whether an untimed throw may start. Two cursors, nextPointer_ and next_, walk the plan.
 */
#include "tools/sim/plan_inputs.h"

#include "game/objects/DamageableObject.h"
#include "game/play/ScoreHandler.h"
#include "game/play/Shield.h"
#include "game/progress/OpenLevel.h"
#include "platform/input/screen.h"
#include "platform/physics/rigidbody.h"

namespace sim {

PlanInputs::PlanInputs(platform::World& world, const replay::Replay& plan,
                       platform::InputScript& script, std::function<double()> clock, double origin)
    : world_(world),
      plan_(plan),
      script_(script),
      clock_(clock),
      origin_(origin),
      throws_(world, script, clock) {}

void PlanInputs::look() {
    // The join count serves as the cache key: searching the whole world happens only when it
    // changes. knownAt_ starts at the largest 64-bit value, so the first call fills both lists.
    if (knownAt_ != world_.componentsJoined()) {
        knownAt_ = world_.componentsJoined();
        known_.clear();
        for (Shield* shield : world_.joinedComponents<Shield>()) known_.emplace_back(shield);
        strikers_.clear();
        for (DamageableObject* striker : world_.joinedComponents<DamageableObject>())
            strikers_.emplace_back(striker);
    }
    // Shields belong to the level: the objects that outlive loads (the HUD) hold none.
    shields_.clear();
    // This filter runs on every call, because a shield can be switched off or destroyed without
    // any component joining.
    for (const auto& known : known_) {
        Shield* shield = known.get();
        if (!shield || shield->destroyed()) continue;
        const platform::Object& object = shield->object();
        if (!object.destroyed() && object.activeInHierarchy() &&
            object.scene() == &world_.activeScene())
            shields_.push_back(shield);
    }
}

bool PlanInputs::shieldInFlight() const {
    for (const Shield* shield : shields_)
        if (shield->_curLifeTime > 0) return true;
    return false;
}

bool PlanInputs::strikersAtWork() const {
    // The arenas' floors are at height 0: a piece blasted through one falls for ever and strikes
    // nothing more.
    constexpr float kBelowTheFloor = -1;
    for (const auto& ref : strikers_) {
        const DamageableObject* striker = ref.get();
        if (!striker || striker->destroyed() || !striker->object().activeInHierarchy() ||
            striker->object().position().y < kBelowTheFloor)
            continue;
        if (striker->isInvoking("Activate")) return true;
        const auto* body = striker->object().getComponent<platform::Rigidbody>();
        // The length is squared, so the limit is a speed of 1: a velocity of (0.6, 0.6, 0) gives
        // 0.72 and counts as still, (1, 1, 0) gives 2 and counts as moving.
        if (body && !body->isKinematic() && platform::sqrLength(body->velocity()) > 1) return true;
    }
    return false;
}

bool PlanInputs::pending() const {
    return throws_.awaitingThrow() || throws_.pressing() || nextPointer_ < plan_.pointer.size() ||
           (next_ < plan_.throws.size() && ScoreHandler::curNumberOfThrows > 0);
}

void PlanInputs::feed() {
    const double now = world_.time().now() - origin_;
    const platform::Screen& screen = world_.screen();
    // On a screen twice as wide as the reference, x 100 becomes 200. At equal size and height 600,
    // y 50 becomes 550.
    const platform::Vec2 scale{screen.width / replay::kReferenceScreen.x,
                               screen.height / replay::kReferenceScreen.y};
    // Stops at the first action still in the future, so an earlier time listed after it waits too.
    for (; nextPointer_ < plan_.pointer.size(); ++nextPointer_) {
        const replay::PointerInput& input = plan_.pointer[nextPointer_];
        if (input.time > now) break;
        // Replays count y down from the top, input up from the bottom.
        script_.add({clock_(), input.kind,
                     {input.point.x * scale.x, screen.height - input.point.y * scale.y}});
    }
    // This has to come before the bounds check below: when the last throw is withdrawn, next_
    // already equals the size, and only stepping back makes it available again.
    throws_.beforeFrame();
    // A throw whose level ended before it left the hand is made again in the next level.
    if (throws_.takeWithdrawn()) --next_;
    if (next_ >= plan_.throws.size()) return;
    const replay::PlannedThrow& planned = plan_.throws[next_];
    // A timed throw goes by the clock alone, even with a shield in flight. If tryThrow() refuses,
    // next_ stays and the same throw is tried again next frame.
    const bool due = planned.at ? now >= *planned.at : !shieldInFlight() && !strikersAtWork();
    if (due && throws_.tryThrow(planned.angle)) ++next_;
}

bool openPlanLevel(platform::World& world, const std::string& level, const replay::Replay& plan,
                   std::string& error) {
    if (!openLevel(world, level, &error)) return false;
    // Without a budget in the plan, the count that opening the level left stands.
    if (plan.budget) ScoreHandler::curNumberOfThrows = *plan.budget;
    return true;
}

}  // namespace sim
