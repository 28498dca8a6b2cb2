// The OpenAL outputs themselves. The null output mixes in memory, so these run without a sound
// card and can listen to what was mixed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "../test_world.h"

using namespace platform;

namespace {

std::shared_ptr<const AudioClip> sine(float seconds, float hz = 440, float amplitude = 0.5f) {
    const int rate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(amplitude * 32767 * std::sin(2 * 3.14159265 * hz * i / rate));
    return std::make_shared<const AudioClip>("sine", 1, rate, std::move(samples));
}

struct Loudness {
    float left = 0, right = 0;  // peak of each channel
};

// Mixes a tenth of a second of the null output.
Loudness listen(AudioSystem& system) {
    std::vector<float> stereo(2 * kNullOutputRate / 10);
    EXPECT_TRUE(system.backend().render(stereo));
    Loudness l;
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        l.left = std::max(l.left, std::abs(stereo[i]));
        l.right = std::max(l.right, std::abs(stereo[i + 1]));
    }
    return l;
}

class AudioOutputNull : public testing::Test {
protected:
    void SetUp() override {
        system = &world.addModule(std::make_unique<AudioSystem>(world, AudioOutput::Null));
        world.frame(0);
    }
    AudioSource& playing(float volume, std::shared_ptr<const AudioMixerGroup> group = nullptr) {
        auto& s = world.createObject("Speaker").addComponent<AudioSource>();
        s.setClip(sine(1.0f));
        s.setVolume(volume);
        s.setOutputGroup(std::move(group));
        s.play();
        world.frame(0.02f);
        return s;
    }

    rebound_test::TestWorld world;
    AudioSystem* system = nullptr;
};

TEST_F(AudioOutputNull, APlayingClipIsMixedAndAStoppedOneFadesToSilence) {
    ASSERT_EQ(system->output(), AudioOutput::Null);
    EXPECT_LT(listen(*system).left, 1e-6f);
    AudioSource& s = playing(1);
    const Loudness heard = listen(*system);
    EXPECT_GT(heard.left, 0.2f);
    EXPECT_NEAR(heard.left, heard.right, 1e-3f);  // a flat sound sits in the middle
    s.stop();
    world.frame(0.02f);
    listen(*system);  // the fade-out
    EXPECT_LT(listen(*system).left, 1e-6f);
}

TEST_F(AudioOutputNull, TheGroupsVolumeScalesWhatIsHeard) {
    AudioSource& full = playing(1);
    const float reference = listen(*system).left;
    full.stop();
    playing(1, std::make_shared<const AudioMixerGroup>("Music", 0.5f));
    listen(*system);  // past the first one's fade-out and the new one's fade-in
    EXPECT_NEAR(listen(*system).left, reference * 0.5f, reference * 0.02f);
}

// A settings switch silences a group at once, also what is already playing, and gives it back.
TEST_F(AudioOutputNull, TheMixLevelOfAGroupSilencesItsSourcesAndNoOther) {
    AudioSource& music = playing(1, std::make_shared<const AudioMixerGroup>("Music", 1));
    listen(*system);
    const float reference = listen(*system).left;
    system->setGroupLevel("Music", 0);
    EXPECT_EQ(system->heardVolume(music), 0);
    world.frame(0.02f);
    listen(*system);  // the fade-out
    EXPECT_LT(listen(*system).left, 1e-6f);

    system->setUngroupedLevel(0);
    AudioSource& effect = playing(0.8f);
    EXPECT_EQ(system->heardVolume(effect), 0);
    system->setUngroupedLevel(1);
    EXPECT_FLOAT_EQ(system->heardVolume(effect), 0.8f);
    effect.stop();
    system->setGroupLevel("Music", 1);
    world.frame(0.02f);
    listen(*system);
    EXPECT_NEAR(listen(*system).left, reference, reference * 0.02f);
    EXPECT_FLOAT_EQ(system->groupLevel("SFX"), 1);  // never set
}

// The game's +z ahead is OpenAL's -z: a sound on the listener's right must come out on the right.
TEST_F(AudioOutputNull, PlacedSoundsArePannedFromTheListenersPose) {
    Object& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<AudioListener>();
    AudioSource& s = playing(1);
    s.setSpatialBlend(1);
    s.object().setPosition({3, 0, 0});
    world.frame(0.02f);
    listen(*system);
    const Loudness facingForward = listen(*system);
    EXPECT_GT(facingForward.right, 2 * facingForward.left);

    camera.setRotation(Quat::euler(0, 180, 0));  // turned round: the sound is now on the left
    world.frame(0.02f);
    listen(*system);
    const Loudness turned = listen(*system);
    EXPECT_GT(turned.left, 2 * turned.right);

    // Beyond minDistance it falls off as minDistance / distance.
    s.object().setPosition({0, 0, -3});
    world.frame(0.02f);
    listen(*system);
    const float near = listen(*system).left;
    s.object().setPosition({0, 0, -30});
    world.frame(0.02f);
    listen(*system);
    EXPECT_NEAR(listen(*system).left, near / 10, near / 10 * 0.05f);
}

TEST(AudioOutput, TheDefaultDeviceFallsBackToTheNullOutputWithOneLine) {
    log::Capture capture;
    testing::internal::CaptureStderr();
    rebound_test::TestWorld world;
    auto& system = world.addModule(std::make_unique<AudioSystem>(world, AudioOutput::Device));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(system.output(), AudioOutput::None);  // a device, or the null output without one
    // Without a sound card, one line says so; the sound libraries' own probing stays quiet.
    if (capture.lines().empty()) {
        EXPECT_EQ(printed, "");
    } else {
        EXPECT_EQ(capture.lines(), std::vector<std::string>{"sound is off: no sound device"});
        EXPECT_EQ(printed, "sound is off: no sound device\n");
    }
    auto& s = world.createObject("Speaker").addComponent<AudioSource>();
    s.setClip(sine(0.25f));
    s.play();
    world.frame(0.02f);
    EXPECT_TRUE(s.isPlaying());
}

TEST(AudioOutput, WithNoOutputAtAllSourcesStillKeepTime) {
    rebound_test::TestWorld world;
    auto& system = world.addModule(std::make_unique<AudioSystem>(world, AudioOutput::None));
    EXPECT_EQ(system.output(), AudioOutput::None);
    auto& s = world.createObject("Speaker").addComponent<AudioSource>();
    s.setClip(sine(0.25f));
    s.play();
    world.frame(0.02f);
    for (int i = 0; i < 2; ++i) world.frame(0.125f);
    EXPECT_FALSE(s.isPlaying());
    std::vector<float> stereo(8, 1.0f);
    EXPECT_FALSE(system.backend().render(stereo));
}

// The system is one of the modules a world is made with; a sound in a world without one is a
// programming error that names the missing module.
TEST(AudioOutputDeathTest, ASourceInAWorldWithoutSoundStopsNamingTheModule) {
    EXPECT_DEATH(
        {
            rebound_test::TestWorld world;
            world.createObject("Speaker").addComponent<AudioSource>();
        },
        "no AudioSystem");
}

}  // namespace
