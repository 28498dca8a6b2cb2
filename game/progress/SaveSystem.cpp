#include "game/progress/SaveSystem.h"

#include "game/progress/SaveStream.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace {

// Progress on disk that could not be read must not be overwritten by a fresh game's.
void holdSaves(const std::string& file, const std::string& why) {
    SaveSystem::savesHeld = true;
    platform::log::warning("Save file " + file + " " + why +
                           "; playing on, but progress is not saved until the file can be read "
                           "at the next start");
}

}  // namespace

std::string SaveSystem::path() {
    return platform::storage::dataDirString() + "/save.data";
}

void SaveSystem::SaveData() {
    if (savesHeld) return;
    platform::storage::writeFileAtomicSoon(path(), save_stream::encode(::SaveData()));
}

std::optional<SaveData> SaveSystem::LoadData() {
    savesHeld = false;
    const std::string file = path();
    const auto state = platform::storage::inspect(file);
    if (state.kind == platform::storage::PathState::Missing) {
        platform::log::warning("Save file not found in " + file + "! Created a new save file");
        return std::nullopt;
    }
    if (state.kind == platform::storage::PathState::NotAFile) {
        // No progress in it to keep; saves will fail with a warning of their own.
        platform::log::warning("Save file " + file + " is " + state.why +
                               ", not a file; starting fresh");
        return std::nullopt;
    }
    std::string why;
    const auto bytes = platform::storage::readFile(file, &why);
    if (!bytes) {
        holdSaves(file, "cannot be read (" + why + ")");
        return std::nullopt;
    }
    auto decoded = save_stream::decode(*bytes);
    if (decoded.error.empty()) return std::move(decoded.data);
    const std::string damage = "is damaged (" + decoded.error + ")";
    if (!platform::storage::setAside(file, why)) {
        holdSaves(file, damage + " and cannot be kept aside (" + why + ")");
        return std::nullopt;
    }
    platform::log::warning("Save file " + file + " " + damage + "; kept as " + file +
                           ".bad, starting fresh");
    return std::nullopt;
}

void SaveSystem::DeleteSave() {
    const std::string file = path();
    platform::log::info(file);
    // Whether the file went is read back from the folder below, whatever the delete said.
    (void)platform::storage::deleteFile(file);
    // The player asked for a fresh start: whatever was held back is gone.
    savesHeld = platform::storage::inspect(file).kind != platform::storage::PathState::Missing;
    // A file still there (another copy of the game owns the folder, or it is no file) is told as
    // such, never as deleted.
    if (savesHeld)
        platform::log::warning("Save file " + file + " could not be deleted");
    else
        platform::log::info("Save file has been deleted");
}
