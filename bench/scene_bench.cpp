/*
 * Times the scene layer with small components and no physics module added. One case builds and
 * destroys 10,000 objects with three components each; the other runs a frame over 1,000 standing
 * objects with two updating components each.
 */
#include <benchmark/benchmark.h>

#include "platform/scene/world.h"

namespace {

using namespace platform;

// A component with per-frame and per-step work, like most of the game's.
class Ticker : public Component {
public:
    int ticks = 0;

protected:
    void update() override { ++ticks; }
    void fixedUpdate() override { ++ticks; }
};

class Spinner : public Component {
protected:
    void update() override { object().rotate(Vec3::up(), 1.0f); }
};

// Overrides nothing, so it adds only the cost of attaching and removing a component.
class Marker : public Component {};

void createAndDestroy10000Objects(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        std::vector<Object*> objects;
        objects.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            Object& o = world.createObject("Object");
            o.addComponent<Ticker>();
            o.addComponent<Spinner>();
            o.addComponent<Marker>();
            objects.push_back(&o);
        }
        for (Object* o : objects) world.destroy(*o);
        // Part of the timed work: without it the destroyed objects would pile up from pass to
        // pass.
        world.frame(0.0f);  // destruction happens at the end of the frame
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(createAndDestroy10000Objects)
    ->Name("scene/create_destroy_10000x3")
    ->Unit(benchmark::kMillisecond);

void frameWith2000Components(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        Object& o = world.createObject("Object");
        o.addComponent<Ticker>();
        o.addComponent<Spinner>();
    }
    // One frame goes untimed, so that work done only on a first frame stays out of the figure.
    world.frame(1.0f / 60);
    for (auto _ : state) world.frame(1.0f / 60);
}
BENCHMARK(frameWith2000Components)
    ->Name("scene/frame_2000_components")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
