/*
 * Loads WAV files into shared, read-only clips and works out a clip's length. load reads the whole
 * file, passes the bytes to decodeWav with the file's stem as the clip's name, and puts the file
 * name in front of whatever reason comes back.
 */
#include "platform/audio/audio_clip.h"

#include <cassert>

#include "platform/storage/storage.h"

namespace platform {

AudioClip::AudioClip(std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {
    assert((channels == 1 || channels == 2) && sampleRate > 0);
    // frameCount() divides by the channel count, so a partial frame would be silently lost there.
    assert(samples_.size() % static_cast<std::size_t>(channels) == 0);
}

float AudioClip::length() const {
    // Seconds at pitch 1: 66150 frames at 44100 Hz give 1.5.
    return static_cast<float>(static_cast<double>(frameCount()) / sampleRate_);
}

std::shared_ptr<const AudioClip> AssetTraits<AudioClip>::load(const std::filesystem::path& file,
                                                              std::string& error) {
    std::string why;
    const auto bytes = storage::readFile(file, &why);
    if (!bytes) {
        error = "cannot read " + file.filename().string() + ": " + why;
        return nullptr;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    auto clip = decodeWav({data, bytes->size()}, file.stem().string(), error);
    if (!clip) error = file.filename().string() + ": " + error;
    return clip;
}

}  // namespace platform
