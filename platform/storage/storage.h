#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The persistent data directory and the few file operations the game needs. Nothing here throws:
// failures come back as false or nullopt, and writes that fail leave a warning in the log.
namespace platform::storage {

// The folder where the game keeps its files, without a trailing separator; created if missing.
// Temporaries left by killed writes are cleared from it when it is first chosen.
// By default it is the system's per-application folder for Quarn/Rebound, falling back to
// $HOME/.local/share/Rebound and then /tmp/Rebound when the system cannot give one.
std::filesystem::path dataDir();

// Points the data directory elsewhere (tools, tests), creating it if missing. An empty path goes
// back to the default, worked out again on the next dataDir().
void setDataDir(std::filesystem::path dir);

// dataDir() as text, with no trailing separator.
std::string dataDirString();

// True for an existing regular file (or a link to one); false for folders and on any error.
bool fileExists(const std::filesystem::path& file);

// What is found at a path, for messages that tell a missing file from one that cannot be reached.
struct PathState {
    enum Kind { Missing, File, NotAFile, Unknown } kind = Missing;
    std::string why;  // for NotAFile and Unknown: "a folder", "Permission denied", ...
};
PathState inspect(const std::filesystem::path& path);

// Renames a damaged file to "<name>.bad", replacing the last one kept. False (with `why`) when
// the rename fails.
bool setAside(const std::filesystem::path& file, std::string& why);

// Removes the "<name>.tmp-<pid>" files that writes killed halfway left in `dir`, keeping those of
// processes still running.
void removeStaleTemporaries(const std::filesystem::path& dir);

// The whole file as bytes, or nullopt when it cannot be read or is not a regular file or holds
// more than `maxBytes` (with the reason in `why`, if given).
std::optional<std::string> readFile(const std::filesystem::path& file, std::string* why = nullptr,
                                    std::size_t maxBytes = SIZE_MAX);

// Replaces the file so that a reader sees either the old or the new contents, never a mix: the
// bytes go to "<name>.tmp-<pid>" in the same folder, are flushed to disk and then renamed over the
// target. On failure the temporary is removed, the old file is untouched, a warning names the file
// and the result is false.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes);

// Whether atomic writes wait for the disk (on by default). Tools that play many games into
// throwaway data folders turn it off: the swap stays atomic, it is only not made durable.
void setFlushToDisk(bool flush);

// True when a file was removed; false when there was none (or it is a folder, or removal failed).
bool deleteFile(const std::filesystem::path& file);

}  // namespace platform::storage
