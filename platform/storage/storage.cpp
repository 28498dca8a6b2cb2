#include "platform/storage/storage.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/folder_lock.h"
#include "platform/storage/pref_path.h"
#include "platform/storage/replace_file.h"

namespace fs = std::filesystem;

namespace platform::storage {
namespace {

// The data folder and this process's hold on it.
struct ChosenDir {
    explicit ChosenDir(fs::path dir) : path(std::move(dir)), lock(path) {}
    fs::path path;
    FolderLock lock;
};

std::optional<ChosenDir>& chosenDir() {
    static std::optional<ChosenDir> dir;
    return dir;
}

// "/a/b/" and "/a/b" name the same folder; keep the form without the separator (except "/").
fs::path withoutTrailingSeparator(fs::path dir) {
    dir = dir.lexically_normal();
    if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();
    return dir;
}

bool ensureDirectory(const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    return fs::is_directory(dir, error);
}

fs::path defaultDir() {
    if (auto pref = systemPrefPath(); pref && ensureDirectory(*pref)) {
        return withoutTrailingSeparator(*pref);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        fs::path dir = fs::path(home) / ".local" / "share" / "Rebound";
        if (ensureDirectory(dir)) return withoutTrailingSeparator(dir);
    }
    fs::path dir = fs::path("/tmp") / "Rebound";
    if (!ensureDirectory(dir)) {
        log::warning("Could not create the data directory '" + dir.string() + "'");
    }
    return dir;
}

// Writes all of bytes to fd, resuming after interrupts and short writes.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. Best effort: the new contents are already safe in the file.
void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Closes fd if open, drops the temporary and reports the step that failed with its errno.
bool refuseWrite(const fs::path& file, const std::string& reason, std::string* why) {
    log::warning("Could not write file '" + file.string() + "' (" + reason + ")");
    if (why) *why = reason;
    return false;
}

bool failWrite(const fs::path& file, const fs::path& temporary, const char* step, std::string* why,
               int fd = -1) {
    const std::string reason = std::string(step) + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    return refuseWrite(file, reason, why);
}

// Makes `dir` the data folder, holding it unless another copy of the game does. Choosing the
// folder held already keeps the hold; any other lets go of the last one.
void choose(fs::path dir) {
    auto& chosen = chosenDir();
    if (chosen && chosen->lock.holds(dir)) {
        chosen->path = std::move(dir);
    } else {
        chosen.reset();
        chosen.emplace(std::move(dir));
        if (chosen->lock.state() == FolderLock::State::Unavailable) {
            log::warning("Could not lock the data folder '" + chosen->path.string() + "' (" +
                         chosen->lock.why() +
                         "); another copy of Rebound on it could write over its progress");
        }
    }
    // The temporaries of killed writes are the holder's to clear.
    if (chosen->lock.state() != FolderLock::State::HeldByAnother) {
        removeStaleTemporaries(chosen->path);
    }
}

}  // namespace

bool mayChange(const fs::path& file) {
    const auto& chosen = chosenDir();
    if (!chosen || chosen->lock.state() != FolderLock::State::HeldByAnother) return true;
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    const fs::path inside =
        (error ? file : absolute).lexically_normal().lexically_relative(chosen->path);
    return inside.empty() || *inside.begin() == "..";
}

fs::path dataDir() {
    if (!chosenDir()) choose(defaultDir());
    return chosenDir()->path;
}

void setDataDir(fs::path dir) {
    finishWrites();  // what was queued for the old folder lands there first
    if (dir.empty()) {
        chosenDir().reset();
        return;
    }
    std::error_code error;
    fs::path absolute = fs::absolute(dir, error);
    dir = withoutTrailingSeparator(error ? dir : absolute);
    if (!ensureDirectory(dir)) {
        log::warning("Could not create the data directory '" + dir.string() + "'");
    }
    choose(std::move(dir));
}

bool dataDirHeldByAnotherCopy() {
    dataDir();
    return chosenDir()->lock.state() == FolderLock::State::HeldByAnother;
}

std::string dataDirString() {
    return dataDir().string();
}

bool fileExists(const fs::path& file) {
    finishWrite(file);
    std::error_code error;
    return fs::is_regular_file(file, error);
}

PathState inspect(const fs::path& path) {
    finishWrite(path);
    std::error_code error;
    const auto status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return {};
    if (error) return {PathState::Unknown, error.message()};
    if (status.type() == fs::file_type::regular) return {PathState::File, ""};
    return {PathState::NotAFile,
            status.type() == fs::file_type::directory ? "a folder" : "not a regular file"};
}

std::optional<std::string> readFile(const fs::path& file, std::string* why, std::size_t maxBytes) {
    const auto state = inspect(file);
    if (state.kind != PathState::File) {
        if (why) *why = state.kind == PathState::Missing ? "not found" : state.why;
        return std::nullopt;
    }
    // Plain reads, so that an I/O error is told apart from the end of the file.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (why) *why = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            if (why) *why = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > maxBytes) {
            if (why) *why = "longer than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

namespace {
std::atomic<bool> flushToDisk = true;  // read by the writer thread
}  // namespace

void setFlushToDisk(bool flush) {
    flushToDisk = flush;
}

bool flushesToDisk() {
    return flushToDisk;
}

bool setAside(const fs::path& file, std::string& why) {
    if (!mayChange(file)) {
        why = "another copy of Rebound is using the folder";
        return false;
    }
    finishWrite(file);
    fs::path kept = file;
    kept += ".bad";
    std::error_code error;
    fs::rename(file, kept, error);
    if (error) why = error.message();
    return !error;
}

void removeStaleTemporaries(const fs::path& dir) {
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const auto mark = name.rfind(".tmp-");
        if (mark == std::string::npos) continue;
        const std::string digits = name.substr(mark + 5);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const long pid = std::strtol(digits.c_str(), nullptr, 10);
        // Another copy of the game may be writing this one.
        if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

bool writeFileAtomic(const fs::path& file, std::string_view bytes, std::string* why) {
    if (!mayChange(file)) {
        if (why) *why = "another copy of Rebound is using the folder";
        return false;
    }
    finishWrite(file);  // the writer thread uses the same temporary
    return replaceFile(file, bytes, why);
}

bool replaceFile(const fs::path& file, std::string_view bytes, std::string* why) {
    // Only a file is replaced: the rename would as well put one in the place of a device, a pipe
    // or a folder.
    std::error_code unseen;
    const auto type = fs::status(file, unseen).type();
    if (!unseen && type != fs::file_type::regular && type != fs::file_type::not_found)
        return refuseWrite(file, "not a regular file", why);
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failWrite(file, temporary, "create temporary", why);
    if (!writeAll(fd, bytes)) return failWrite(file, temporary, "write", why, fd);
    if (flushToDisk && ::fsync(fd) != 0) return failWrite(file, temporary, "flush", why, fd);
    if (::close(fd) != 0) return failWrite(file, temporary, "close", why);
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return failWrite(file, temporary, "rename", why);
    if (flushToDisk) syncDirectory(file.parent_path());
    persistDataFolder();
    return true;
}

bool deleteFile(const fs::path& file) {
    if (!mayChange(file)) return false;
    finishWrite(file);  // a queued write must not bring it back
    if (!fileExists(file)) return false;
    std::error_code error;
    if (!fs::remove(file, error)) return false;
    persistDataFolder();
    return true;
}

}  // namespace platform::storage
