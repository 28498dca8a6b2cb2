/*
 * Runs deferred work for components: routines, resumed at set points of the frame, and named
 * calls, run once their game time has come. Both hold their owner weakly and check it before
 * running; the raw owner address serves only for comparison. Stopping and cancelling set flags,
 * and removal waits until no loop is using the entry, so running code may stop itself or start
 * more work.
 */
#include "platform/scene/scheduler.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/component.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    log::error("a routine ended with an exception");
}

Scheduler::~Scheduler() {
    for (auto& entry : routines_)
        if (entry->handle) entry->handle.destroy();
}

// Steps the routine once before returning, so it may already have ended when the caller gets the
// handle.
RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner.weak_from_this();
    entry->ownerKey = &owner;
    entry->handle = routine.release();
    // Entries live behind unique_ptr, so this reference holds even if the routine starts others
    // and the vector grows.
    Entry& ref = *entry;
    routines_.push_back(std::move(entry));
    ++depth_;
    step(ref);
    --depth_;
    // Copied before collect(), which may free the entry.
    const RoutineHandle id = ref.id;
    collect();
    return id;
}

void Scheduler::step(Entry& entry) {
    // The lock also keeps the owner alive while its routine runs.
    auto owner = entry.owner.lock();
    if (!owner || owner->destroyed() || !entry.handle) {
        entry.stopped = true;
        return;
    }
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    if (entry.handle.done()) {
        entry.stopped = true;
        return;
    }
    entry.wait = entry.handle.promise().wait;
    entry.suspendedFrame = time_.frameCount;
    entry.suspendedPass = pass_;
    if (entry.wait.kind == RoutineWait::Kind::Seconds)
        entry.dueTime = time_.time + entry.wait.seconds;
}

void Scheduler::resume(RoutineWait::Kind kind) {
    const std::uint64_t pass = ++pass_;
    ++depth_;
    // Index loop: routines started while resuming are appended and must not run in this pass.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *routines_[i];
        if (entry.stopped || entry.wait.kind != kind || entry.suspendedPass >= pass) continue;
        switch (kind) {
            case RoutineWait::Kind::NextFrame:
                // A routine that suspended in frame 12 waits for frame 13, even if this point of
                // frame 12 is still to come.
                if (entry.suspendedFrame >= time_.frameCount) continue;
                break;
            case RoutineWait::Kind::Seconds:
                // The frame check makes a wait of 0 seconds last until the next frame too.
                if (entry.suspendedFrame >= time_.frameCount || time_.time < entry.dueTime)
                    continue;
                break;
            default:
                break;
        }
        step(entry);
    }
    --depth_;
    collect();
}

void Scheduler::resumeNextFrame() {
    resume(RoutineWait::Kind::NextFrame);
    resume(RoutineWait::Kind::Seconds);
}

void Scheduler::resumeFixedStep() {
    resume(RoutineWait::Kind::FixedStep);
}

void Scheduler::resumeEndOfFrame() {
    resume(RoutineWait::Kind::EndOfFrame);
}

void Scheduler::stop(RoutineHandle handle) {
    for (auto& entry : routines_)
        if (entry->id == handle) entry->stopped = true;
    collect();
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& entry : routines_)
        if (entry->ownerKey == &owner) entry->stopped = true;
    collect();
}

// Owners that are gone or detached have no object to ask about, so their routines stop as well.
void Scheduler::stopAllUnder(const Object& object) {
    for (auto& entry : routines_) {
        if (entry->stopped) continue;
        auto owner = entry->owner.lock();
        if (!owner || !owner->attached() || owner->object().isDescendantOf(object))
            entry->stopped = true;
    }
    collect();
}

// While `depth_` is above 0, resume() is indexing the vector or start() holds a reference into it,
// so erasing has to wait for the outermost call.
void Scheduler::collect() {
    if (depth_ > 0) return;
    std::erase_if(routines_, [](const std::unique_ptr<Entry>& entry) {
        if (!entry->stopped || entry->running) return false;
        entry->handle.destroy();
        return true;
    });
}

std::size_t Scheduler::routineCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const auto& e) { return !e->stopped; }));
}

// Names need not be unique: invoking twice under one name queues two calls, and cancelInvoke
// cancels both.
void Scheduler::invoke(Component& owner, std::string name, float delay,
                       std::function<void()> call) {
    invokes_.push_back(
        std::make_shared<Invoke>(Invoke{owner.weak_from_this(), &owner, std::move(name),
                                        time_.time + delay, nextInvokeOrder_++, std::move(call)}));
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view name) {
    for (auto& invoke : invokes_)
        if (invoke->ownerKey == &owner && invoke->name == name) invoke->cancelled = true;
}

void Scheduler::cancelAllInvokes(const Component& owner) {
    for (auto& invoke : invokes_)
        if (invoke->ownerKey == &owner) invoke->cancelled = true;
}

bool Scheduler::isInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& invoke) {
        return !invoke->cancelled && invoke->ownerKey == &owner && invoke->name == name;
    });
}

// `due` shares ownership of the calls, so they survive while a running call adds to `invokes_`.
// Equal due times run in the order they were scheduled.
void Scheduler::runDueInvokes() {
    const double now = time_.time;
    std::vector<std::shared_ptr<Invoke>> due;
    for (const auto& invoke : invokes_)
        if (!invoke->cancelled && invoke->dueTime <= now) due.push_back(invoke);
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->dueTime != b->dueTime ? a->dueTime < b->dueTime : a->order < b->order;
    });
    // Calls may schedule or cancel others; a call cancelled earlier in this pass does not run,
    // and one scheduled during the pass waits for the next.
    for (const auto& invoke : due) {
        if (invoke->cancelled) continue;
        // Marked before the call, so isInvoking no longer counts it and the call can queue itself
        // again under the same name.
        invoke->cancelled = true;
        auto owner = invoke->owner.lock();
        if (owner && !owner->destroyed()) invoke->call();
    }
    std::erase_if(invokes_,
                  [](const auto& invoke) { return invoke->cancelled || invoke->owner.expired(); });
}

}  // namespace platform
