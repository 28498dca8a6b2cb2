#pragma once

// The development log. Lines go to stderr (unless echo is off), to the log file when one is set,
// and to every live Capture. Warnings and errors carry a "warning: " / "error: " prefix on stderr
// and in the file; captured entries keep the bare text with its level.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::log {

enum class Level { Info, Warning, Error };

struct Entry {
    Level level;
    std::string text;
};

// Safe to call from any thread.
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);

// Also appends every line to this file. A file that cannot be opened is reported once on stderr
// and file output stays off; an empty path turns file output off. A file that would pass
// kMaxFileBytes is renamed to "NAME.old" (replacing the last one) and a fresh one begins.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;
void setFile(const std::filesystem::path& path);
// Writing to stderr is on by default.
void setEcho(bool toStderr);

class Sink;

// Records every entry logged while it is alive. Captures nest: each one sees everything logged
// during its own life. Read it from the thread that logs, or once other threads are done.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> lines() const;
    // Whether some entry's text contains `text`.
    bool contains(std::string_view text) const;
    void clear();

private:
    friend class Sink;
    std::vector<Entry> entries_;
};

}  // namespace platform::log
