#include <SDL.h>

#include "platform/storage/pref_path.h"

namespace platform::storage {

std::optional<std::filesystem::path> systemPrefPath() {
    // SDL_GetPrefPath works without SDL_Init.
    char* raw = SDL_GetPrefPath("Quarn", "Rebound");
    if (raw == nullptr) return std::nullopt;
    std::filesystem::path path(raw);
    SDL_free(raw);
    return path;
}

void persistDataFolder() {}

}  // namespace platform::storage
