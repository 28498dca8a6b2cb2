#include "platform/storage/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/pref_path.h"

namespace fs = std::filesystem;

namespace platform::storage {
namespace {

std::optional<fs::path>& chosenDir() {
    static std::optional<fs::path> dir;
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
bool failWrite(const fs::path& file, const fs::path& temporary, const char* step, int fd = -1) {
    std::string reason = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    log::warning("Could not write file '" + file.string() + "' (" + step + ": " + reason + ")");
    return false;
}

}  // namespace

fs::path dataDir() {
    auto& dir = chosenDir();
    if (!dir) dir = defaultDir();
    return *dir;
}

void setDataDir(fs::path dir) {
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
    chosenDir() = std::move(dir);
}

std::string dataDirString() {
    return dataDir().string();
}

bool fileExists(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error);
}

std::optional<std::string> readFile(const fs::path& file) {
    if (!fileExists(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

namespace {
bool flushToDisk = true;
}  // namespace

void setFlushToDisk(bool flush) {
    flushToDisk = flush;
}

bool writeFileAtomic(const fs::path& file, std::string_view bytes) {
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failWrite(file, temporary, "create temporary");
    if (!writeAll(fd, bytes)) return failWrite(file, temporary, "write", fd);
    if (flushToDisk && ::fsync(fd) != 0) return failWrite(file, temporary, "flush", fd);
    if (::close(fd) != 0) return failWrite(file, temporary, "close");
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        return failWrite(file, temporary, "rename");
    }
    if (flushToDisk) syncDirectory(file.parent_path());
    persistDataFolder();
    return true;
}

bool deleteFile(const fs::path& file) {
    if (!fileExists(file)) return false;
    std::error_code error;
    if (!fs::remove(file, error)) return false;
    persistDataFolder();
    return true;
}

}  // namespace platform::storage
