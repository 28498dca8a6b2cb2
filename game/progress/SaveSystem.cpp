#include "game/progress/SaveSystem.h"

#include "game/progress/SaveStream.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"

std::string SaveSystem::path() {
    return platform::storage::dataDirString() + "/save.data";
}

void SaveSystem::SaveData() {
    platform::storage::writeFileAtomic(path(), save_stream::encode(::SaveData()));
}

std::optional<SaveData> SaveSystem::LoadData() {
    const std::string file = path();
    if (!platform::storage::fileExists(file)) {
        platform::log::warning("Save file not found in " + file + "! Created a new save file");
        return std::nullopt;
    }
    const auto bytes = platform::storage::readFile(file);
    if (!bytes) {
        platform::log::warning("Save file " + file + " cannot be read; starting fresh");
        return std::nullopt;
    }
    auto decoded = save_stream::decode(*bytes);
    if (!decoded.error.empty())
        platform::log::warning("Save file " + file + " is damaged (" + decoded.error +
                               "); starting fresh");
    return std::move(decoded.data);
}

void SaveSystem::DeleteSave() {
    const std::string file = path();
    platform::log::info(file);
    platform::storage::deleteFile(file);
    platform::log::info("Save file has been deleted");
}
