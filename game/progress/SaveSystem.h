#pragma once

#include <optional>
#include <string>

#include "game/progress/SaveData.h"

// Writes, reads and deletes the save file in the persistent data directory.
class SaveSystem {
public:
    static std::string path();
    // Replaces the file with a snapshot of the level catalogue. The write is atomic: a crash
    // leaves the old file or the new one, never a damaged one.
    static void SaveData();
    // The saved record, or none: no file (with a warning), a file whose root is not a save record,
    // or one that cannot be decoded (with a warning saying why).
    static std::optional<::SaveData> LoadData();
    static void DeleteSave();
};
