#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/assets.h"

namespace platform {

// A sound held in memory: 16-bit PCM samples, interleaved when stereo. Scene data names clips by
// file name: content/audio/NAME.wav.
class AudioClip {
public:
    // `samples` holds whole frames: channels (1 or 2) samples each.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Seconds, at pitch 1.
    float length() const;

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

// Reads a RIFF WAVE file of 8- or 16-bit PCM, mono or stereo, at any rate. Anything else, and
// any file that is cut short or whose chunks do not add up, gives null and a reason in `error`.
[[nodiscard]] std::shared_ptr<const AudioClip> decodeWav(std::span<const std::uint8_t> bytes,
                                                         std::string name, std::string& error);

template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* folder = "audio";
    static constexpr const char* extension = ".wav";
    // The error names the file.
    [[nodiscard]] static std::shared_ptr<const AudioClip> load(const std::filesystem::path& file,
                                                               std::string& error);
};

}  // namespace platform
