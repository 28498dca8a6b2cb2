/*
 * Lets a coroutine pause on a RoutineWait: co_await stores the wait in the promise and suspends,
 * and the holder of the handle can read it there to decide when to resume. Routine is the
 * move-only owner of the coroutine frame until release() hands it on.
 */
#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/coroutine.h"

namespace platform {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, EndOfFrame, FixedStep, Seconds };
    Kind kind = Kind::NextFrame;
    float seconds = 0;  // for Kind::Seconds, in scaled game time
};

inline RoutineWait nextFrame() {
    return {RoutineWait::Kind::NextFrame, 0};
}
inline RoutineWait endOfFrame() {
    return {RoutineWait::Kind::EndOfFrame, 0};
}
inline RoutineWait nextFixedStep() {
    return {RoutineWait::Kind::FixedStep, 0};
}
inline RoutineWait seconds(float s) {
    return {RoutineWait::Kind::Seconds, s};
}

// The return type of a resumable routine: a coroutine that co_awaits RoutineWait values.
//     Routine Blink() { while (true) { toggle(); co_await seconds(0.5f); } }
class Routine {
public:
    struct promise_type {
        // Overwritten by each co_await: after co_await seconds(0.5f) it holds {Seconds, 0.5}.
        // Before the first one it reads NextFrame.
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the frame, so done() can still be asked; the frame then has
        // to be destroyed through its handle.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        std::suspend_always await_transform(RoutineWait w) {
            wait = w;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // The caller now has to destroy the frame; this Routine is left empty and its destructor does
    // nothing.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

using RoutineHandle = std::uint64_t;

}  // namespace platform
