#pragma once

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The persistent data directory and the few file operations the game needs. Nothing here throws:
// failures come back as false or nullopt, and writes that fail leave a warning in the log.
namespace platform::storage {

// The folder where the game keeps its files, without a trailing separator; created if missing.
// When it is chosen this process takes its hold on it (FolderLock), unless another copy of the
// game holds it, and the holder clears the temporaries left by killed writes.
// By default it is the system's per-application folder for Quarn/Rebound, falling back to
// $HOME/.local/share/Rebound and then /tmp/Rebound when the system cannot give one.
std::filesystem::path dataDir();

// Points the data directory elsewhere (tools, tests), creating it if missing. An empty path goes
// back to the default, worked out again on the next dataDir(). Choosing the folder again keeps
// its hold, or tries again to take it.
void setDataDir(std::filesystem::path dir);

// True while another copy of the game holds the data folder (it chose the folder first and still
// runs): this one reads the folder's files but never changes them. Writing, deleting or setting
// aside a file in it fails at once, without a warning of its own.
bool dataDirHeldByAnotherCopy();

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
[[nodiscard]] bool setAside(const std::filesystem::path& file, std::string& why);

// Removes the "<name>.tmp-<pid>" files that writes killed halfway left in `dir`, keeping those of
// processes still running.
void removeStaleTemporaries(const std::filesystem::path& dir);

// The whole file as bytes, or nullopt when it cannot be read or is not a regular file or holds
// more than `maxBytes` (with the reason in `why`, if given).
[[nodiscard]] std::optional<std::string> readFile(const std::filesystem::path& file,
                                                  std::string* why = nullptr,
                                                  std::size_t maxBytes = SIZE_MAX);

// Replaces the file so that a reader sees either the old or the new contents, never a mix: the
// bytes go to "<name>.tmp-<pid>" in the same folder, are flushed to disk and then renamed over the
// target. On failure the temporary is removed, the old file is untouched, a warning names the file
// and the result is false, with the step that failed and why in `why`, if given ("rename:
// Permission denied").
[[nodiscard]] bool writeFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                                   std::string* why = nullptr);

// A write handed to the writer thread: whether it is done and how it went.
class PendingWrite {
public:
    enum class Outcome { Queued, Written, Failed };
    PendingWrite() = default;
    PendingWrite(std::filesystem::path file, std::shared_ptr<std::atomic<Outcome>> state)
        : file_(std::move(file)), state_(std::move(state)) {}

    // False while queued or being written; true for no write at all.
    bool done() const;
    // True once the write ended without replacing the file (the warning is in the log).
    bool failed() const;
    // Returns once this file's queued writes have landed.
    void wait() const;

private:
    std::filesystem::path file_;
    std::shared_ptr<std::atomic<Outcome>> state_;
};

// writeFileAtomic on the writer thread, so the caller never waits for the disk. Writes land in
// the order they were queued; a write still waiting takes the bytes of a later one to the same
// file. Reading, inspecting, setting aside, deleting or writing that file at once first waits for
// them, as does a change of data folder, and they are all written out before the program exits.
// Without threads (the browser build), or without the flush to disk, the write is done at once.
PendingWrite writeFileAtomicSoon(const std::filesystem::path& file, std::string bytes);

// Returns once the queued writes to `file` have landed.
void finishWrite(const std::filesystem::path& file);

// Returns once every queued write has landed (before quitting, or before reading the folder).
void finishWrites();

// Whether atomic writes wait for the disk (on by default). Tools that play many games into
// throwaway data folders turn it off: the swap stays atomic, it is only not made durable.
void setFlushToDisk(bool flush);

// True when a file was removed; false when there was none (or it is a folder, or removal failed).
[[nodiscard]] bool deleteFile(const std::filesystem::path& file);

}  // namespace platform::storage
