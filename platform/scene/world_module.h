#pragma once

namespace platform {

// A subsystem that the frame loop drives at its fixed points: physics simulates and reports
// contacts inside each fixed step; animation, cameras and drawing run after the frame's updates.
class WorldModule {
public:
    virtual ~WorldModule() = default;
    virtual void simulate(float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void reportContacts() {}
    virtual void animate() {}
    virtual void present() {}
};

}  // namespace platform
