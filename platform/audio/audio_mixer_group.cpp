/*
 * Builds a mixer group from its JSON file. load parses the file and passes the document to
 * fromJson, which checks it; both use one JsonReader, so its error covers a failed parse as well
 * as a bad volume.
 */
#include "platform/audio/audio_mixer_group.h"

#include "platform/core/json_reader.h"

namespace platform {

std::shared_ptr<const AudioMixerGroup> AudioMixerGroup::fromJson(std::string name,
                                                                 const Json& document,
                                                                 JsonReader& in) {
    if (!in.object(document, "", {"volume"})) return nullptr;
    const auto given = document.find("volume");
    // A missing key means 1; a key that is present must yield a number, and both 0 and 1 pass.
    const auto volume = given == document.end() ? 1.0f : finiteFloat(*given);
    if (!volume || *volume < 0 || *volume > 1) {
        in.fail("volume", "expected a number from 0 to 1");
        return nullptr;
    }
    return std::make_shared<const AudioMixerGroup>(std::move(name), *volume);
}

std::shared_ptr<const AudioMixerGroup> AssetTraits<AudioMixerGroup>::load(
    const std::filesystem::path& file, std::string& error) {
    JsonReader in(std::string(folder) + "/" + file.filename().string());
    const auto document = in.parse(file);
    auto group =
        document ? AudioMixerGroup::fromJson(file.stem().string(), *document, in) : nullptr;
    if (!group) error = in.error();
    return group;
}

}  // namespace platform
