// RIFF WAVE decoding. Every read is checked against the bytes there are: a chunk's stated size is
// never trusted past the end of the file.
#include <algorithm>
#include <array>
#include <optional>

#include "platform/audio/audio_clip.h"

namespace platform {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Also keeps the rate well within int, which decodeWav casts it to.
constexpr std::uint32_t kMaxSampleRate = 1'000'000;
// The tail of the KSDATAFORMAT_SUBTYPE_PCM GUID, after its leading 16-bit format code.
constexpr std::array<std::uint8_t, 14> kPcmGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Little-endian: bytes 44 AC (hex) read as 0xAC44, which is 44100. There is no bounds check here
// or in the helpers below, so callers make sure that the bytes exist.
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    // The upper half is widened to unsigned before the shift; as a plain int, a half of 0x8000 or
    // more would not fit once shifted by 16.
    return static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2))
                                                        << 16;
}
// The array of 5 is four letters and the terminator, which is not compared.
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}
std::string tagText(std::span<const std::uint8_t> b, std::size_t at) {
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = static_cast<char>(b[at + i]);
        // Bytes outside printable ASCII become '?', so a damaged tag still gives a readable error
        // message.
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

struct Format {
    int channels;
    std::uint32_t sampleRate;
    int bits;
    int blockAlign;
};

// Returns the format only if readSamples can handle it; otherwise it is empty and `error` holds
// the reason.
std::optional<Format> readFormat(std::span<const std::uint8_t> fmt, std::string& error) {
    if (fmt.size() < 16) {
        error = "fmt chunk is " + std::to_string(fmt.size()) + " bytes; it needs at least 16";
        return std::nullopt;
    }
    std::uint16_t tag = u16(fmt, 0);
    // The extensible form keeps the real format code at byte 24, with the 14 byte tail from 26 to
    // 39, hence the 40 bytes. If the tail differs, the tag stays 0xFFFE and is rejected below.
    if (tag == kFormatExtensible && fmt.size() >= 40 &&
        std::equal(kPcmGuidTail.begin(), kPcmGuidTail.end(), fmt.begin() + 26))
        tag = u16(fmt, 24);
    if (tag != kFormatPcm) {
        error = "unsupported encoding (format tag " + std::to_string(tag) + "); only PCM is read";
        return std::nullopt;
    }
    // Bits sit at byte 14 and block align at 12, so the reads follow the order of the struct's
    // fields, not of the file.
    const Format f{u16(fmt, 2), u32(fmt, 4), u16(fmt, 14), u16(fmt, 12)};
    // The checks build on each other: by the time block align is compared, channels and bits are
    // known to be good. Stereo at 16 bits must give 2 * 16 / 8 = 4.
    if (f.channels != 1 && f.channels != 2)
        error = std::to_string(f.channels) + " channels; only mono and stereo are read";
    else if (f.bits != 8 && f.bits != 16)
        error = std::to_string(f.bits) + "-bit samples; only 8 and 16 bits are read";
    else if (f.sampleRate == 0 || f.sampleRate > kMaxSampleRate)
        error = "sample rate " + std::to_string(f.sampleRate) + " is out of range";
    else if (f.blockAlign != f.channels * f.bits / 8)
        error = "block align " + std::to_string(f.blockAlign) + " does not fit " +
                std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits";
    else
        return f;
    // Reached only after one of the branches above has set the error.
    return std::nullopt;
}

std::vector<std::int16_t> readSamples(std::span<const std::uint8_t> data, const Format& f) {
    // A trailing partial frame is dropped.
    const std::size_t frames = data.size() / static_cast<std::size_t>(f.blockAlign);
    // With a block align of 4, 10 bytes of stereo hold 2 frames, so 4 samples are made and 2 bytes
    // are left over.
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(f.channels));
    // In 8-bit data, 0 becomes -32768, 128 becomes 0 and 255 becomes 32512. A 16-bit sample i
    // starts at byte 2 * i.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // 8-bit WAV samples are unsigned around 128; 16-bit ones are signed.
        samples[i] = f.bits == 8 ? static_cast<std::int16_t>((data[i] - 128) * 256)
                                 : static_cast<std::int16_t>(u16(data, 2 * i));
    }
    return samples;
}

}  // namespace

// Walks the chunks until it has both fmt and data, in either order, skipping others by their size.
// The contents are decoded only after the walk, since data can't be read without the format.
std::shared_ptr<const AudioClip> decodeWav(std::span<const std::uint8_t> bytes, std::string name,
                                           std::string& error) {
    if (bytes.size() < 12) {
        error = "too short for a RIFF WAVE header";
        return nullptr;
    }
    if (!tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    std::optional<std::span<const std::uint8_t>> fmt, data;
    std::size_t at = 12;
    // Chunks after the two we need are never read, so trailing junk does no harm.
    while (!(fmt && data)) {
        // `at` never passes the end, so this subtraction can't wrap around. Fewer than 8 bytes
        // can't hold another tag and size.
        if (bytes.size() - at < 8) {
            error = fmt ? "no data chunk" : "no fmt chunk";
            return nullptr;
        }
        const std::size_t size = u32(bytes, at + 4);
        const std::size_t left = bytes.size() - at - 8;
        // Also applies to chunks that would only be skipped, so a wrong size in any chunk before
        // the needed two are found ends the decoding.
        if (size > left) {
            error = "'" + tagText(bytes, at) + "' chunk claims " + std::to_string(size) +
                    " bytes but the file has only " + std::to_string(left) + " after its header";
            return nullptr;
        }
        const auto body = bytes.subspan(at + 8, size);
        // The first chunk of each kind counts; a later duplicate is skipped.
        if (tagIs(bytes, at, "fmt ") && !fmt) fmt = body;
        if (tagIs(bytes, at, "data") && !data) data = body;
        // A chunk of 7 bytes moves on by 8 + 7 + 1 = 16.
        at += 8 + size + (size & 1);  // chunks are padded to an even size
        // An odd-sized last chunk may lack its padding byte, which would put `at` one past the
        // end.
        at = std::min(at, bytes.size());
    }
    // Both spans are set here, as the loop has no other way out except returning null.
    const auto format = readFormat(*fmt, error);
    if (!format) return nullptr;
    return std::make_shared<const AudioClip>(std::move(name), format->channels,
                                             static_cast<int>(format->sampleRate),
                                             readSamples(*data, *format));
}

}  // namespace platform
