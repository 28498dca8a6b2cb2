#pragma once

#include <optional>
#include <string>

#include "game/progress/SaveData.h"

// Writes, reads and deletes the save file in the persistent data directory.
class SaveSystem {
public:
    static std::string path();
    // Replaces the file with a snapshot of the level catalogue, written on the writer thread so
    // the frame never waits for the disk. The write is atomic: a crash leaves the old file or the
    // new one, never a damaged one. Nothing is written while saves are held.
    static void SaveData();
    // The saved record, or none: no file (with a warning), a file whose root is not a save record,
    // or one that cannot be decoded (moved to "save.data.bad", with a warning saying so). A file
    // that is there but cannot be read (permissions, an I/O error, a folder that cannot be
    // searched) holds saves for the session, with a warning, so the progress in it is never
    // replaced.
    [[nodiscard]] static std::optional<::SaveData> LoadData();
    static inline bool savesHeld = false;
    static void DeleteSave();
};
