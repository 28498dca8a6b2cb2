#include <emscripten.h>

#include "platform/storage/folder_lock.h"
#include "platform/storage/pref_path.h"

namespace platform::storage {

// The page mounts the browser's IndexedDB here and fills it before the game starts
// (tools/web/pre.js).
std::optional<std::filesystem::path> systemPrefPath() {
    return std::filesystem::path("/data");
}

void persistDataFolder() {
    // Copies the folder into IndexedDB in one transaction, so a closed tab keeps the old file or
    // the new one.
    EM_ASM({ Module.persistData(); });
}

// The page's folder is its own: nothing to lock.
FolderLock::FolderLock(const std::filesystem::path&) : state_(State::Held) {}

FolderLock::~FolderLock() = default;

bool FolderLock::holds(const std::filesystem::path&) const {
    return true;
}

}  // namespace platform::storage
