#include "platform/audio/audio_mixer_group.h"

#include <fstream>
#include <sstream>

#include "platform/core/json_text.h"

namespace platform {

std::shared_ptr<const AudioMixerGroup> AudioMixerGroup::parse(std::string name,
                                                              std::string_view json,
                                                              std::string& error) {
    const auto parsed = parseJsonText(json, error);
    if (!parsed) return nullptr;
    const auto& doc = *parsed;
    if (!doc.is_object()) {
        error = "a mixer group must be an object";
        return nullptr;
    }
    float volume = 1;
    for (const auto& [key, value] : doc.items()) {
        if (key != "volume") {
            error = "unknown key \"" + key + "\"";
            return nullptr;
        }
        if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 1) {
            error = "volume: expected a number from 0 to 1";
            return nullptr;
        }
        volume = value.get<float>();
    }
    return std::make_shared<const AudioMixerGroup>(std::move(name), volume);
}

std::shared_ptr<const AudioMixerGroup> AssetTraits<AudioMixerGroup>::load(
    const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "cannot read " + file.filename().string();
        return nullptr;
    }
    auto group = AudioMixerGroup::parse(file.stem().string(), text.str(), error);
    if (!group) error = file.filename().string() + ": " + error;
    return group;
}

}  // namespace platform
