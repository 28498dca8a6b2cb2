#pragma once

#include <filesystem>
#include <string>

namespace platform::storage {

// This process's hold on a data folder, so that two copies of the game on one folder never write
// over each other's progress: the first to take it keeps it while it plays there, and a later one
// only reads. On the desktop it is an advisory lock on "rebound.lock" in the folder, which the
// system drops when the process ends, however it ends, so a killed copy never leaves the folder
// locked; a forked child shares its parent's hold. The browser's page keeps its own storage and
// always holds its folder.
class FolderLock {
public:
    enum class State {
        Held,
        HeldByAnother,  // another process holds the folder
        Unavailable,    // the lock cannot be taken at all (see why())
    };

    // Takes the hold at once, or finds it taken; never waits for it.
    explicit FolderLock(const std::filesystem::path& dir);
    // Lets go by closing, never by unlocking: a forked child's copy must not free its parent's.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    const std::string& why() const { return why_; }

    // True while this holds the lock that `dir` has now: a folder removed and made again has a
    // new one, which this does not hold.
    bool holds(const std::filesystem::path& dir) const;

private:
    [[maybe_unused]] int fd_ = -1;  // the open lock file, on the desktop
    State state_ = State::Unavailable;
    std::string why_;
};

}  // namespace platform::storage
