/*
 * Keeps its object across scene loads, stores the data directory in pathData and logs it.
 */
#include "game/progress/CheckDataFolder.h"

#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/storage/storage.h"

void CheckDataFolder::awake() {
    world().keepAcrossLoads(object());
    pathData = platform::storage::dataDirString();
    platform::log::info(pathData);
}
