#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// How a kind of asset is found and read. A specialisation gives the folder under content/, the
// file extension, and a loader:
//     template <> struct AssetTraits<AudioClip> {
//         static constexpr const char* folder = "audio";
//         static constexpr const char* extension = ".wav";
//         static std::shared_ptr<const AudioClip> load(const std::filesystem::path& file,
//                                                      std::string& error);
//     };
// Scene data then names such an asset by its file name without the extension.
template <class T>
struct AssetTraits;

// True for a name or path that stays inside the content folder: relative, with no empty, "." or
// ".." parts and no backslashes. Every name in content that picks a file must be one.
bool isContentPath(std::string_view path);

template <class T>
concept Asset = requires(const std::filesystem::path& file, std::string& error) {
    { AssetTraits<T>::folder } -> std::convertible_to<const char*>;
    { AssetTraits<T>::extension } -> std::convertible_to<const char*>;
    { AssetTraits<T>::load(file, error) } -> std::convertible_to<std::shared_ptr<const T>>;
};

}  // namespace platform
