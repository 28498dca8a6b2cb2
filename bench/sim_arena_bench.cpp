/*
 * Measures how much faster than real time the game's shield plays in a walled arena. Each pass
 * builds a fresh world with the clock stopped, then times frames of 1/60 s until 60 s of game time
 * have gone by.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/play/Shield.h"
#include "platform/physics/physics.h"
#include "platform/render/debug_draw.h"
#include "platform/scene/world.h"

namespace {

using namespace platform;

constexpr int kObstacle = 6;

void wall(World& world, Vec3 at, Vec3 size) {
    Object& o = world.createObject("Wall");
    o.setLayer(kObstacle);
    o.setPosition(at);
    o.addComponent<BoxCollider>().setSize(size);
}

// A thrown shield ricocheting for 60 s of game time in an arena of 40 walls: 4 around it and
// 36 pillars inside.
void arena60s(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        world->addModule(std::make_unique<PhysicsWorld>(*world));
        world->addModule(std::make_unique<DebugDraw>(*world));  // the shield's development lines
        // The inner faces lie at 10 on each side, and the 22 long walls overlap at the corners.
        wall(*world, {-10.5f, 0, 0}, {1, 2, 22});
        wall(*world, {10.5f, 0, 0}, {1, 2, 22});
        wall(*world, {0, 0, -10.5f}, {22, 2, 1});
        wall(*world, {0, 0, 10.5f}, {22, 2, 1});
        // Pillar centres run from -7.5 to 7.5, which leaves gaps of 3 - 0.8 = 2.2 for a shield 0.6
        // wide.
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j)
                wall(*world, {-7.5f + 3 * i, 0, -7.5f + 3 * j}, {0.8f, 2, 0.8f});
        Object& o = world->createObject("Shield");
        o.setLayer(3);
        // In the lane between the wall's face at -10 and the first pillars' at -7.9, so it starts
        // clear of both.
        o.setPosition({-8.8f, 0.75f, -9});
        auto& body = o.addComponent<Rigidbody>();
        body.setUseGravity(false);
        body.setConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
        body.setCollisionDetection(CollisionDetection::Continuous);
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.setRadius(0.3f);
        capsule.setHeight(0.2f);
        auto& shield = o.addComponent<Shield>();
        shield._rigidBody = &body;
        shield._collider = &capsule;
        shield.capsuleCollider = &capsule;
        shield._obstaclesLayers.value = 1 << kObstacle;
        // Far beyond the 60 s played.
        shield._curLifeTime = 1e6f;
        body.setVelocity(normalize(Vec3{0.6f, 0, 0.8f}) * 20);
        state.ResumeTiming();
        while (world->time().now() < 60) world->frame(1.0f / 60);
        gameSeconds += world->time().now();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    // The rate divides game seconds by measured time: 60 s played in 0.5 s reads 120.
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(arena60s)->Name("sim/arena_60s")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
