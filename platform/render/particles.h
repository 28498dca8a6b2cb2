#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"

namespace platform {

// A value picked at random between two ends. Scene data writes one number or [min, max].
struct FloatRange {
    float min = 0;
    float max = 0;

    float pick(Random& random) const { return random.range(min, max); }
};
template <>
struct FieldCodec<FloatRange> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, FloatRange* out);
};

// `count` particles at once, `time` seconds into each cycle. Written {"time": 0, "count": 30}.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};
template <>
struct FieldCodec<ParticleBurst> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, ParticleBurst* out);
};

// Where particles start and which way they fly, in the object's axes: "sphere" (every way),
// "hemisphere" (every way above the object's xz plane) or "cone" (within `shapeAngle` degrees of
// the object's up axis).
enum class ParticleShape { Sphere, Hemisphere, Cone };
template <>
struct FieldCodec<ParticleShape> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, ParticleShape* out);
};

// What happens once a system has stopped and its last particle is gone: "none", "disable" (the
// component) or "destroy" (the object).
enum class StopAction { None, Disable, Destroy };
template <>
struct FieldCodec<StopAction> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, StopAction* out);
};

// How particles face: "billboard" turns each quad to the camera; "horizontal" lays it flat on the
// xz plane, for rings and marks on the ground.
enum class ParticleRenderMode { Billboard, Horizontal };
template <>
struct FieldCodec<ParticleRenderMode> {
    [[nodiscard]] static bool read(const Json& j, FieldReader& r, ParticleRenderMode* out);
};

struct Particle {
    Vec3 position;  // world space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float rotation = 0;  // degrees, about the view axis
    float angularVelocity = 0;
    Color startColor;

    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

// Sprites emitted in bursts and at a rate, simulated in game time (so slow motion slows them,
// and headless runs count them), drawn as camera-facing quads with its material. Over its life a
// particle's size goes from its start size to `endSize` times it, and its colour from its start
// colour to that times `endColor`, slowly at first (with the square of its age's fraction).
class ParticleSystem : public Renderer {
public:
    float duration = 1;  // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = true;
    FloatRange startLifetime{1, 1};
    FloatRange startSpeed{5, 5};
    FloatRange startSize{0.2f, 0.2f};
    FloatRange startRotation{0, 0};
    FloatRange angularVelocity{0, 0};                // degrees per second
    std::vector<Color> startColors{Color::white()};  // each particle picks one
    float endSize = 1;
    Color endColor{1, 1, 1, 0};
    float aspect = 1;  // width over height of each quad
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float gravityModifier = 0;  // times the standard 9.81 m/s^2, downward
    float drag = 0;             // fraction of the speed lost per second
    float rateOverTime = 0;     // particles per second while emitting
    // Particles per unit the object moves while emitting, laid along its path: a trail.
    float rateOverDistance = 0;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0;
    float shapeAngle = 25;
    int maxParticles = 500;  // 0 .. kMaxParticles
    static constexpr int kMaxParticles = 10000;
    StopAction stopAction = StopAction::None;

    static void describe(Fields<ParticleSystem>& f);

    // Restarts the cycle; particles already out stay.
    void play();
    // Ends emission; the particles out live on unless `clearParticles`.
    void stop(bool clearParticles = false);
    void emit(int count);
    void clear() { particles_.clear(); }
    // Steps the system by `seconds` of game time (the frame's update does this).
    void simulate(float seconds);

    bool isEmitting() const { return emitting_; }
    // Emitting, or with particles still out.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its present age.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    Bounds bounds() const override;

protected:
    void awake() override;
    void update() override;

private:
    void emitCycle(float from, float to);
    void emitAlongPath();
    void spawn(Vec3 origin);
    void finish();

    std::vector<Particle> particles_;
    Random random_;
    float cycleTime_ = 0;      // seconds into the present cycle
    float rateCarry_ = 0;      // fraction of a particle owed by the rate
    float distanceCarry_ = 0;  // fraction of a particle owed by the distance moved
    Vec3 lastPosition_;        // where the path emission last looked
    bool emitting_ = false;
    bool finished_ = false;  // the stop action has run
};

}  // namespace platform
