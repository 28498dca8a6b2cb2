#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/progress/Level.h"
#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

class SaveData;

// The catalogue of levels for the whole run: built from the build list, merged with the save
// file, and moved on level by level. All of its state is class-level, so other parts read it
// without holding the instance.
class LevelManager : public platform::Component {
public:
    // The build index of the first level: the start-up scene and the menu come before it.
    static constexpr int kFirstLevelIndex = 2;

    static inline std::vector<std::shared_ptr<Level>> _levels;
    static inline std::shared_ptr<Level> currentLevel;
    static inline std::shared_ptr<Level> nextLevel;
    static inline int levelCount = 0;
    static inline int levelLoop = 1;
    static inline int levelCompleted = 0;
    static inline bool _activateNextScene = false;
    static inline platform::Ref<LevelManager> current;
    static inline platform::Event<> switchLevelEvent;

    static const std::vector<std::shared_ptr<Level>>& Levels() { return _levels; }

    void LevelCompleted();
    platform::Routine LoadScene();
    static void ActivateNextLevel(platform::World& world);
    static void Restart(platform::World& world);
    static void ToMenuScene(platform::World& world);
    static void OpenAllLevels();
    // Makes the level of that scene the one being played, as its level-select button does before
    // it loads the scene; false (nothing changed) when the catalogue has no such level.
    [[nodiscard]] static bool SelectLevel(const std::string& sceneName);

    // The catalogue entry a saved level stands for: the one of the same name, else the one at
    // its position in the saved list, else the first level.
    static std::shared_ptr<Level> resolveSaved(const SaveData& data);
    // The level after `name` by the naming scheme: the next in its area, the first of the next
    // area, or (wrapping, with the warning "Last level") the very first level.
    struct NextLevel {
        std::shared_ptr<Level> level;
        bool wrapped = false;
    };
    static NextLevel levelAfter(const std::string& name);

protected:
    void awake() override;
    void start() override;

private:
    static void buildCatalogue(const std::vector<std::string>& sceneNames);
    static void mergeSave(const SaveData& data);
    static std::shared_ptr<Level> findLevel(const std::string& name);

    platform::RoutineHandle loading_ = 0;  // the routine of the background load of nextLevel
};
