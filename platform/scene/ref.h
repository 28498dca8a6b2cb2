#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace platform {

// A weak reference to a scene object or a component. It reads as none once its target has been
// destroyed, so game code may keep it across frames (raw pointers must not be kept).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            ptr_ = std::static_pointer_cast<T>(target->shared_from_this());
            raw_ = target;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.weak()), raw_(other.get()) {}

    T* get() const {
        // The owner keeps the target alive until it is destroyed, so the raw pointer stays valid
        // for the rest of the caller's expression. Asking whether it has gone reads the count
        // without taking a share of the target, which costs two atomic operations.
        return ptr_.expired() ? nullptr : raw_;
    }
    // Reaching through a reference whose target has gone is a bug in the caller: debug builds
    // stop there and name the type, release builds read it as null as get() does.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool alive() const { return !ptr_.expired(); }
    void reset() {
        ptr_.reset();
        raw_ = nullptr;
    }

    const std::weak_ptr<T>& weak() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) {
        return !a.ptr_.owner_before(b.ptr_) && !b.ptr_.owner_before(a.ptr_);
    }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* checked() const {
#ifndef NDEBUG
        if (ptr_.expired()) {
            // The function's own name carries "T = ..." with the target's type.
            std::fprintf(stderr, "Ref: dereference of a dead or empty reference in %s\n",
                         __PRETTY_FUNCTION__);
            std::abort();
        }
#endif
        return get();
    }

    std::weak_ptr<T> ptr_;
    T* raw_ = nullptr;  // the target while ptr_ has not expired
};

}  // namespace platform
