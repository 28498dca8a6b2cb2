/*
 * Sends each log line to stderr, a size-limited file and the registered captures. The free
 * functions and Capture's constructor, destructor and clear() all go through the one Sink, whose
 * mutex covers its state and every change to a capture's entries. Sink holds plain pointers, so a
 * Capture has to detach before its memory goes, which its destructor does. Reading a capture takes
 * no lock.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace platform::log {

// Where the lines go. One instance, guarded by its mutex.
class Sink {
public:
    // Built on first use, so it exists even when a static initialiser logs; the language makes
    // that first call thread-safe.
    static Sink& get() {
        static Sink sink;
        return sink;
    }

    // The mutex is not recursive, so nothing called from here may log.
    void write(Level level, std::string_view text) {
        const std::lock_guard lock(mutex_);
        const std::string line = std::string(prefix(level)).append(text).append("\n");
        if (echo_) std::fputs(line.c_str(), stderr);
        if (file_.is_open()) {
            // Tested before writing: with 1048570 bytes in the file, a 10-byte line goes to a
            // fresh one. A single line over the limit is still written whole.
            if (fileBytes_ + line.size() > kMaxFileBytes) startNewFile();
            file_ << line;
            // Flushed per line so that a crash doesn't lose the last ones.
            file_.flush();
            fileBytes_ += line.size();
        }
        for (Capture* c : captures_) c->entries_.push_back({level, std::string(text)});
    }

    void setFile(const std::filesystem::path& path) {
        const std::lock_guard lock(mutex_);
        file_.close();
        file_.clear();
        path_ = path;
        if (path.empty()) return;
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        // The file is appended to, so what it already holds counts towards the limit.
        fileBytes_ = error ? 0 : static_cast<std::size_t>(size);
        file_.open(path, std::ios::out | std::ios::app);
        if (!file_.is_open()) {
            // Printed directly, as warning() would lock the mutex already held here.
            std::fprintf(stderr, "warning: cannot open log file %s\n", path.string().c_str());
        }
    }

    void setEcho(bool on) {
        const std::lock_guard lock(mutex_);
        echo_ = on;
    }

    void attach(Capture* c) {
        const std::lock_guard lock(mutex_);
        captures_.push_back(c);
    }

    void detach(Capture* c) {
        const std::lock_guard lock(mutex_);
        std::erase(captures_, c);
    }

    void clear(Capture* c) {
        const std::lock_guard lock(mutex_);
        c->entries_.clear();
    }

private:
    static std::string_view prefix(Level level) {
        switch (level) {
            case Level::Warning:
                return "warning: ";
            case Level::Error:
                return "error: ";
            case Level::Info:
                break;
        }
        return "";
    }

    // The file is kept bounded: when full it becomes "NAME.old" (replacing the one before) and a
    // fresh file starts.
    void startNewFile() {
        // Closed first, because Windows refuses to rename a file held open like this.
        file_.close();
        std::error_code error;
        std::filesystem::path old = path_;
        old += ".old";
        std::filesystem::rename(path_, old, error);
        file_.clear();
        // Truncates even when the rename failed, so the size limit holds though the old lines are
        // lost.
        file_.open(path_, std::ios::out | std::ios::trunc);
        fileBytes_ = 0;
    }

    std::mutex mutex_;
    bool echo_ = true;
    std::ofstream file_;
    std::filesystem::path path_;
    std::size_t fileBytes_ = 0;
    std::vector<Capture*> captures_;
};

void info(std::string_view text) {
    Sink::get().write(Level::Info, text);
}
void warning(std::string_view text) {
    Sink::get().write(Level::Warning, text);
}
void error(std::string_view text) {
    Sink::get().write(Level::Error, text);
}
void setFile(const std::filesystem::path& path) {
    Sink::get().setFile(path);
}
void setEcho(bool toStderr) {
    Sink::get().setEcho(toStderr);
}

Capture::Capture() {
    Sink::get().attach(this);
}
Capture::~Capture() {
    Sink::get().detach(this);
}

std::vector<std::string> Capture::lines() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.text);
    return out;
}

// An empty `text` matches as soon as there is any entry.
bool Capture::contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [text](const Entry& e) { return e.text.find(text) != std::string::npos; });
}

void Capture::clear() {
    Sink::get().clear(this);
}

}  // namespace platform::log
