/*
 * Turns scene data into particle settings and steps each system's particles in game time. Every
 * frame update() hands the elapsed time to simulate(), which emits along the object's path, then
 * by bursts and rate through the cycle, then moves, ages and removes particles, and last runs the
 * stop action if nothing is left. New particles all come through spawn(), which enforces
 * maxParticles and draws from the system's own random sequence. Positions are in world space, so
 * particles already out do not follow the object.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/json_reader.h"
#include "platform/scene/world.h"

namespace platform {

namespace {

constexpr float kGravity = 9.81f;

// Each system gets its own sequence, so two effects made in one frame do not look alike; the
// sequence of seeds is fixed, so headless runs repeat.
std::uint64_t nextSeed() {
    static std::uint64_t counter = 0;
    // The constant is odd, so with 64-bit wraparound different counts give different seeds. Seeds
    // follow the order in which systems awake.
    return 0x9e3779b97f4a7c15ull * ++counter;
}

Vec3 randomUnitVector(Random& random) {
    // Uniform on the sphere: a uniform height and a uniform angle about it.
    const float y = random.range(-1.0f, 1.0f);
    const float angle = random.range(0.0f, 360.0f) * kDeg2Rad;
    const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
    return {ring * std::cos(angle), y, ring * std::sin(angle)};
}

// Picks a uniform height between the cone's rim and the pole, which spreads directions evenly over
// the cap. A half angle of 60 gives heights from 0.5 to 1, and 180 gives the whole sphere.
Vec3 coneDirection(Random& random, float halfAngleDeg) {
    const float cosMax = std::cos(std::clamp(halfAngleDeg, 0.0f, 180.0f) * kDeg2Rad);
    const float y = random.range(cosMax, 1.0f);
    const float angle = random.range(0.0f, 360.0f) * kDeg2Rad;
    const float ring = std::sqrt(std::max(0.0f, 1 - y * y));
    return {ring * std::cos(angle), y, ring * std::sin(angle)};
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

bool FieldCodec<FloatRange>::read(const Json& j, FieldReader& r, FloatRange* out) {
    if (j.is_number()) {
        if (out) *out = {j.get<float>(), j.get<float>()};
        return true;
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        return r.fail("expected a number or [min, max]");
    if (out) *out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Fills a local burst first, so *out stays untouched unless the whole object is valid. Keys left
// out keep their defaults: {} reads as 10 particles at time 0. An unknown key or a value of the
// wrong type fails.
bool FieldCodec<ParticleBurst>::read(const Json& j, FieldReader& r, ParticleBurst* out) {
    ParticleBurst burst;
    if (!j.is_object()) return r.fail("expected {\"time\": seconds, \"count\": particles}");
    for (const auto& [key, value] : j.items()) {
        std::optional<int> count;
        if (key == "time" && value.is_number())
            burst.time = value.get<float>();
        else if (key == "count" && (count = intIn(value, {0, ParticleSystem::kMaxParticles})))
            burst.count = *count;
        else
            return r.fail("expected {\"time\": seconds, \"count\": particles from 0 to " +
                          std::to_string(ParticleSystem::kMaxParticles) + "}");
    }
    if (out) *out = burst;
    return true;
}

bool FieldCodec<ParticleShape>::read(const Json& j, FieldReader& r, ParticleShape* out) {
    static constexpr std::array<std::pair<std::string_view, ParticleShape>, 3> names{{
        {"sphere", ParticleShape::Sphere},
        {"hemisphere", ParticleShape::Hemisphere},
        {"cone", ParticleShape::Cone},
    }};
    return readNamed(j, r, names, out);
}

bool FieldCodec<StopAction>::read(const Json& j, FieldReader& r, StopAction* out) {
    static constexpr std::array<std::pair<std::string_view, StopAction>, 3> names{{
        {"none", StopAction::None},
        {"disable", StopAction::Disable},
        {"destroy", StopAction::Destroy},
    }};
    return readNamed(j, r, names, out);
}

bool FieldCodec<ParticleRenderMode>::read(const Json& j, FieldReader& r, ParticleRenderMode* out) {
    static constexpr std::array<std::pair<std::string_view, ParticleRenderMode>, 2> names{{
        {"billboard", ParticleRenderMode::Billboard},
        {"horizontal", ParticleRenderMode::Horizontal},
    }};
    return readNamed(j, r, names, out);
}

// The strings are the keys that scene data uses, so renaming one breaks scenes that set it.
void ParticleSystem::describe(Fields<ParticleSystem>& f) {
    describeRenderer(f);
    f.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("angularVelocity", &ParticleSystem::angularVelocity)
        .field("startColors", &ParticleSystem::startColors)
        .field("endSize", &ParticleSystem::endSize)
        .field("endColor", &ParticleSystem::endColor)
        .field("aspect", &ParticleSystem::aspect)
        .field("renderMode", &ParticleSystem::renderMode)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("drag", &ParticleSystem::drag)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("rateOverDistance", &ParticleSystem::rateOverDistance)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("maxParticles", &ParticleSystem::maxParticles, {0, kMaxParticles})
        .field("stopAction", &ParticleSystem::stopAction);
}

void ParticleSystem::awake() {
    // Seeded once; play() does not seed again, so a replay continues the sequence instead of
    // repeating the same particles.
    random_.seed(nextSeed());
    if (playOnAwake) play();
}

void ParticleSystem::update() {
    simulate(world().time().deltaTime);
}

void ParticleSystem::play() {
    cycleTime_ = 0;
    rateCarry_ = 0;
    distanceCarry_ = 0;
    // Without this, the first step would lay a trail from wherever the path emission last looked.
    lastPosition_ = object().position();
    emitting_ = true;
    finished_ = false;
}

// Leaves the stop action to the next simulate() that finds no particles left.
void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn(object().position());
}

void ParticleSystem::simulate(float seconds) {
    if (seconds < 0) return;
    if (emitting_) emitAlongPath();
    if (emitting_) {
        // A long frame may run through several cycles of a looping system.
        float left = seconds;
        // With duration 1, cycleTime_ 0.8 and a looping step of 0.5, the first turn covers 0.8 to
        // 1.0 and the second 0 to 0.3.
        while (emitting_) {
            const float step = std::min(left, std::max(0.0f, duration - cycleTime_));
            emitCycle(cycleTime_, cycleTime_ + step);
            cycleTime_ += step;
            left -= step;
            if (cycleTime_ < duration) break;
            if (!looping) {
                emitting_ = false;
            } else {
                cycleTime_ = 0;
                // A looping cycle of zero length uses up no time, so without this check the loop
                // would never end.
                if (left <= 0 || duration <= 0) break;
            }
        }
    }

    const Vec3 gravity{0, -kGravity * gravityModifier, 0};
    // Drag 0.5 over 0.1 s keeps 0.95 of the velocity. The clamp stops a long step with strong drag
    // from reversing it.
    const float keep = std::max(0.0f, 1 - drag * seconds);
    // Velocity changes before position, so the move uses the new speed. Particles emitted in this
    // step also age by all of it.
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity = (p.velocity + gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!isAlive() && !finished_) finish();
}

// The window includes from but not to, so a burst on the border of two steps fires once.
void ParticleSystem::emitCycle(float from, float to) {
    for (const ParticleBurst& burst : bursts)
        // A cycle's end counts as part of it, so a burst at the very end is not lost.
        if (burst.time >= from && (burst.time < to || (to >= duration && burst.time <= to)))
            emit(burst.count);
    // At 30 per second a step of 0.05 s owes 1.5: one is emitted and 0.5 carried. Whole particles
    // leave the carry even when a full system drops them, so they are not made up later.
    rateCarry_ += rateOverTime * (to - from);
    const float due = std::floor(rateCarry_);
    rateCarry_ -= due;
    // No more than the system can hold, however high the rate.
    emit(static_cast<int>(std::min(due, static_cast<float>(maxParticles))));
}

void ParticleSystem::emitAlongPath() {
    const Vec3 from = lastPosition_, to = object().position();
    // Moved on even at a zero rate, so raising the rate later does not fill in the path already
    // travelled.
    lastPosition_ = to;
    if (rateOverDistance <= 0) return;
    distanceCarry_ += rateOverDistance * distance(from, to);
    const int due = static_cast<int>(distanceCarry_);
    distanceCarry_ -= static_cast<float>(due);
    // At rate 2 a move of 1.75 owes 3.5, so three spawn at 1/3, 2/3 and the end of the move, and
    // 0.5 is carried.
    for (int i = 1; i <= due; ++i) spawn(lerp(from, to, static_cast<float>(i) / due));
}

// The random draws below share one sequence, so adding or reordering them changes how effects look
// for a given seed.
void ParticleSystem::spawn(Vec3 origin) {
    if (particleCount() >= maxParticles) return;
    Vec3 local;
    switch (shape) {
        case ParticleShape::Sphere:
            local = randomUnitVector(random_);
            break;
        case ParticleShape::Hemisphere:
            local = randomUnitVector(random_);
            local.y = std::abs(local.y);
            break;
        case ParticleShape::Cone:
            local = coneDirection(random_, shapeAngle);
            break;
    }
    const Object& o = object();
    const Vec3 direction = o.rotation() * local;
    Particle p;
    p.position = origin + direction * (shapeRadius * random_.value());
    p.velocity = direction * startSpeed.pick(random_);
    p.lifetime = std::max(1e-3f, startLifetime.pick(random_));
    p.startSize = startSize.pick(random_);
    p.rotation = startRotation.pick(random_);
    p.angularVelocity = angularVelocity.pick(random_);
    p.startColor = startColors.empty()
                       ? Color::white()
                       : startColors[random_.range(0, static_cast<int>(startColors.size()))];
    particles_.push_back(p);
}

void ParticleSystem::finish() {
    // Set first so that the action runs once; play() clears it.
    finished_ = true;
    switch (stopAction) {
        case StopAction::None:
            break;
        case StopAction::Disable:
            setEnabled(false);
            break;
        case StopAction::Destroy:
            world().destroy(object());
            break;
    }
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = clamp01(p.normalizedAge());
    return p.startSize * (1 + (endSize - 1) * t);
}

Color ParticleSystem::colorOf(const Particle& p) const {
    // Eased in, so particles keep their colour for most of their life and fade toward the end.
    const float t = clamp01(p.normalizedAge());
    // At half life t * t is 0.25, so an endColor alpha of 0 still leaves 0.75 of the start alpha.
    return multiply(p.startColor, lerp(Color::white(), endColor, t * t));
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {object().position(), Vec3::zero()};
    Bounds box{particles_.front().position, Vec3::zero()};
    float largest = 0;
    for (const Particle& p : particles_) {
        box.encapsulate(p.position);
        largest = std::max(largest, std::max(p.startSize, p.startSize * endSize));
    }
    // An aspect below 1 does not shrink the margin; size 0.2 with aspect 2 adds 0.2 on each side.
    const float half = largest * std::max(1.0f, aspect) * 0.5f;
    box.extents += Vec3{half, half, half};
    return box;
}

}  // namespace platform
