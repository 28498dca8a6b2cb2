#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include "game/GameState.h"
#include "game/play/GameManager.h"
#include "game/progress/LevelManager.h"
#include "game/shop/CoinManager.h"
#include "game_fixture.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"

namespace rebound_test {

// A fresh persistent data folder for one test, and the game's statics cleared after it.
class DataFolder {
public:
    explicit DataFolder(const std::string& name)
        // Tests run side by side in separate processes: each gets a folder of its own.
        : path_(std::filesystem::temp_directory_path() /
                ("rebound-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        platform::storage::setDataDir(path_);
    }
    ~DataFolder() {
        platform::storage::setDataDir({});
        std::filesystem::remove_all(path_);
        resetGameState();
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path saveFile() const { return path_ / "save.data"; }

private:
    std::filesystem::path path_;
};

}  // namespace rebound_test
