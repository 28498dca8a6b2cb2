/*
 * Drives particle systems in two ways: directly with simulate, for exact control of time, and
 * through world frames, where waking, time scale and stop actions come into play. Lifetimes are
 * chosen much longer or shorter than the simulated time, so that a particle count tells either
 * what was emitted or what has died. The last tests take the game's effect templates from start to
 * removal, and check that bad field values are caught by validation rather than by the parser.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/app.h"
#include "platform/audio/audio.h"
#include "platform/render/particles.h"
#include "platform/render/render.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_parser.h"
#include "platform/scene/world.h"
#include "../test_world.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60;

class RenderParticles : public testing::Test {
protected:
    ParticleSystem& system(bool playOnAwake = false) {
        Object& o = world.createObject("Effect");
        o.setPosition({1, 2, 3});
        auto component = std::make_shared<ParticleSystem>();
        // Set before attaching, so the flag is already in place when the object receives the
        // component.
        component->playOnAwake = playOnAwake;
        // The reference is taken before the pointer is moved away; it stays good for as long as
        // the object keeps the component.
        ParticleSystem& ps = *component;
        o.attach(std::move(component));
        return ps;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }

    rebound_test::TestWorld world;
};

TEST_F(RenderParticles, BurstsFireOncePerCycleAndRatesSpreadOverTime) {
    ParticleSystem& ps = system();
    ps.duration = 1;
    // Ten seconds outlasts the 1.6 s simulated here, so the counts show emission alone.
    ps.startLifetime = {10, 10};
    ps.bursts = {{0, 30}, {0.5f, 5}};
    ps.play();
    ps.simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 30);
    // Time goes from 0.1 to 0.6 and passes the burst at 0.5, while the one at 0 must not fire
    // again.
    ps.simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 35);
    ps.simulate(1.0f);  // past the end: a one-shot system stops emitting
    EXPECT_EQ(ps.particleCount(), 35);
    EXPECT_FALSE(ps.isEmitting());
    // Emission is over, but the 35 particles still living keep the system alive.
    EXPECT_TRUE(ps.isAlive());

    ParticleSystem& rate = system();
    rate.duration = 2;
    rate.looping = true;
    rate.rateOverTime = 50;
    rate.startLifetime = {100, 100};
    rate.play();
    for (int i = 0; i < 60; ++i) rate.simulate(kFrame);
    // Sixty steps make one second at 50 a second; the tolerance of one allows for rounding in the
    // summed time.
    EXPECT_NEAR(rate.particleCount(), 50, 1);
    rate.simulate(3.0f);  // a long frame runs through the loop's cycles
    // Four seconds at 50 a second, counted across the loop's end at 2 s.
    EXPECT_NEAR(rate.particleCount(), 200, 1);
    EXPECT_TRUE(rate.isEmitting());
}

// A trail: particles laid evenly along the path the object moved, none while it stands.
TEST_F(RenderParticles, DistanceRatesLayParticlesAlongThePath) {
    ParticleSystem& trail = system();
    trail.looping = true;
    trail.rateOverDistance = 10;
    // Without speed of their own the particles stay where they were laid, so their positions can
    // be compared with the path.
    trail.startSpeed = {0, 0};
    trail.startLifetime = {100, 100};
    trail.play();
    trail.simulate(kFrame);
    EXPECT_EQ(trail.particleCount(), 0) << "standing still";
    trail.object().setPosition({1, 2, 4});  // one unit on
    trail.simulate(kFrame);
    ASSERT_EQ(trail.particleCount(), 10);
    // The step from z = 3 to z = 4 holds ten particles at 3.1, 3.2 and so on up to 4.0, not a heap
    // at the new position.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(trail.particles()[i].position.z, 3.1f + 0.1f * i, 1e-4f);
    // A plain stop ends emission but keeps the particles; the five units that follow would
    // otherwise add fifty.
    trail.stop();
    trail.object().setPosition({1, 2, 9});
    trail.simulate(kFrame);
    EXPECT_EQ(trail.particleCount(), 10) << "not once stopped";
}

TEST_F(RenderParticles, ParticlesMoveFallAndChangeOverTheirLife) {
    ParticleSystem& ps = system();
    ps.startLifetime = {2, 2};
    ps.startSpeed = {0, 0};
    ps.startSize = {1, 1};
    ps.endSize = 3;
    ps.startColors = {{1, 0.5f, 0, 1}};
    ps.endColor = {1, 1, 1, 0};
    ps.gravityModifier = 1;
    ps.emit(1);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_EQ(ps.particles()[0].position, (Vec3{1, 2, 3}));

    for (int i = 0; i < 60; ++i) ps.simulate(kFrame);
    // Fetched after the stepping; this reference must not be used once the particle has died
    // below.
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // Adding up 60 steps differs from the closed formula by about 9.81 / 120 = 0.08, within the
    // tolerance.
    EXPECT_NEAR(p.position.y, 2 - 0.5f * 9.81f, 0.1f);  // about half g t squared
    // One second of a two-second life is halfway from size 1 to size 3.
    EXPECT_NEAR(ps.sizeOf(p), 2, 1e-4f);
    const Color c = ps.colorOf(p);
    // Green keeps its starting 0.5 although endColor holds 1; a straight blend of the two would
    // give 0.75.
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    // Halfway through, 1 - 0.5 * 0.5 = 0.75, where a linear fade would already be at 0.5.
    EXPECT_NEAR(c.a, 0.75f, 1e-4f);  // the fade eases in

    ps.simulate(1.01f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderParticles, EmissionStopsAtTheCap) {
    ParticleSystem& ps = system();
    ps.maxParticles = 10;
    ps.emit(25);
    EXPECT_EQ(ps.particleCount(), 10);
    // Passing true also clears the living particles, unlike the plain stop of the trail test.
    ps.stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isAlive());
}

TEST_F(RenderParticles, ConesSprayAboutTheObjectsUpAxis) {
    ParticleSystem& ps = system();
    ps.shape = ParticleShape::Cone;
    ps.shapeAngle = 20;
    // At speed 1 the velocity's y is the cosine of its angle from the up axis, so one comparison
    // checks the cone.
    ps.startSpeed = {1, 1};
    ps.emit(200);
    for (const Particle& p : ps.particles())
        EXPECT_GE(p.velocity.y, std::cos(20 * kDeg2Rad) - 1e-4f);
}

TEST_F(RenderParticles, PlayOnAwakeRunsInGameTimeAndTheStopActionDestroysTheObject) {
    ParticleSystem& ps = system(true);
    ps.duration = 0.1f;
    ps.bursts = {{0, 12}};
    ps.startLifetime = {0.5f, 0.5f};
    ps.stopAction = StopAction::Destroy;
    // The object is destroyed during this test, so its survival is asked through a Ref and not
    // through ps.
    Ref<Object> effect = ps.object().ref();
    frames(1);
    EXPECT_EQ(ps.particleCount(), 12);

    world.time().timeScale = 0.5f;  // slow motion slows the particles too
    frames(40);                     // 0.33 s of game time
    ASSERT_TRUE(effect);
    // About 0.35 s of game time has passed, less than the 0.5 s lifetime; in real time, 0.68 s,
    // they would be gone.
    EXPECT_EQ(effect->getComponent<ParticleSystem>()->particleCount(), 12);
    frames(40);
    EXPECT_FALSE(effect);
}

TEST_F(RenderParticles, BoundsHoldEveryParticle) {
    ParticleSystem& ps = system();
    EXPECT_EQ(ps.bounds().center, (Vec3{1, 2, 3}));
    EXPECT_EQ(ps.bounds().extents, Vec3::zero());
    ps.startSpeed = {5, 5};
    ps.startSize = {0.4f, 0.4f};
    ps.emit(20);
    ps.simulate(0.2f);
    const Bounds b = ps.bounds();
    for (const Particle& p : ps.particles()) {
        // The particles are 0.4 wide, so the box must cover 0.2 around each centre; 0.19 leaves
        // room for rounding.
        EXPECT_TRUE(b.contains(p.position + Vec3{0.19f, 0.19f, 0.19f}));
        EXPECT_TRUE(b.contains(p.position - Vec3{0.19f, 0.19f, 0.19f}));
    }
}

// The game's effects are templates: each plays at once and cleans itself up.
TEST(RenderParticleTemplates, EachEffectPlaysAndThenRemovesItself) {
    AppOptions options;
    options.content = REBOUND_CONTENT_DIR;
    auto world = std::make_unique<rebound_test::TestWorld>(loadContent(options));
    world->addModule(std::make_unique<AudioSystem>(*world, AudioOutput::None));
    for (const char* name : {"Confetti", "HitSpark", "GlassBurst", "Explosion"}) {
        SCOPED_TRACE(name);
        auto t = world->content().findTemplate(name);
        ASSERT_NE(t, nullptr);
        Object* effect = world->instantiate(*t, {0, 1, 0}, Quat::identity());
        Ref<Object> ref = effect->ref();
        world->frame(kFrame);
        int particles = 0;
        // An effect may spread its systems over child objects, so the whole tree is counted.
        for (auto* ps : effect->getComponentsInChildren<ParticleSystem>())
            particles += ps->particleCount();
        EXPECT_GT(particles, 0);
        for (int i = 0; i < 60 * 4 && ref; ++i) world->frame(kFrame);
        EXPECT_FALSE(ref) << "still there after 4 s";
    }
}

TEST(RenderParticleTemplates, BadFieldsAreNamed) {
    auto content = std::make_shared<Content>();
    registerRenderComponents(content->components());
    // All four are valid JSON with a wrong value, so parsing must succeed and validateFields must
    // report exactly one error.
    for (const char* field : {R"("shape": "cube")", R"("stopAction": "explode")",
                              R"("startSpeed": [1, 2, 3])", R"("bursts": [{"count": -1}])"}) {
        const std::string json = std::string(R"({"objects": [{"name": "Fx", "components": [
            {"type": "ParticleSystem", )") +
                                 field + "}]}]}";
        SceneParser parser(*content, "level.json", false);
        const auto roots = parser.parseScene(Json::parse(json));
        ASSERT_TRUE(parser.errors().empty());
        const auto errors = validateFields(roots, "level.json", *content);
        ASSERT_EQ(errors.size(), 1u) << field;
        // A search limited to position 0 tests whether the message starts with this prefix.
        EXPECT_EQ(errors[0].rfind("level.json: Fx: ParticleSystem.", 0), 0u) << errors[0];
    }
}

}  // namespace
