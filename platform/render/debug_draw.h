#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/scene/world_module.h"

namespace platform {

class World;

// A ray drawn for the development view.
struct DebugRay {
    Vec3 origin;
    Vec3 direction;  // its length is the drawn length
    Color color;
    double endTime = 0;  // game time at which it goes
    int frame = 0;       // the frame it was drawn in, in which it always shows
};

struct LineSegment {
    Vec3 from, to;
};

// The development view's debug rays. Rays are kept whether or not the view is on (drawing them
// only when it is on is the renderer's job), so headless runs and tests can read them. A ray
// shows in the frame it was drawn in and until its duration has passed in game time.
class DebugDraw final : public WorldModule {
public:
    explicit DebugDraw(World& world) : world_(world) {}

    void ray(Vec3 origin, Vec3 direction, Color color = Color::white(), float durationSeconds = 0);
    // The rays still showing now.
    const std::vector<DebugRay>& rays();
    void clear() { rays_.clear(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    void present() override { expire(); }

private:
    void expire();

    World& world_;
    std::vector<DebugRay> rays_;
    bool enabled_ = false;
};

// The world's development view, added with the world's other modules.
DebugDraw& debugDraw(World& world);

// The outlines of every collider that the world's physics holds, as line segments: box edges,
// three rings per sphere, rings and side lines per capsule, triangle edges per mesh.
std::vector<LineSegment> colliderOutlines(World& world);

}  // namespace platform
