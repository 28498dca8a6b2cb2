#pragma once

// A multicast event. Listeners run in the order they were added. A listener may name the component
// that owns it; once that owner is gone the listener is skipped and dropped, so events that live
// for the whole run do not collect dead listeners from every level.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // An empty owner means the listener is always live. Ids start at 1 and are never reused.
    ListenerId add(Handler fn, std::weak_ptr<const void> owner = {}) {
        dropDead();
        const bool owned = owner.owner_before(std::weak_ptr<const void>{}) ||
                           std::weak_ptr<const void>{}.owner_before(owner);
        listeners_.push_back({nextId_, std::move(fn), std::move(owner), owned, false});
        return nextId_++;
    }

    // False when no live listener has this id.
    bool remove(ListenerId id) {
        for (Listener& l : listeners_) {
            if (l.id == id && !l.removed) {
                l.removed = true;
                dropDead();
                return true;
            }
        }
        return false;
    }

    // Listeners added while raising wait for the next raise; one removed while raising is not
    // called after its removal.
    void raise(Args... args) {
        const std::size_t count = listeners_.size();
        ++raising_;
        for (std::size_t i = 0; i < count; ++i) {
            // A reference stays valid across push_back on a deque, and nothing is erased while
            // raising, so the handler being run is never moved or destroyed under itself.
            Listener& l = listeners_[i];
            if (l.removed) continue;
            if (l.expired()) {
                l.removed = true;
                continue;
            }
            l.fn(args...);
        }
        --raising_;
        dropDead();
    }

    std::size_t size() const {
        std::size_t live = 0;
        for (const Listener& l : listeners_) live += (!l.removed && !l.expired()) ? 1 : 0;
        return live;
    }

    void clear() {
        for (Listener& l : listeners_) l.removed = true;
        dropDead();
    }

private:
    struct Listener {
        ListenerId id;
        Handler fn;
        std::weak_ptr<const void> owner;
        bool owned;
        bool removed;

        bool expired() const { return owned && owner.expired(); }
    };

    // Erasing would move handlers that may be running, so it waits until no raise is under way.
    void dropDead() {
        if (raising_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return l.removed || l.expired(); });
    }

    std::deque<Listener> listeners_;
    ListenerId nextId_ = 1;
    int raising_ = 0;
};

}  // namespace platform
