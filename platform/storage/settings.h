#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/storage/storage.h"

namespace platform {

// A key-value store of 32-bit integers kept in one JSON file ({"QUARN_COINS": 1200, "skin": 2}).
// Changes stay in memory until save(), which the frame loop calls at the end of every frame.
class Settings {
public:
    // Reads the file at once. A missing file gives an empty store. A damaged one (not JSON, not an
    // object, a value that is not a 32-bit integer) gives an empty store and one warning; the file
    // stays on disk as it is until the next save replaces it. One that is there but cannot be read
    // gives an empty store, one warning, and no saves at all, so its values are never lost (a
    // folder in its place only warns).
    explicit Settings(std::filesystem::path file);

    int getInt(std::string_view key, int defaultValue = 0) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // True when memory holds changes that the file does not (after waiting for the last save).
    bool dirty() const;

    // Hands the file's new contents to the writer thread when dirty, so the frame never waits for
    // the disk. A write that fails leaves the store dirty, and the next change retries.
    void save();

    const std::filesystem::path& file() const { return file_; }

private:
    void load();

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> values_;
    void markChanged();
    // A failed write is known once it ends: the store is dirty again.
    void takeWriteOutcome();

    bool dirty_ = false;
    bool writeFailed_ = false;
    storage::PendingWrite lastWrite_;
    bool held_ = false;  // the file could not be read: never write over it
};

}  // namespace platform
