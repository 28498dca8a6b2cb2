#include "game/progress/LevelManager.h"

#include <algorithm>

#include "game/Singleton.h"
#include "game/play/GameManager.h"
#include "game/play/ScoreHandler.h"
#include "game/progress/SaveData.h"
#include "game/progress/SaveSystem.h"
#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"

namespace {
constexpr int kMenuSceneIndex = 1;

bool parseInto(const std::string& text, int& out) {
    const auto value = platform::parseInt(text);
    if (value) out = *value;
    return value.has_value();
}
}  // namespace

void LevelManager::awake() {
    if (!claimSingleton(current, *this)) return;
    world().keepAcrossLoads(object());
    levelCount = 0;
    levelLoop = 1;
    levelCompleted = 0;
    _activateNextScene = false;

    platform::SceneManager& scenes = world().scenes();
    std::vector<std::string> names;
    for (int index = kFirstLevelIndex; index < scenes.sceneCount(); ++index)
        names.push_back(scenes.sceneName(index));
    buildCatalogue(names);
    currentLevel = nextLevel = _levels.empty() ? nullptr : _levels.front();
    if (const auto data = SaveSystem::LoadData()) mergeSave(*data);
    // The catalogue is made from the build list, so its levels are there; a refusal is logged.
    if (currentLevel) (void)scenes.loadScene(currentLevel->levelName);
}

void LevelManager::buildCatalogue(const std::vector<std::string>& names) {
    _levels.assign(names.size(), nullptr);
    std::size_t position = 0;
    for (const auto& [mode, modeName] : Enums::kGameModes) {
        int number = 1;
        bool first = true;
        for (std::size_t i = 0; i < names.size() && position < _levels.size(); ++i) {
            if (names[i].find(modeName) == std::string::npos) continue;
            const bool unlocked = first && modeName.find("Classic") != std::string_view::npos;
            _levels[position] = std::make_shared<Level>(
                static_cast<int>(position) + kFirstLevelIndex, names[i], number, mode, !unlocked);
            ++position;
            ++number;
            first = false;
        }
    }
    // Scenes that name no mode leave no entries.
    std::erase(_levels, nullptr);
}

void LevelManager::mergeSave(const SaveData& data) {
    const std::size_t n = std::min(_levels.size(), data.levels.size());
    for (std::size_t j = 0; j < n; ++j) {
        if (!data.levels[j]) continue;
        _levels[j]->completed = data.levels[j]->completed;
        _levels[j]->locked = data.levels[j]->locked;
        _levels[j]->result = data.levels[j]->result;
    }
    currentLevel = nextLevel = resolveSaved(data);
    levelCount = data.levelCount;
    levelCompleted = data.levelCompleted;
    levelLoop = data.levelLoop;
}

bool LevelManager::SelectLevel(const std::string& sceneName) {
    auto level = current ? findLevel(sceneName) : nullptr;
    if (!level) return false;
    currentLevel = nextLevel = std::move(level);
    return true;
}

std::shared_ptr<Level> LevelManager::findLevel(const std::string& name) {
    for (const auto& level : _levels)
        if (level && level->levelName == name) return level;
    return nullptr;
}

std::shared_ptr<Level> LevelManager::resolveSaved(const SaveData& data) {
    const std::shared_ptr<Level> first = _levels.empty() ? nullptr : _levels.front();
    if (!data.lastLevel) return first;
    if (auto byName = findLevel(data.lastLevel->levelName)) return byName;
    auto saved = std::find(data.levels.begin(), data.levels.end(), data.lastLevel);
    if (saved != data.levels.end()) {
        const auto position = static_cast<std::size_t>(saved - data.levels.begin());
        if (position < _levels.size()) return _levels[position];
    }
    return first;
}

void LevelManager::start() {
    listen(GameManager::levelCompletedEvent, [this] {
        // After every listener of the event: the award reads the level's previous best.
        invoke("LevelCompleted", world().time().deltaTime, [this] { LevelCompleted(); });
    });
    listen(GameManager::levelStart, [] {
        levelCount += 1;
        SaveSystem::SaveData();
    });
}

LevelManager::NextLevel LevelManager::levelAfter(const std::string& name) {
    // The last two "_"-separated parts are the area X and the number Y.
    const auto parts = platform::split(name, '_');
    int x = 0, y = 0;
    const bool hasY = !parts.empty() && parseInto(parts.back(), y);
    const bool hasX = parts.size() >= 2 && parseInto(parts[parts.size() - 2], x);
    std::string prefix = platform::regexReplace(name, "[\\d-]", "");
    if (!prefix.empty()) prefix.pop_back();

    if (hasX && hasY)
        if (auto next = findLevel(prefix + std::to_string(x) + "_" + std::to_string(y + 1)))
            return {next, false};
    if (hasX)
        if (auto next = findLevel(prefix + std::to_string(x + 1) + "_1")) return {next, false};
    platform::log::warning("Last level");
    return {findLevel(prefix + "1_1"), true};
}

void LevelManager::LevelCompleted() {
    if (currentLevel) currentLevel->Complete(ScoreHandler::Stars());
    levelCompleted += 1;
    const NextLevel after = currentLevel ? levelAfter(currentLevel->levelName) : NextLevel{};
    nextLevel = after.level;
    if (after.wrapped && levelCompleted >= levelLoop * static_cast<int>(_levels.size()))
        levelLoop += 1;
    if (nextLevel) {
        nextLevel->Unlock();
        if (LevelManager* manager = current.get()) {
            // One background load at a time: the one before is discarded by the new one, and
            // its routine must not take the player's request to go on.
            manager->stopRoutine(manager->loading_);
            manager->loading_ = manager->startRoutine(manager->LoadScene());
        }
    }
    SaveSystem::SaveData();
}

platform::Routine LevelManager::LoadScene() {
    auto load = world().scenes().loadSceneAsync(nextLevel->ID);
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        if (load->progress() >= 0.9f && _activateNextScene) {
            load->allowSceneActivation = true;
            _activateNextScene = false;
        }
        co_await platform::nextFrame();
    }
}

void LevelManager::ActivateNextLevel(platform::World& world) {
    // With no level after the one won (a build list that breaks the naming scheme), play goes
    // on in the menu, where any open level can be chosen.
    if (!nextLevel) {
        ToMenuScene(world);
        return;
    }
    currentLevel = nextLevel;
    _activateNextScene = true;
    switchLevelEvent.raise();
}

void LevelManager::Restart(platform::World& world) {
    GameManager::levelRestart.raise();
    nextLevel = currentLevel;
    // A scene that is not in the build list cannot be loaded again; the refusal is logged.
    (void)world.scenes().loadScene(world.activeScene().name());
}

void LevelManager::ToMenuScene(platform::World& world) {
    GameManager::levelLeave.raise();
    if (nextLevel) currentLevel = nextLevel;
    // Content without a menu scene is refused with a log line, and the level stays.
    (void)world.scenes().loadScene(kMenuSceneIndex);
}

void LevelManager::OpenAllLevels() {
    for (auto& level : _levels)
        if (level) level->Unlock();
}
