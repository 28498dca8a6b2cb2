#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/progress/LevelManager.h"
#include "game/progress/SaveStream.h"
#include "game/progress/SaveSystem.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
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

// What a win writes: the catalogue with the level completed, and the coins it paid. The game's
// path hands both to the writer thread; the timing is the main thread's share (the disk's share
// is waited for outside it). `/on_the_frame` writes the same bytes as the frame once did, to
// compare on the same disk.
void levelComplete(benchmark::State& state) {
    HundredLevels catalogue;
    platform::World world;  // its settings store, over the data folder
    int coins = 0;
    for (auto _ : state) {
        LevelManager::_levels[40]->completed = (coins & 1) == 0;
        SaveSystem::SaveData();
        world.settings().setInt("QUARN_COINS", ++coins);
        world.settings().save();
        state.PauseTiming();
        platform::storage::finishWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(levelComplete)->Name("save/level_complete")->Unit(benchmark::kMicrosecond);

void levelCompleteOnTheFrame(benchmark::State& state) {
    HundredLevels catalogue;
    const auto dir = platform::storage::dataDir();
    int coins = 0;
    for (auto _ : state) {
        LevelManager::_levels[40]->completed = (coins & 1) == 0;
        const bool written = platform::storage::writeFileAtomic(
                                 dir / "save.data", save_stream::encode(::SaveData())) &&
                             platform::storage::writeFileAtomic(
                                 dir / "settings.json",
                                 "{\n  \"QUARN_COINS\": " + std::to_string(++coins) + "\n}\n");
        if (!written) return state.SkipWithError("the save or the settings cannot be written");
    }
}
BENCHMARK(levelCompleteOnTheFrame)
    ->Name("save/level_complete/on_the_frame")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
