#pragma once

#include "platform/scene/ref.h"
#include "platform/scene/world.h"

// The opening of awake() for a component the game keeps one of: the first to wake becomes
// `current`; a later one (a scene loaded again brings its own copy) destroys its object and gets
// false, so its awake goes no further. `immediate` destroys it at once rather than at the end of
// the frame.
template <class T>
bool claimSingleton(platform::Ref<T>& current, T& self, bool immediate = false) {
    if (current && current.get() != &self) {
        if (immediate)
            self.world().destroyImmediate(self.object());
        else
            self.world().destroy(self.object());
        return false;
    }
    current = &self;
    return true;
}
