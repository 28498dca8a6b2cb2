/*
 * Runs small scenes through the physics module and checks where bodies end up, how fast they move
 * and what queries and contacts report. The fixture owns a World with a PhysicsWorld module; tests
 * place objects with floor and ball, change them as game code would, and advance time with steps.
 * Changes to objects and components are picked up by a following step, so most checks come after
 * at least one. The last test leaves the simulation aside and fills components from JSON through
 * the registry.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/physics.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content.h"
#include "platform/scene/layer_table.h"
#include "platform/scene/object_desc.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

class ContactCount : public Component {
public:
    // Keeps the collider of the first contact of the first collision and just counts later ones.
    // It reads contacts[0] unchecked, so a collision has to arrive with at least one contact.
    void onCollisionEnter(const Collision& c) override {
        if (++enters == 1) firstCollider = c.contacts[0].thisCollider;
    }
    int enters = 0;
    Collider* firstCollider = nullptr;
};

class PhysicsBodies : public ::testing::Test {
protected:
    // The box is 1 high and centred on its object, so the centre goes half a unit below the wanted
    // top: top 0 puts it at y = -0.5.
    Object& floor(float top = 0) {
        Object& o = world.createObject("Floor");
        o.setPosition({0, top - 0.5f, 0});
        o.addComponent<BoxCollider>().setSize({20, 1, 20});
        return o;
    }
    Rigidbody& ball(Vec3 position, float radius = 0.5f) {
        Object& o = world.createObject("Ball");
        o.setPosition(position);
        o.addComponent<SphereCollider>().setRadius(radius);
        return o.addComponent<Rigidbody>();
    }
    // A frame as long as fixedDeltaTime runs one physics step, so n counts steps of 0.02 s, the
    // value the expected velocities use.
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(world.time().fixedDeltaTime);
    }

    World world;
    // Declared after world because it is built from it. The world owns the module, and this is a
    // reference into it.
    PhysicsWorld& physics = world.addModule(std::make_unique<PhysicsWorld>(world));
};

TEST_F(PhysicsBodies, ALayerChangeCountsFromTheNextStep) {
    constexpr int kAlive = 8, kDead = 9;
    world.content().layers().setCollides(kDead, 0, false);
    floor();
    Object& enemy = world.createObject("Enemy");
    enemy.setPosition({0, 1, 0});
    enemy.setLayer(kAlive);
    enemy.addComponent<Rigidbody>();
    Object& part = world.createObject("Part", &enemy);
    part.setLayer(kAlive);
    part.addComponent<SphereCollider>().setRadius(0.5f);
    steps(100);
    ASSERT_NEAR(enemy.position().y, 0.5f, 0.02f) << "rests on the floor";

    // The body sits on the parent and the shape on the child, so both change layer. Layer 9 does
    // not collide with the floor's layer 0, so the ball must sink in the very next step; at y =
    // -0.5 its radius of 0.5 puts it wholly below the floor's top.
    for (Object* o : {&enemy, &part}) o->setLayer(kDead);
    steps(1);
    EXPECT_LT(enemy.position().y, 0.5f);
    steps(30);
    EXPECT_LT(enemy.position().y, -0.5f) << "fell through";
}

TEST_F(PhysicsBodies, ExplosionPushesAwayWithALinearFallOffForOneStep) {
    physics.setGravity(Vec3::zero());
    const Vec3 centre{0, 0, 0};
    Rigidbody& near = ball({1, 0, 0});
    Rigidbody& mid = ball({0, 0, -3});
    Rigidbody& beyond = ball({0, 5, 0});
    Rigidbody& lifted = ball({-2, 0, 0});
    mid.setMass(2);
    // The force is 100 * (1 - distance / 4), measured to the ball's centre. At distance 1 that is
    // 75, which over 0.02 s gives mass 1 a speed of 1.5. At distance 3 it is 25, and mass 2 halves
    // the speed to 0.25. Distance 5 is out of range.
    for (Rigidbody* b : {&near, &mid, &beyond}) b->addExplosionForce(100, centre, 4);
    // The lift of 2 lowers the centre to y = -2 for the direction only. The strength still follows
    // the real distance of 2, hence the factor 0.5 below; the distance to the lowered centre,
    // about 2.83, would give about 0.29.
    lifted.addExplosionForce(100, centre, 4, 2);
    steps(1);
    const float dt = 0.02f;
    EXPECT_EQ(near.velocity(), (Vec3{100 * (1 - 1 / 4.0f) * dt, 0, 0}));
    EXPECT_EQ(mid.velocity(), (Vec3{0, 0, -100 * (1 - 3 / 4.0f) * dt / 2}));
    EXPECT_EQ(beyond.velocity(), Vec3::zero());
    const Vec3 v = lifted.velocity();
    EXPECT_LT(v.x, 0);
    EXPECT_NEAR(v.y, -v.x, 1e-4f) << "lowered centre: pushed up at 45 degrees";
    EXPECT_NEAR(length(v), 100 * 0.5f * dt, 1e-4f);
    steps(1);
    EXPECT_EQ(near.velocity(), (Vec3{1.5f, 0, 0})) << "acts for one step only";
}

TEST_F(PhysicsBodies, KinematicBodyFollowsItsObjectThenFallsOnceReleased) {
    Rigidbody& bone = ball({0, 5, 0});
    bone.setIsKinematic(true);
    for (int i = 1; i <= 10; ++i) {
        // Moving 0.1 per step of 0.02 s amounts to a speed of 5. Ten more steps after the release
        // then carry the body about 1 further, from x = 1 to 2.
        bone.object().setPosition({0.1f * i, 5, 0});
        steps(1);
        ASSERT_EQ(bone.object().position(), (Vec3{0.1f * i, 5, 0})) << "no gravity, no drift";
    }
    EXPECT_NEAR(bone.velocity().x, 5, 1e-3f) << "its moves give it a velocity";

    bone.setIsKinematic(false);
    steps(10);
    EXPECT_NEAR(bone.velocity().x, 5, 1e-3f) << "keeps the motion its animation gave it";
    EXPECT_LT(bone.velocity().y, -1);
    EXPECT_LT(bone.object().position().y, 5);
    EXPECT_GT(bone.object().position().x, 1.5f);
}

// A ragdoll's bone while its animation drives it: no collider, nothing to meet.
TEST_F(PhysicsBodies, AShapelessKinematicBodySleepsUnmovedThenStartsWhereItsObjectIs) {
    Object& o = world.createObject("Bone");
    o.setPosition({0, 5, 0});
    Rigidbody& bone = o.addComponent<Rigidbody>();
    bone.setIsKinematic(true);
    auto& collider = o.addComponent<SphereCollider>();
    collider.setEnabled(false);
    // With its collider disabled the body counts as asleep, yet its centre of mass follows the
    // object. These moves give it no velocity: after the release x stays at exactly 1 while
    // gravity pulls it down.
    for (int i = 1; i <= 10; ++i) {
        o.setPosition({0.1f * i, 5, 0});
        steps(1);
        ASSERT_TRUE(bone.isSleeping());
        ASSERT_EQ(bone.worldCenterOfMass(), o.position());
    }
    collider.setEnabled(true);
    bone.setIsKinematic(false);
    steps(1);
    EXPECT_FALSE(bone.isSleeping());
    EXPECT_EQ(o.position().x, 1.0f);
    EXPECT_LT(o.position().y, 5);
}

TEST_F(PhysicsBodies, KinematicBodyPushesDynamicOnes) {
    physics.setGravity(Vec3::zero());
    Rigidbody& pusher = ball({0, 0, 0});
    pusher.setIsKinematic(true);
    Rigidbody& pushed = ball({1.2f, 0, 0});
    // Two radii of 0.5 touch at distance 1, so contact begins once the pusher has moved 0.2. It
    // ends at exactly x = 1, since a kinematic body is not pushed back.
    for (int i = 1; i <= 20; ++i) {
        pusher.object().setPosition({0.05f * i, 0, 0});
        steps(1);
    }
    EXPECT_GT(pushed.object().position().x, 1.5f);
    EXPECT_EQ(pusher.object().position(), (Vec3{1, 0, 0}));
}

TEST_F(PhysicsBodies, ChildCollidersBelongToTheNearestAncestorBody) {
    physics.setGravity(Vec3::zero());
    Object& root = world.createObject("Root");
    auto& body = root.addComponent<Rigidbody>();
    // The tail comes first, so a contact on the lead must name its child shape.
    Object& tail = world.createObject("Tail", &root);
    tail.setLocalPosition({0, 0, -1});
    auto& tailCollider = tail.addComponent<SphereCollider>();
    Object& lead = world.createObject("Lead", &root);
    lead.setLocalPosition({1, 0, 1});
    auto& leadCollider = lead.addComponent<SphereCollider>();
    Object& own = world.createObject("Own", &root);
    own.setLocalPosition({0, 3, 0});
    auto& ownBody = own.addComponent<Rigidbody>();
    auto& ownCollider = own.addComponent<SphereCollider>();
    auto& log = root.addComponent<ContactCount>();

    EXPECT_EQ(leadCollider.attachedRigidbody(), &body);
    EXPECT_EQ(tailCollider.attachedRigidbody(), &body);
    EXPECT_EQ(ownCollider.attachedRigidbody(), &ownBody);

    Object& wall = world.createObject("Wall");
    wall.setPosition({4, 0, 0});
    wall.addComponent<BoxCollider>().setSize({0.2f, 1, 10});
    // Ten steps at speed 5 move the root by 1. The lead's front is 1.5 ahead of the root and the
    // wall's face is at x = 3.9, so they meet when the root reaches 2.4, within the 30 steps that
    // follow the queries. The tail, 1 further back, would arrive later.
    body.setVelocity({5, 0, 0});
    steps(10);
    EXPECT_NEAR(tail.position().x, 1, 1e-4f) << "children move with the body";
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(world, {{-5, 0, -1}, {1, 0, 0}}, hit));
    EXPECT_EQ(hit.collider, &tailCollider);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), &body);
    ASSERT_TRUE(physics::raycast(world, {{-5, 0, 1}, {1, 0, 0}}, hit));
    EXPECT_EQ(hit.collider, &leadCollider);
    const auto touching = physics::overlapSphere(world, lead.position(), 0.1f);
    ASSERT_EQ(touching.size(), 1u);
    EXPECT_EQ(touching[0], &leadCollider);

    steps(30);
    ASSERT_GE(log.enters, 1);
    EXPECT_EQ(log.firstCollider, &leadCollider) << "the child that touched first";
}

TEST_F(PhysicsBodies, DestroyingTheColliderOrTheBodyTakesEffectAtTheEndOfTheFrame) {
    floor();
    Rigidbody& b = ball({0, 0.5f, 0});
    steps(20);
    ASSERT_NEAR(b.object().position().y, 0.5f, 0.02f);

    world.destroy(*b.object().getComponent<Collider>());
    steps(1);
    EXPECT_EQ(b.object().getComponent<Collider>(), nullptr);
    steps(20);
    const float fallen = b.object().position().y;
    EXPECT_LT(fallen, 0) << "a body without colliders falls through";

    // Taken before the destroy, because b can no longer be used once the frame has ended.
    Object& o = b.object();
    world.destroy(b);
    steps(1);
    EXPECT_EQ(o.getComponent<Rigidbody>(), nullptr);
    const Vec3 stopped = o.position();
    steps(10);
    EXPECT_EQ(o.position(), stopped) << "without its body nothing moves it";
}

TEST_F(PhysicsBodies, ASleepingBodyWakesWhenItsFloorIsMovedByCode) {
    Object& ground = floor();
    Rigidbody& b = ball({0, 0.5f, 0});
    steps(200);
    ASSERT_TRUE(b.isSleeping());
    ground.setPosition({0, -5.5f, 0});
    steps(20);
    EXPECT_LT(b.object().position().y, 0);
}

TEST_F(PhysicsBodies, MovingADynamicBodysObjectTeleportsIt) {
    physics.setGravity(Vec3::zero());
    Rigidbody& b = ball({0, 0, 0});
    b.setVelocity({1, 0, 0});
    steps(5);
    // The jump must not count as motion: 9.9 units in one step would be a speed of 495. The body
    // keeps its speed of 1 and goes on from the new place to 10.02.
    b.object().setPosition({10, 0, 0});
    steps(1);
    EXPECT_NEAR(b.object().position().x, 10.02f, 1e-4f);
    EXPECT_EQ(b.velocity(), (Vec3{1, 0, 0}));
}

TEST_F(PhysicsBodies, DisablingTheObjectRemovesItsBodyAndKeepsItsVelocity) {
    physics.setGravity(Vec3::zero());
    Rigidbody& b = ball({0, 0, 0});
    b.setVelocity({2, 0, 0});
    steps(5);
    // Five steps at speed 2 cover 0.2. The five steps while inactive add nothing, and the last
    // five bring x to 0.4.
    b.object().setActive(false);
    steps(5);
    EXPECT_NEAR(b.object().position().x, 0.2f, 1e-4f);
    RaycastHit hit;
    EXPECT_FALSE(physics::raycast(world, {{-5, 0, 0}, {1, 0, 0}}, hit));
    b.object().setActive(true);
    steps(5);
    EXPECT_NEAR(b.object().position().x, 0.4f, 1e-4f);
}

TEST_F(PhysicsBodies, AMeshOnABodyCollidesAsItsHull) {
    floor();
    Object& crate = world.createObject("Crate");
    crate.setPosition({0, 2, 0});
    crate.setLocalScale({1, 2, 1});
    // A cube of side 1, stretched to a height of 2 by the scale, so it comes to rest with its
    // centre at y = 1. The one triangle passed below lies in the face at x = -0.5 and could not
    // carry it alone.
    std::vector<Vec3> corners;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) corners.push_back({x, y, z});
    // Triangles matter only to a static mesh; a body takes the hull of the points.
    crate.addComponent<MeshCollider>().setMesh(corners, {0, 1, 2});
    crate.addComponent<Rigidbody>();
    steps(150);
    EXPECT_NEAR(crate.position().y, 1, 0.02f) << "rests on its scaled bottom face";
}

// Scene data with no object references to resolve.
class PlainReader : public FieldReader {
public:
    explicit PlainReader(Content& content) : content_(content) {}
    Content& content() override { return content_; }
    bool findObject(std::string_view, Object**) override { return false; }
    bool findComponent(std::string_view, const std::function<Component*(Component*)>&,
                       Component**) override {
        return false;
    }

private:
    Content& content_;
};

TEST_F(PhysicsBodies, SceneDataSetsTheFieldsUnderTheirCodeNames) {
    ComponentRegistry registry;
    registerPhysicsComponents(registry);
    PlainReader reader(world.content());
    // The type name picks the field table while target is a plain Component, so the two have to
    // match. An ASSERT in here leaves the lambda only.
    auto apply = [&](Component& target, const char* type, const Json& fields) {
        const ComponentType* t = registry.find(type);
        ASSERT_NE(t, nullptr) << type;
        for (const auto& [name, value] : fields.items()) {
            const FieldInfo* field = t->field(name);
            ASSERT_NE(field, nullptr) << type << "." << name;
            ASSERT_TRUE(field->read(value, reader, &target)) << reader.error();
        }
    };
    Object& o = world.createObject("Shield");
    auto& capsule = o.addComponent<CapsuleCollider>();
    auto& body = o.addComponent<Rigidbody>();
    apply(capsule, "CapsuleCollider",
          Json::parse(R"({"radius": 0.3, "height": 0.1, "direction": 2, "isTrigger": true})"));
    // 116 has to equal the two constraint flags checked below, combined with a bitwise or.
    apply(body, "Rigidbody", Json::parse(R"({"mass": 2, "useGravity": false,
        "constraints": 116, "collisionDetection": 1, "drag": 0})"));
    EXPECT_FLOAT_EQ(capsule.radius(), 0.3f);
    EXPECT_EQ(capsule.direction(), 2);
    EXPECT_TRUE(capsule.isTrigger());
    EXPECT_FLOAT_EQ(body.mass(), 2);
    EXPECT_FALSE(body.useGravity());
    EXPECT_EQ(body.constraints(), Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
    EXPECT_EQ(body.collisionDetection(), CollisionDetection::Continuous);
    for (const char* type :
         {"BoxCollider", "SphereCollider", "MeshCollider", "CharacterJoint", "HingeJoint"})
        EXPECT_NE(registry.find(type), nullptr) << type;
}

}  // namespace
}  // namespace platform
