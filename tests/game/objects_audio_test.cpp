/*
 * Tests what is heard: one-shot effects, the audio manager, surface hits, and the music of scenes
 * and level results. The Sound fixture puts an audio system without output in a test world, and
 * the hit and music tests build on it; the strike tests load shipped templates and add physics, so
 * real contacts set off the sounds. No samples are listened to: the tests look for AudioSource
 * components or read their clip, loop flag and time. Components get their fields right after being
 * added, before a frame or a direct call uses them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "../case_named.h"
#include "game/GameState.h"
#include "game/objects/AudioManager.h"
#include "game/objects/SceneMusic.h"
#include "game/objects/SurfaceHit.h"
#include "game/play/GameManager.h"
#include "game_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "progress_fixture.h"
#include "../test_world.h"

using namespace platform;

namespace {

// Silence in one channel at 1000 samples a second, so the length is easy to work out: 0.5 s gives
// 500 samples.
std::shared_ptr<const AudioClip> clipOf(float seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 1000), 0);
    return std::make_shared<const AudioClip>("beep", 1, 1000, std::move(samples));
}

class Sound : public testing::Test {
protected:
    void SetUp() override {
        world.addModule(std::make_unique<AudioSystem>(world, AudioOutput::None));
    }
    rebound_test::TestWorld world;
};

TEST_F(Sound, OneShotSoundsLiveForTheirClipWhateverThePitch) {
    AudioSource* source =
        AudioManager::PlayClipAtPosition(world, clipOf(0.5f), {1, 2, 3}, 0.8f, 10, 0.5f, nullptr);
    Object& holder = source->object();
    EXPECT_EQ(holder.name(), "One Shot Audio");
    EXPECT_EQ(holder.position(), Vec3(1, 2, 3));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->spatialBlend(), 1);
    EXPECT_FLOAT_EQ(source->minDistance(), 10);
    EXPECT_FLOAT_EQ(source->pitch(), 0.5f);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    // The Ref turns false once the holder is destroyed, which a plain reference could not show.
    Ref<Object> ref(&holder);
    // At 0.05 s a frame the 0.5 s clip takes 10 frames, and the tolerance of 0.06 allows one frame
    // either way. If the pitch of 0.5 stretched the holder's life to 1 s, the count would be 20.
    // The limit of 100 frames ends the loop should the holder never go.
    int frames = 0;
    for (; ref && frames < 100; ++frames) world.frame(0.05f);
    EXPECT_NEAR(frames * 0.05f, 0.5f, 0.06f);
}

TEST_F(Sound, TheFirstManagerStaysAndSilencesEffectsAtEachLoad) {
    auto& first = world.createObject("Audio").addComponent<AudioManager>();
    auto& second = world.createObject("Audio 2").addComponent<AudioManager>();
    EXPECT_EQ(AudioManager::current.get(), &first);
    // No frame has run since the second manager was added, so its object is marked destroyed but
    // can still be read through the reference.
    EXPECT_TRUE(second.object().destroyed());
    ASSERT_TRUE(first.SFXSource);
    EXPECT_EQ(first.object().getComponents<AudioSource>().size(), 3u);

    // No frame runs between play() and sceneLoaded(), so the clip cannot have ended by itself and
    // the silence is the manager's doing.
    first.SFXSource->setClip(clipOf(5));
    first.SFXSource->play();
    world.sceneLoaded();
    EXPECT_FALSE(first.SFXSource->isPlaying());
}

struct HitCase {
    const char* name;
    bool parentBody;
    Vec3 velocity;  // of the parent body, or the relative velocity without one
    bool sounds;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class SurfaceHits : public Sound, public testing::WithParamInterface<HitCase> {};

TEST_P(SurfaceHits, SoundOnlyWhenStruckHardEnough) {
    Object& floor = world.createObject("Floor");
    auto& surface = floor.addComponent<SurfaceHit>();
    surface._contactLayer.value = 1 << 11;
    surface._contactSound = clipOf(0.2f);
    // The struck collider's object is a child, and the body, when there is one, sits on its
    // parent. This checks that the surface looks for the body above the object named in the
    // collision.
    Object& carrier = world.createObject("Carrier");
    Object& piece = world.createObject("Piece", &carrier);
    piece.setLayer(11);
    Collision hit;
    hit.gameObject = &piece;
    // The contact normal points straight up, so a body's velocity counts by its vertical part.
    hit.contacts.push_back({Vec3{}, Vec3{0, 1, 0}});
    if (GetParam().parentBody) {
        auto& body = carrier.addComponent<Rigidbody>();
        body.setMass(2);
        body.setVelocity(GetParam().velocity);
    } else {
        hit.relativeVelocity = GetParam().velocity;
    }
    // The fixture has no physics module, so the collision is built by hand and passed in directly.
    // No audio manager exists either, which means that a source found afterwards can only come
    // from this hit.
    surface.onCollisionEnter(hit);
    const auto sounds = world.findComponents<AudioSource>().size();
    EXPECT_EQ(sounds, GetParam().sounds ? 1u : 0u) << GetParam().name;
}

// With a body, mass times speed along the normal counts: 2 x 3 = 6 sounds, while sliding at 3
// across the normal gives 0. Without one, the length of the relative velocity counts, whatever its
// direction: these two run at right angles to the normal, and 1 sounds where 0.99 does not.
INSTANTIATE_TEST_SUITE_P(Table, SurfaceHits,
                         testing::Values(HitCase{"falling body: 2 x 3", true, {0, -3, 0}, true},
                                         HitCase{"sliding body: 0", true, {3, 0, 0}, false},
                                         HitCase{"speed exactly 1", false, {0, 0, 1}, true},
                                         HitCase{"speed below 1", false, {0, 0, 0.99f}, false}),
                         rebound_test::CaseNamed());

TEST_F(Sound, HitsOffTheContactLayersAreSilent) {
    auto& surface = world.createObject("Floor").addComponent<SurfaceHit>();
    surface._contactLayer.value = 1 << 11;
    surface._contactSound = clipOf(0.2f);
    Object& other = world.createObject("Other");
    Collision hit;
    hit.gameObject = &other;
    // Ten times the speed that is enough on a contact layer, so the layer alone keeps this hit
    // silent.
    hit.relativeVelocity = {0, 0, 10};
    surface.onCollisionEnter(hit);
    EXPECT_TRUE(world.findComponents<AudioSource>().empty());
}

// The shipped level objects, struck by a body on the shield's layer as a thrown shield strikes
// them: each plays its own sound, and walls and glass throw sparks.
struct StrikeCase {
    const char* name;
    const char* object;    // template
    const char* sound;     // clip
    const char* particle;  // template spawned at the contact, or null
    float height = 0.75f;  // of the strike, as the template stands at the origin
};

void PrintTo(const StrikeCase& c, std::ostream* out) {
    *out << c.name;
}

// Strikes go through real physics here, unlike the hand-made collisions above, so the templates'
// own colliders, layers and clips are tested as well.
class ShippedStrikes : public testing::TestWithParam<StrikeCase> {
protected:
    ShippedStrikes() {
        world.addModule(std::make_unique<AudioSystem>(world, AudioOutput::None));
        world.addModule(std::make_unique<PhysicsWorld>(world));
    }
    void throwAt(Vec3 from, Vec3 velocity) {
        Object& striker = world.createObject("Striker");
        striker.setLayer(world.content().layers().layerNamed("Shield"));
        striker.setPosition(from);
        auto& body = striker.addComponent<Rigidbody>();
        body.setUseGravity(false);
        // Swept continuously, as the shield is: its touches with boxes take the sharp sweep.
        body.setCollisionDetection(CollisionDetection::Continuous);
        striker.addComponent<SphereCollider>().setRadius(0.3f);
        body.setVelocity(velocity);
    }

    rebound_test::TestWorld world{rebound_test::shippedContent()};
};

TEST_P(ShippedStrikes, EachStruckObjectPlaysItsSound) {
    const StrikeCase& c = GetParam();
    std::string error;
    auto object = world.content().findTemplate(c.object, error);
    ASSERT_TRUE(object) << error;
    world.instantiate(*object, Vec3{}, Quat::identity());
    // From 2 units away at 20 units a second the striker reaches the origin within 0.1 s, about 6
    // frames, which leaves most of the 30 frames for the sound and the particles to appear.
    throwAt({0, c.height, -2}, {0, 0, 20});
    std::vector<std::string> sounds;
    int particles = 0;
    // Sources and effects are looked for after each frame, since a short one may be gone by the
    // end of the run. The same sound is therefore noted many times over.
    for (int frame = 0; frame < 30; ++frame) {
        world.frame(1.0f / 60);
        for (AudioSource* source : world.findComponents<AudioSource>())
            if (source->object().name() == "One Shot Audio" && source->clip() &&
                source->isPlaying())
                sounds.push_back(source->clip()->name());
        for (ParticleSystem* effect : world.findComponents<ParticleSystem>())
            particles += c.particle && effect->object().name() == c.particle;
    }
    // std::unique drops only equal neighbours, so the names are sorted first. What is left must be
    // exactly one clip name, so a second, different sound fails the test too.
    std::sort(sounds.begin(), sounds.end());
    sounds.erase(std::unique(sounds.begin(), sounds.end()), sounds.end());
    EXPECT_THAT(sounds, testing::ElementsAre(c.sound)) << c.name;
    if (c.particle) {
        EXPECT_GT(particles, 0) << c.name << ": no " << c.particle;
    }
}

// Cases are named after their template, which differs in each one and holds only letters, as
// GoogleTest's test names need. The button is struck at height 0 and has no particle to check.
INSTANTIATE_TEST_SUITE_P(
    Templates, ShippedStrikes,
    testing::Values(StrikeCase{"a wall's ricochet", "Wall", "wall_hit", "HitSpark"},
                    StrikeCase{"a moving wall's ricochet", "MovingWall", "wall_hit", "HitSpark"},
                    StrikeCase{"glass breaking", "Glass", "glass_break", "GlassBurst"},
                    StrikeCase{"a button pressed", "WallButton", "button", nullptr, 0}),
    [](const auto& info) { return std::string(info.param.object); });

// --- music

class Music : public Sound {
protected:
    void SetUp() override {
        Sound::SetUp();
        resetGameState();
        // The manager already has its music source when addComponent() returns, so no frame is
        // needed before the pointer is taken. The pointer is good only while the manager's object
        // lives.
        music = world.createObject("Audio").addComponent<AudioManager>().musicSource.get();
    }
    // AudioManager::current and the GameManager events are static and outlive a test's world, so
    // the game state is reset after each test as well as before it.
    void TearDown() override { resetGameState(); }
    // A scene's music object, started by a frame.
    SceneMusic& sceneMusic(std::shared_ptr<const AudioClip> loop) {
        // The clips must be set before the frame below, because that frame starts the component
        // and its loop with it.
        auto& scene = world.createObject("Music").addComponent<SceneMusic>();
        scene._loop = std::move(loop);
        scene._winJingle = win;
        scene._loseSting = lose;
        world.frame(0.1f);
        return scene;
    }

    // The clips share a name and some share a length, but each is an object of its own. Comparing
    // the pointers is what tells them apart.
    std::shared_ptr<const AudioClip> menu = clipOf(8), area = clipOf(8), win = clipOf(2),
                                     lose = clipOf(2);
    AudioSource* music = nullptr;
};

TEST_F(Music, ASceneLoopsItsMusicAndTheNextSceneGoesOnWithTheSameLoop) {
    SceneMusic& first = sceneMusic(area);
    EXPECT_EQ(music->clip(), area);
    EXPECT_TRUE(music->loop());
    EXPECT_TRUE(music->isPlaying());
    // Ten frames of 0.1 s bring the loop to about 1 s. The clip lasts 8 s, so it does not wrap
    // within the test and a smaller time later can only mean a fresh start.
    for (int i = 0; i < 10; ++i) world.frame(0.1f);
    const float played = music->time();
    EXPECT_GT(played, 0.5f);

    world.destroy(first.object());  // a retry, or the next level of the area
    sceneMusic(area);
    EXPECT_GE(music->time(), played) << "the loop is not started again";

    sceneMusic(menu);
    EXPECT_EQ(music->clip(), menu);
    EXPECT_LT(music->time(), played);
}

TEST_F(Music, AWonLevelPlaysTheJingleOnceALostOneTheStingAndTheNextLevelItsLoop) {
    sceneMusic(area);
    GameManager::levelCompletedEvent.raise();
    EXPECT_EQ(music->clip(), win);
    EXPECT_FALSE(music->loop());
    EXPECT_TRUE(music->isPlaying());
    GameManager::gameOverEvent.raise();
    EXPECT_EQ(music->clip(), lose);
    // The same clip as at the start, but the source now holds the sting, so this counts as a
    // change of music and the loop begins again.
    sceneMusic(area);
    EXPECT_EQ(music->clip(), area) << "after a jingle the loop starts over";
    EXPECT_TRUE(music->loop());
}

TEST_F(Music, WithoutAnAudioManagerNothingPlays) {
    // The manager's sources go with its object, but the destruction is finished by the next frame.
    // Do not use the music pointer after that.
    world.destroy(music->object());
    world.frame(0.1f);
    ASSERT_FALSE(AudioManager::current);
    sceneMusic(area);
    GameManager::levelCompletedEvent.raise();
    EXPECT_TRUE(world.findComponents<AudioSource>().empty());
}

// The shipped scenes: the game starts in the first level to the first area's loop, and the menu
// plays its own.
TEST(ShippedMusic, TheFirstLevelPlaysItsAreasLoopAndTheMenuItsOwn) {
    rebound_test::DataFolder data("shipped-music");
    auto world = rebound_test::shippedWorld(data.path());
    ASSERT_TRUE(world->scenes().loadSceneNow(0));
    // Half a second of frames lets the start-up scene, number 0, move on to the first level by
    // itself.
    for (int i = 0; i < 30; ++i) world->frame(1.0f / 60);
    ASSERT_EQ(world->scenes().activeSceneName(), "Classic_Level_1_1");
    // The pointer is kept across the scene load below, which works because the manager and its
    // source outlive the change of scene.
    const AudioSource* music = AudioManager::current->musicSource.get();
    ASSERT_TRUE(music && music->clip());
    EXPECT_EQ(music->clip()->name(), "area1");
    EXPECT_TRUE(music->isPlaying());
    ASSERT_TRUE(world->scenes().loadSceneNow(1));
    world->frame(1.0f / 60);
    EXPECT_EQ(music->clip()->name(), "menu");
}

}  // namespace
