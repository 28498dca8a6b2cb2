/*
 * Steps a world by hand and checks how audio sources keep time and what they ask of the output. In
 * most tests the backend is a recorder that plays nothing and keeps one entry for each voice now
 * sounding, to be compared with the state of the source. A source answers play() and stop() at
 * once, while its voice is brought in line by the world's next frame, so the tests step a frame
 * before they look at the backend. The last test builds its sources from scene data, with no
 * output at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "../case_named.h"
#include "platform/audio/audio.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_parser.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// Keeps what the AudioSystem asks of a backend, to check it against the sources.
class RecordingBackend final : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
    };
    // Voices sounding now, by the id that start() gave out. stop() removes the entry, so an empty
    // map means that nothing is heard.
    std::map<VoiceId, Voice> voices;
    // Both the number of starts and the last id given. Ids run 1, 2, 3 and are not reused, so a
    // restarted clip can be told from one that kept its voice.
    int starts = 0;
    Vec3 listenerPosition;
    Quat listenerRotation;

    AudioOutput output() const override { return AudioOutput::None; }
    VoiceId start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override {
        voices[++starts] = {std::move(clip), params};
        return starts;
    }
    void update(VoiceId voice, const VoiceParams& params) override {
        // at() throws for an id that was not started or has been stopped, so a stray update fails
        // the test instead of adding a voice.
        voices.at(voice).params = params;
    }
    void stop(VoiceId voice) override { voices.erase(voice); }
    void setListener(Vec3 position, Quat rotation) override {
        listenerPosition = position;
        listenerRotation = rotation;
    }
};

// At the default rate of 1000, half a second is 500 samples. The vector sets them all to zero.
std::shared_ptr<const AudioClip> silence(float seconds, int rate = 1000) {
    return std::make_shared<const AudioClip>(
        "silence", 1, rate, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate)));
}

constexpr float kFrame = 0.125f;  // exact in binary, so frame counts come out whole

class AudioPlayback : public testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<RecordingBackend>();
        // Taken before the pointer is moved into the AudioSystem, which owns the backend from then
        // on; this plain pointer is only for looking.
        backend = recording.get();
        world.addModule(std::make_unique<AudioSystem>(world, std::move(recording)));
        world.frame(0);  // the first frame is capped; get it out of the way
    }
    AudioSource& source(std::shared_ptr<const AudioClip> clip) {
        auto& s = world.createObject("Speaker").addComponent<AudioSource>();
        s.setClip(std::move(clip));
        return s;
    }

    World world;
    RecordingBackend* backend = nullptr;
};

struct PitchCase {
    const char* name;
    float pitch;
    float timeScale;
    // In frames of 0.125 s a one-second clip takes 8 at pitch 1, 4 at pitch 2 and 16 at pitch 0.5.
    // The time scale leaves it at 8, even when it is 0.
    int framesHeard;  // after the frame it starts in
};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

class AudioPlaybackPitch : public AudioPlayback, public testing::WithParamInterface<PitchCase> {};

// A one-second clip lasts 1 / pitch real seconds; the time scale does not touch it.
TEST_P(AudioPlaybackPitch, EndsAfterItsLengthOverPitchInRealTime) {
    world.time().timeScale = GetParam().timeScale;
    AudioSource& s = source(silence(1.0f));
    s.setPitch(GetParam().pitch);
    s.play();
    world.frame(kFrame);  // starts here
    ASSERT_EQ(backend->voices.size(), 1u);
    // The starting frame adds no time, so after i more frames the position is i * 0.125 * pitch.
    // For 8 frames the loop checks 1 to 7, and the frame after the loop is the eighth, which
    // reaches the end.
    for (int i = 1; i < GetParam().framesHeard; ++i) {
        world.frame(kFrame);
        ASSERT_TRUE(s.isPlaying()) << "frame " << i;
        EXPECT_FLOAT_EQ(s.time(), i * kFrame * GetParam().pitch);
    }
    EXPECT_EQ(backend->voices.size(), 1u);
    world.frame(kFrame);
    EXPECT_FALSE(s.isPlaying());
    // At the end the position goes back to 0 instead of staying at the clip's length, and the
    // voice is gone after the same frame.
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_TRUE(backend->voices.empty());
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioPlaybackPitch,
                         testing::Values(PitchCase{"AsRecorded", 1, 1, 8},
                                         PitchCase{"Double", 2, 1, 4},
                                         PitchCase{"Half", 0.5f, 1, 16},
                                         PitchCase{"SlowMotion", 1, 0.25f, 8},
                                         PitchCase{"Paused", 1, 0, 8}),
                         rebound_test::CaseNamed());

TEST_F(AudioPlayback, FrameTimesThatFallARoundingErrorShortStillEndOnTime) {
    AudioSource& s = source(silence(1.0f, 22050));
    s.play();
    world.frame(0.1f);
    // The frame before only starts the clip, so these nine bring it to about 0.9 s.
    for (int i = 0; i < 9; ++i) world.frame(0.1f);
    EXPECT_TRUE(s.isPlaying());
    // The end needs a small tolerance: a strict comparison with the clip's length would keep it
    // playing for one frame more.
    world.frame(0.1f);  // ten frames of 0.1 s sum to a hair under 1 in floating point
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioPlayback, StopEndsAtOncePlayRestartsAndLoopWraps) {
    AudioSource& s = source(silence(0.5f));
    s.play();
    world.frame(kFrame);
    world.frame(kFrame);
    s.stop();
    // Checked before another frame is stepped, since stop() must show on the source at once.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    world.frame(kFrame);
    EXPECT_TRUE(backend->voices.empty());

    s.setLoop(true);
    s.play();
    // The first of the seven frames only starts the clip. The other six add 0.75 s, and taking off
    // one length of 0.5 s leaves the 0.25 expected below.
    for (int i = 0; i < 7; ++i) world.frame(kFrame);  // 0.75 s heard of a 0.5 s clip
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.25f);

    s.play();  // again, from the start, on a fresh voice
    EXPECT_EQ(s.time(), 0.0f);
    world.frame(kFrame);
    // One start for each play(): the clip that was stopped, the looping one and its restart.
    // Wrapping round starts no new voice, and the restart has ended voice 2, so 3 is the only one
    // left.
    EXPECT_EQ(backend->starts, 3);
    EXPECT_EQ(backend->voices.size(), 1u);
    EXPECT_TRUE(backend->voices.contains(3));
}

TEST_F(AudioPlayback, PlayNeedsAClipAndAnActiveSourceAndANewClipStopsTheOld) {
    AudioSource& s = source(nullptr);
    s.play();
    EXPECT_FALSE(s.isPlaying());

    s.setClip(silence(1.0f));
    // With a clip now set, being disabled is the only thing left that can make play() do nothing.
    s.setEnabled(false);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);  // playOnAwake: enabling plays
    EXPECT_TRUE(s.isPlaying());

    // Setting another clip stops the source and does not start the new one by itself.
    s.setClip(silence(2.0f));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioPlayback, DeactivatingOrDestroyingTheObjectSilencesIt) {
    AudioSource& s = source(silence(1.0f));
    s.setPlayOnAwake(false);
    s.play();
    world.frame(kFrame);
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    world.frame(kFrame);
    EXPECT_TRUE(backend->voices.empty());

    AudioSource& other = source(silence(1.0f));
    other.play();
    world.frame(kFrame);
    // Counts this source alone, as the deactivated one has no voice any more.
    ASSERT_EQ(backend->voices.size(), 1u);
    // The reference is not used after this; the check looks only at the backend.
    world.destroy(other.object());
    world.frame(kFrame);
    EXPECT_TRUE(backend->voices.empty());
}

TEST_F(AudioPlayback, TheBackendHearsVolumeTimesGroupVolumeAtTheObjectsPosition) {
    AudioSource& s = source(silence(1.0f));
    s.object().setPosition({1, 2, 3});
    s.setVolume(0.5f);
    s.setOutputGroup(std::make_shared<const AudioMixerGroup>("SFX", 0.4f));
    s.setPitch(1.5f);
    s.setSpatialBlend(1);
    s.setMinDistance(10);
    s.setMaxDistance(40);
    s.play();
    world.frame(kFrame);
    ASSERT_EQ(backend->voices.size(), 1u);
    // A copy, so these values stay as they were when the next frame updates the voice.
    const VoiceParams p = backend->voices.begin()->second.params;
    EXPECT_EQ(backend->voices.begin()->second.clip, s.clip());
    // Source volume times group volume, 0.5 * 0.4.
    EXPECT_FLOAT_EQ(p.gain, 0.2f);
    EXPECT_EQ(p.position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(p.pitch, 1.5f);
    EXPECT_FLOAT_EQ(p.spatialBlend, 1);
    EXPECT_FLOAT_EQ(p.minDistance, 10);
    EXPECT_FLOAT_EQ(p.maxDistance, 40);

    // Changes while it plays reach the same voice.
    s.setOutputGroup(nullptr);
    s.object().setPosition({-4, 0, 0});
    world.frame(kFrame);
    const VoiceParams q = backend->voices.begin()->second.params;
    // Without a group the source's own volume stands alone.
    EXPECT_FLOAT_EQ(q.gain, 0.5f);
    EXPECT_EQ(q.position, Vec3(-4, 0, 0));
    EXPECT_EQ(backend->starts, 1);
}

TEST_F(AudioPlayback, SettersKeepValuesInRange) {
    AudioSource& s = source(nullptr);
    // Values out of range are clamped, not refused: a volume of 3 reads back as 1, and the
    // negative values below as 0.
    s.setVolume(3);
    s.setPitch(-1);
    s.setSpatialBlend(-0.5f);
    s.setMinDistance(-2);
    EXPECT_EQ(s.volume(), 1.0f);
    EXPECT_EQ(s.pitch(), 0.0f);
    EXPECT_EQ(s.spatialBlend(), 0.0f);
    EXPECT_EQ(s.minDistance(), 0.0f);
}

TEST_F(AudioPlayback, TheListenerFollowsTheFirstActiveListenerOnItsObject) {
    Object& spare = world.createObject("Spare");
    spare.setPosition({9, 9, 9});
    // Made first but disabled, so it has to be passed over in favour of the camera's listener.
    spare.addComponent<AudioListener>().setEnabled(false);
    Object& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<AudioListener>();
    camera.setPositionAndRotation({1, 2, 3}, Quat::euler(0, 90, 0));
    world.frame(kFrame);
    EXPECT_EQ(backend->listenerPosition, Vec3(1, 2, 3));
    EXPECT_EQ(backend->listenerRotation, Quat::euler(0, 90, 0));

    camera.setPosition({0, 5, -10});
    world.frame(kFrame);
    EXPECT_EQ(backend->listenerPosition, Vec3(0, 5, -10));
    // The system also keeps the position itself, and it must agree with what the backend was told.
    EXPECT_EQ(world.module<AudioSystem>()->listenerPosition(), Vec3(0, 5, -10));

    world.destroy(camera);
    // Steps a frame in which no listener is active. The spare is enabled only after that, so the
    // pose can come from no other object.
    world.frame(kFrame);
    spare.getComponent<AudioListener>()->setEnabled(true);
    world.frame(kFrame);
    EXPECT_EQ(backend->listenerPosition, Vec3(9, 9, 9));
}

// Scene data spells the fields as the code does and names clips and groups by file name.
TEST(AudioSceneData, SourcesAndListenersComeFromSceneData) {
    auto content = std::make_shared<Content>(REBOUND_CONTENT_DIR);
    // Makes the audio component types known to the content before the scene data names them.
    registerAudioComponents(content->components());
    World world(content);
    // Sources play and keep time without an output, so their state can be checked with no sound
    // device.
    world.addModule(std::make_unique<AudioSystem>(world, AudioOutput::None));
    SceneParser parser(world.content(), "inline.json", false);
    auto roots = parser.parseScene(Json::parse(R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
        {"name": "Bomb", "components": [{"type": "AudioSource", "clip": "fuse", "volume": 0.5,
            "pitch": 1.5, "spatialBlend": 1, "minDistance": 10, "maxDistance": 50, "loop": true,
            "playOnAwake": true, "outputGroup": "SFX"}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "fuse",
            "playOnAwake": false}]}]})"));
    ASSERT_TRUE(parser.errors().empty());
    // Parsing and checking are separate steps: the parser gathers errors of its own, and
    // validateFields reports fields that name an asset which cannot be found.
    ASSERT_TRUE(validateFields(roots, "inline.json", world.content()).empty());
    SceneBuilder builder(world);
    std::vector<Object*> built;
    // Built in the order of the scene data, so built[1] is the Bomb and built[2] is Quiet.
    for (const auto& root : roots) built.push_back(&builder.build(root, nullptr));
    builder.finish();

    const auto* bomb = built[1]->getComponent<AudioSource>();
    ASSERT_NE(bomb->clip(), nullptr);
    EXPECT_EQ(bomb->clip()->name(), "fuse");
    EXPECT_FLOAT_EQ(bomb->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(bomb->spatialBlend(), 1);
    EXPECT_FLOAT_EQ(bomb->minDistance(), 10);
    EXPECT_FLOAT_EQ(bomb->maxDistance(), 50);
    EXPECT_TRUE(bomb->loop());
    ASSERT_NE(bomb->outputGroup(), nullptr);
    EXPECT_EQ(bomb->outputGroup()->name(), "SFX");
    // Reads the group's volume from the asset, so changing it in the content does not break the
    // test.
    EXPECT_FLOAT_EQ(bomb->effectiveVolume(), 0.5f * bomb->outputGroup()->volume());
    // No frame has been stepped yet: playOnAwake alone set this source playing, and Quiet, which
    // turns it off, stays silent.
    EXPECT_TRUE(bomb->isPlaying());
    EXPECT_FALSE(built[2]->getComponent<AudioSource>()->isPlaying());

    auto bad = SceneParser(world.content(), "x.json", false).parseScene(Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "nope"}]},
        {"name": "B", "components": [{"type": "AudioSource", "outputGroup": "Loud"}]}]})"));
    // Both faults are reported in one pass, in scene order, each with its file, object, component
    // and field.
    EXPECT_THAT(validateFields(bad, "x.json", world.content()),
                testing::ElementsAre("x.json: A: AudioSource.clip: no audio asset \"nope\"",
                                     "x.json: B: AudioSource.outputGroup: no audio/groups asset "
                                     "\"Loud\""));
}

}  // namespace
