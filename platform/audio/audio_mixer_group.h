#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/json_fwd.h"
#include "platform/scene/assets.h"

namespace platform {

class JsonReader;

// A named bus that sources are routed to. Its volume multiplies the volume of every source routed
// to it. Scene data names groups by file name: content/audio/groups/NAME.json, which holds
// {"volume": V} with V from 0 to 1 (1 when left out).
class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name, float volume = 1)
        : name_(std::move(name)), volume_(volume) {}

    const std::string& name() const { return name_; }
    float volume() const { return volume_; }

    // Reads a group file's document; null with the reader's error set when it is malformed.
    [[nodiscard]] static std::shared_ptr<const AudioMixerGroup> fromJson(std::string name,
                                                                         const Json& document,
                                                                         JsonReader& in);

private:
    std::string name_;
    float volume_;
};

template <>
struct AssetTraits<AudioMixerGroup> {
    static constexpr const char* folder = "audio/groups";
    static constexpr const char* extension = ".json";
    // The error names the file.
    [[nodiscard]] static std::shared_ptr<const AudioMixerGroup> load(
        const std::filesystem::path& file, std::string& error);
};

}  // namespace platform
