/*
 * Builds WAVE files byte by byte in memory and checks what the decoder makes of them: the samples
 * of good files, the exact message for bad ones, and the result at every possible cut. The
 * builders nest, sample bytes going into a chunk and chunks into a RIFF body, so a test can
 * falsify one field and leave the rest right. Mixer groups are parsed straight from JSON text.
 * Other tests go through Content, which finds clips and groups by name, in the fixtures and in the
 * game's own content folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "../case_named.h"
#include "platform/audio/audio.h"
#include "platform/core/json_reader.h"
#include "platform/core/json_text.h"
#include "platform/scene/content.h"

using namespace platform;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF stores its numbers: 1000, or 0x03E8, is written as E8 03.
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so that together with put16 the four bytes come out little-endian.
void put32(Bytes& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}
// A chunk whose header may claim a size other than its body's.
Bytes chunk(const char* id, const Bytes& body, std::optional<std::uint32_t> claimed = {}) {
    // Copies exactly four characters and no terminating zero, so an id must be four long; that is
    // why "fmt " ends in a blank.
    Bytes b(id, id + 4);
    put32(b, claimed.value_or(static_cast<std::uint32_t>(body.size())));
    b.insert(b.end(), body.begin(), body.end());
    // Chunks start at even offsets. The pad byte follows an odd body but is not counted in the
    // size: a body of 3 bytes claims 3 and takes up 8 + 4.
    if (body.size() % 2) b.push_back(0);
    return b;
}
Bytes fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
          std::optional<std::uint16_t> blockAlign = {}) {
    // Bytes in one frame, so 2 channels of 16 bits give 4. A caller passes its own value to make
    // the field contradict the others.
    const std::uint16_t align = blockAlign.value_or(channels * bits / 8);
    Bytes b;
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second. It follows the block align given, so a falsified align changes this field
    // as well.
    put32(b, rate * align);
    put16(b, align);
    put16(b, bits);
    return chunk("fmt ", b);
}
// WAVE_FORMAT_EXTENSIBLE with the PCM sub-format.
Bytes extensibleFmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes b = fmt(0xFFFE, channels, rate, bits);
    // Drops the 8-byte chunk header and keeps the 16-byte body, so the extension can be appended
    // and the whole wrapped again with its right size.
    b.erase(b.begin(), b.begin() + 8);
    // Length of the extension after this field: 2 bytes of valid bits, 4 of channel mask and 16 of
    // sub-format make 22.
    put16(b, 22);
    put16(b, bits);
    put32(b, 0x4);  // channel mask
    const Bytes pcmGuid = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                           0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), pcmGuid.begin(), pcmGuid.end());
    return chunk("fmt ", b);
}
Bytes pcm16(std::initializer_list<std::int16_t> samples) {
    Bytes b;
    // The cast keeps the bits of a negative sample, so -5 is written as FB FF.
    for (auto s : samples) put16(b, static_cast<std::uint16_t>(s));
    return b;
}
Bytes riff(std::initializer_list<Bytes> chunks) {
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b = {'R', 'I', 'F', 'F'};
    // Counts what follows the field, the WAVE mark included, and so is 8 less than the length of
    // the file.
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
// Used to shorten a file while its size fields go on claiming the full length.
Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// 52 bytes in all: 12 of RIFF header, 24 of format chunk and 16 of data chunk. The samples include
// both ends of the 16-bit range. It serves whole as a good file and cut short as a bad one.
const Bytes kMono16 = riff({fmt(1, 1, 8000, 16), chunk("data", pcm16({0, 1000, -32768, 32767}))});

struct GoodWav {
    const char* name;
    Bytes file;
    int channels;
    int rate;
    std::vector<std::int16_t> samples;
};

// GoogleTest prints a parameter through this; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const GoodWav& c, std::ostream* os) { *os << c.name; }

class AudioWavGood : public testing::TestWithParam<GoodWav> {};

TEST_P(AudioWavGood, DecodesToSixteenBitSamples) {
    const GoodWav& c = GetParam();
    std::string error;
    auto clip = decodeWav(c.file, "clip", error);
    // Stops the test here, as the clip is dereferenced from the next line on.
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "clip");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_THAT(clip->samples(), ElementsAreArray(c.samples));
}

// An 8-bit sample b becomes (b - 128) * 256, so 0 gives -32768, 255 gives 32512 and 64 gives
// -16384. In PartialFrame a frame takes 4 bytes, so the 6 bytes of data hold one whole frame and
// the last two are left out.
INSTANTIATE_TEST_SUITE_P(
    Files, AudioWavGood,
    testing::Values(
        GoodWav{"Mono16", kMono16, 1, 8000, {0, 1000, -32768, 32767}},
        // 8-bit samples are unsigned around 128.
        GoodWav{"Stereo8",
                riff({fmt(1, 2, 11025, 8), chunk("data", {0, 128, 255, 64})}),
                2,
                11025,
                {-32768, 0, 32512, -16384}},
        // Chunks the reader does not know, one of odd size (padded), before and between.
        GoodWav{"OtherChunksAndPadding",
                riff({chunk("LIST", {1, 2, 3}), fmt(1, 1, 22050, 16), chunk("fact", {9, 9, 9, 9}),
                      chunk("data", pcm16({-5, 5}))}),
                1,
                22050,
                {-5, 5}},
        GoodWav{"ExtensiblePcm",
                riff({extensibleFmt(2, 44100, 16), chunk("data", pcm16({1, 2, 3, 4}))}),
                2,
                44100,
                {1, 2, 3, 4}},
        // A partial last frame is dropped rather than read past.
        GoodWav{"PartialFrame",
                riff({fmt(1, 2, 8000, 16), chunk("data", {1, 0, 2, 0, 3, 0})}),
                2,
                8000,
                {1, 2}}),
    rebound_test::CaseNamed());

struct BadWav {
    const char* name;
    Bytes file;
    const char* error;
};

void PrintTo(const BadWav& c, std::ostream* os) { *os << c.name; }

class AudioWavBad : public testing::TestWithParam<BadWav> {};

TEST_P(AudioWavBad, SaysWhyItCannotBeRead) {
    std::string error;
    EXPECT_EQ(decodeWav(GetParam().file, "clip", error), nullptr);
    // The whole text is compared, so rewording a message in the decoder means changing it here
    // too.
    EXPECT_EQ(error, GetParam().error);
}

// NotRiff is 20 bytes long so that it is not refused for its length first. FmtCutShort keeps the
// RIFF header, the chunk header and 10 of the 16 bytes of body. BadBlockAlign claims 3 where one
// channel of 16 bits takes 2.
INSTANTIATE_TEST_SUITE_P(
    Files, AudioWavBad,
    testing::Values(
        BadWav{"TruncatedHeader", cut(kMono16, 10), "too short for a RIFF WAVE header"},
        BadWav{"NotRiff", Bytes(20, 'x'), "not a RIFF WAVE file"},
        BadWav{"FmtCutShort", cut(kMono16, 12 + 8 + 10),
               "'fmt ' chunk claims 16 bytes but the file has only 10 after its header"},
        BadWav{"DataLongerThanFile",
               riff({fmt(1, 1, 8000, 16), chunk("data", pcm16({1, 2, 3, 4}), 1000)}),
               "'data' chunk claims 1000 bytes but the file has only 8 after its header"},
        BadWav{"NoDataChunk", riff({fmt(1, 1, 8000, 16)}), "no data chunk"},
        BadWav{"FmtTooSmall", riff({chunk("fmt ", Bytes(14, 1)), chunk("data", {})}),
               "fmt chunk is 14 bytes; it needs at least 16"},
        BadWav{"FloatFormatTag", riff({fmt(3, 1, 8000, 32), chunk("data", Bytes(8, 0))}),
               "unsupported encoding (format tag 3); only PCM is read"},
        BadWav{"TwentyFourBit", riff({fmt(1, 1, 8000, 24), chunk("data", Bytes(6, 0))}),
               "24-bit samples; only 8 and 16 bits are read"},
        BadWav{"ThreeChannels", riff({fmt(1, 3, 8000, 16), chunk("data", Bytes(6, 0))}),
               "3 channels; only mono and stereo are read"},
        BadWav{"ZeroRate", riff({fmt(1, 1, 0, 16), chunk("data", Bytes(2, 0))}),
               "sample rate 0 is out of range"},
        BadWav{"BadBlockAlign", riff({fmt(1, 1, 8000, 16, 3), chunk("data", Bytes(6, 0))}),
               "block align 3 does not fit 1 channels of 16 bits"}),
    rebound_test::CaseNamed());

// Every cut of a file either fails with a reason or, once the data chunk is whole, decodes the
// same samples: nothing past the end is ever read.
TEST(AudioWavCuts, EveryPrefixFailsCleanlyUntilTheDataIsWhole) {
    const Bytes data = pcm16({7, -7, 300});
    const Bytes file = riff({chunk("LIST", {1, 2, 3}), fmt(1, 1, 8000, 16), chunk("data", data),
                             chunk("junk", Bytes(16, 0xEE))});
    // The junk chunk is 8 bytes of header and 16 of body, so the data chunk ends 24 bytes before
    // the end.
    const std::size_t dataEnd = file.size() - 24;  // before the junk chunk
    // Runs from the empty input up to and including the uncut file.
    for (std::size_t size = 0; size <= file.size(); ++size) {
        std::string error;
        // The RIFF size still claims the whole file. From dataEnd on the decoder must therefore
        // accept a file shorter than its header says, even one cut inside the header of the junk
        // chunk.
        auto clip = decodeWav(std::span(file).first(size), "cut", error);
        if (size < dataEnd) {
            EXPECT_EQ(clip, nullptr) << size;
            EXPECT_FALSE(error.empty()) << size;
        } else {
            ASSERT_NE(clip, nullptr) << size << ": " << error;
            EXPECT_THAT(clip->samples(), ElementsAreArray({7, -7, 300}));
        }
    }
}

TEST(AudioClipLength, IsFramesOverRateWhateverTheChannels) {
    // Samples are divided by the channels first: 8000 stereo samples are 4000 frames, which last
    // 0.5 s at 8000 Hz. A clip without samples has length 0.
    EXPECT_FLOAT_EQ(AudioClip("m", 1, 22050, std::vector<std::int16_t>(44100)).length(), 2.0f);
    EXPECT_FLOAT_EQ(AudioClip("s", 2, 8000, std::vector<std::int16_t>(8000)).length(), 0.5f);
    EXPECT_FLOAT_EQ(AudioClip("e", 1, 8000, {}).length(), 0.0f);
}

TEST(AudioAssets, ContentNamesClipsAndGroupsByFileName) {
    Content content(std::string(REBOUND_TEST_FIXTURES) + "/audio");
    std::string error;
    auto beep = content.asset<AudioClip>("beep", error);
    ASSERT_NE(beep, nullptr) << error;
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_EQ(content.asset<AudioClip>("beep", error), beep);  // read once, shared

    EXPECT_EQ(content.asset<AudioClip>("truncated", error), nullptr);
    // The decoder's own message, with the name of the file put in front.
    EXPECT_EQ(error,
              "truncated.wav: 'data' chunk claims 2000 bytes but the file has only 100 after "
              "its header");

    auto quiet = content.asset<AudioMixerGroup>("Quiet", error);
    ASSERT_NE(quiet, nullptr) << error;
    EXPECT_EQ(quiet->name(), "Quiet");
    EXPECT_FLOAT_EQ(quiet->volume(), 0.25f);
    EXPECT_EQ(content.asset<AudioMixerGroup>("Broken", error), nullptr);
    EXPECT_EQ(error, "audio/groups/Broken.json: volume: expected a number from 0 to 1");
}

struct GroupCase {
    const char* json;
    float volume;       // when it parses
    const char* error;  // empty: it parses
};

void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.json;
    if (*c.error) *os << " fails: " << c.error;
    else *os << " reads " << c.volume;
}

class AudioMixerGroupFile : public testing::TestWithParam<GroupCase> {};

TEST_P(AudioMixerGroupFile, ReadsTheVolumeOrSaysWhyNot) {
    std::string error;
    JsonReader in("");
    const auto document = parseJsonText(GetParam().json, error);
    // Two stages can fail. Broken JSON never gets here and leaves the message of parseJsonText in
    // error; a wrong value or key is noted by the reader, whose message then takes its place.
    auto group = document ? AudioMixerGroup::fromJson("G", *document, in) : nullptr;
    if (document) error = in.error();
    if (*GetParam().error) {
        EXPECT_EQ(group, nullptr);
        EXPECT_EQ(error, GetParam().error);
    } else {
        ASSERT_NE(group, nullptr) << error;
        EXPECT_FLOAT_EQ(group->volume(), GetParam().volume);
    }
}

// An object without a volume reads as 1, and 0 is a valid volume. Unknown keys are refused, so a
// misspelt one cannot pass as the default.
INSTANTIATE_TEST_SUITE_P(
    Files, AudioMixerGroupFile,
    testing::Values(GroupCase{R"({"volume": 0.3})", 0.3f, ""}, GroupCase{"{}", 1, ""},
                    GroupCase{R"({"volume": 0})", 0, ""},
                    GroupCase{R"({"volume": 1.5})", 0, "volume: expected a number from 0 to 1"},
                    GroupCase{R"({"volume": "loud"})", 0, "volume: expected a number from 0 to 1"},
                    GroupCase{R"({"gain": 1})", 0, "gain: unknown key"},
                    GroupCase{"[1]", 0, "expected an object"},
                    GroupCase{"{", 0,
                              "line 1, column 2: syntax error while parsing object key - "
                              "unexpected end of input; expected string literal"}),
    rebound_test::CaseNamed());

// The game's own clips and groups, as the generator wrote them.
struct ShippedClip {
    const char* name;
    float seconds;
};

void PrintTo(const ShippedClip& c, std::ostream* os) { *os << c.name; }

class AudioContent : public testing::TestWithParam<ShippedClip> {};

TEST_P(AudioContent, ClipIsShortMono16BitAndAudible) {
    Content content(REBOUND_CONTENT_DIR);
    std::string error;
    auto clip = content.asset<AudioClip>(GetParam().name, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 22050);
    // Allows a millisecond, which is about 22 samples at this rate.
    EXPECT_NEAR(clip->length(), GetParam().seconds, 0.001f);
    int peak = 0;
    // Taken as int because 32768, the size of the lowest sample, does not fit in 16 bits.
    for (auto s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Nearly half of full scale, so a clip that came out silent or very faint fails.
    EXPECT_GT(peak, 16000);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, AudioContent,
    testing::Values(ShippedClip{"throw_1", 0.35f}, ShippedClip{"throw_2", 0.3f},
                    ShippedClip{"hit_enemy", 0.25f}, ShippedClip{"wall_hit", 0.06f},
                    ShippedClip{"explosion", 0.8f}, ShippedClip{"fuse", 2.0f},
                    ShippedClip{"glass_break", 0.6f}, ShippedClip{"button", 0.1f}),
    rebound_test::CaseNamed());

TEST(AudioContentFuse, LastsExactlyTwoSecondsForTheBombsFuse) {
    Content content(REBOUND_CONTENT_DIR);
    std::string error;
    auto fuse = content.asset<AudioClip>("fuse", error);
    ASSERT_NE(fuse, nullptr) << error;
    // Compared exactly, without the millisecond allowed above: 44100 samples at 22050 Hz divide to
    // 2 with no rounding.
    EXPECT_EQ(fuse->length(), 2.0f);
}

TEST(AudioContentGroups, TheGameHasAmbientMusicAndEffectsGroups) {
    Content content(REBOUND_CONTENT_DIR);
    for (const char* name : {"Ambient", "Music", "SFX"}) {
        std::string error;
        // Only asks that the group loads; its volume can be tuned without touching this test.
        EXPECT_NE(content.asset<AudioMixerGroup>(name, error), nullptr) << name << ": " << error;
    }
}

}  // namespace
