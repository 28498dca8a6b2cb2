#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/routine.h"
#include "platform/scene/time.h"

namespace platform {

class Component;
class Object;

// Keeps the routines and the named delayed calls of one world and resumes them at the points
// of the frame that the frame loop names.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& owner);
    // Routines of components on this object or below it stop (deactivation, destruction).
    void stopAllUnder(const Object& object);

    // Resume the routines waiting for this point of the frame.
    void resumeNextFrame();
    void resumeFixedStep();
    void resumeEndOfFrame();

    void invoke(Component& owner, std::string name, float delay, std::function<void()> call);
    void cancelInvoke(const Component& owner, std::string_view name);
    void cancelAllInvokes(const Component& owner);
    bool isInvoking(const Component& owner, std::string_view name) const;
    // Runs the delayed calls that are due at `now`, oldest due first.
    void runDueInvokes();

    std::size_t routineCount() const;

private:
    struct Entry {
        RoutineHandle id;
        std::weak_ptr<Component> owner;
        const Component* ownerKey;
        Routine::Handle handle;
        RoutineWait wait;
        double dueTime = 0;
        int suspendedFrame = 0;
        std::uint64_t suspendedPass = 0;
        bool stopped = false;
        bool running = false;
    };
    struct Invoke {
        std::weak_ptr<Component> owner;
        const Component* ownerKey;
        std::string name;
        double dueTime;
        std::uint64_t order;
        std::function<void()> call;
        bool cancelled = false;
    };

    void step(Entry& entry);
    void resume(RoutineWait::Kind kind);
    void collect();

    const Time& time_;
    std::uint64_t pass_ = 0;
    std::vector<std::unique_ptr<Entry>> routines_;
    std::vector<std::shared_ptr<Invoke>> invokes_;
    RoutineHandle nextId_ = 1;
    std::uint64_t nextInvokeOrder_ = 0;
    int depth_ = 0;  // > 0 while routines or invokes run, so removal is deferred
};

}  // namespace platform
