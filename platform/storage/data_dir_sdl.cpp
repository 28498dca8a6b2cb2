/*
 * Finds the per-user data folder through SDL and guards a folder with an flock on a file inside
 * it. The constructor makes one attempt and records the outcome; fd_ stays open only while the
 * lock is held, so the destructor and holds() both go by it.
 */
#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/folder_lock.h"
#include "platform/storage/pref_path.h"

namespace platform::storage {

std::optional<std::filesystem::path> systemPrefPath() {
    // SDL_GetPrefPath works without SDL_Init.
    char* raw = SDL_GetPrefPath("Quarn", "Rebound");
    if (raw == nullptr) return std::nullopt;
    std::filesystem::path path(raw);
    SDL_free(raw);
    return path;
}

// The folder is already on the file system, so there is nothing to copy.
void persistDataFolder() {}

namespace {
constexpr const char* kLockFile = "rebound.lock";
}  // namespace

FolderLock::FolderLock(const std::filesystem::path& dir) {
    // Opened for writing: where flock is carried by byte-range locks (NFS), an exclusive one
    // needs it.
    fd_ = ::open((dir / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        why_ = std::strerror(errno);
        return;
    }
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::HeldByAnother;
    } else {
        // Read before close(), which may overwrite errno.
        why_ = std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::holds(const std::filesystem::path& dir) const {
    struct stat held, now;
    // Device and inode together identify a file, so a lock file recreated under the same path does
    // not match.
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::stat((dir / kLockFile).c_str(), &now) == 0 &&
           held.st_dev == now.st_dev && held.st_ino == now.st_ino;
}

}  // namespace platform::storage
