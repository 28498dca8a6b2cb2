/*
 * Takes LevelManager's counters and shared level pointers, with nextLevel rather than currentLevel
 * as lastLevel.
 */
#include "game/progress/SaveData.h"

#include "game/progress/LevelManager.h"

SaveData::SaveData()
    : levels(LevelManager::_levels),
      lastLevel(LevelManager::nextLevel),
      levelCount(LevelManager::levelCount),
      levelCompleted(LevelManager::levelCompleted),
      levelLoop(LevelManager::levelLoop) {}
