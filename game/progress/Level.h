#pragma once

#include <string>

#include "game/progress/GameMode.h"

// One level of the catalogue: its scene, its place among its mode's levels, and the progress made
// on it.
class Level {
public:
    int ID = 0;
    std::string levelName;
    int levelNumber = 0;
    Enums::GameMode gameMode = Enums::GameMode::Classic;
    int result = 0;
    bool locked = false;
    bool completed = false;

    Level() = default;
    Level(int id, std::string name, int number, Enums::GameMode mode, bool isLocked)
        : ID(id),
          levelName(std::move(name)),
          levelNumber(number),
          gameMode(mode),
          locked(isLocked) {}

    void Unlock() { locked = false; }
    // Marks the level won; the best result stays.
    void Complete(int newResult) {
        completed = true;
        if (newResult > result) result = newResult;
    }
};
