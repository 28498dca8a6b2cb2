#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/progress/LevelManager.h"
#include "game/progress/SaveSystem.h"
#include "platform/storage/storage.h"
#include "tests/scratch_dir.h"

namespace {

// A catalogue of 100 levels in a scratch data folder.
class HundredLevels {
public:
    HundredLevels() {
        platform::storage::setDataDir(folder_.path());
        LevelManager::_levels.clear();
        for (int i = 0; i < 100; ++i) {
            auto level = std::make_shared<Level>(
                i + 2,
                "Classic_Level_" + std::to_string(i / 10 + 1) + "_" + std::to_string(i % 10 + 1),
                i + 1, Enums::GameMode::Classic, i > 40);
            level->completed = i < 40;
            level->result = i % 4;
            LevelManager::_levels.push_back(level);
        }
        LevelManager::nextLevel = LevelManager::_levels[40];
    }
    ~HundredLevels() {
        LevelManager::_levels.clear();
        LevelManager::nextLevel.reset();
        platform::storage::setDataDir({});
    }

private:
    rebound_test::ScratchDir folder_{"rebound-save-bench"};
};

void write100(benchmark::State& state) {
    HundredLevels catalogue;
    for (auto _ : state) SaveSystem::SaveData();
}
BENCHMARK(write100)->Name("save/write_100")->Unit(benchmark::kMicrosecond);

void read100(benchmark::State& state) {
    HundredLevels catalogue;
    SaveSystem::SaveData();
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::LoadData());
}
BENCHMARK(read100)->Name("save/read_100")->Unit(benchmark::kMicrosecond);

}  // namespace
