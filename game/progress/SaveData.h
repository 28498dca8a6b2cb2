#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/progress/Level.h"

// What the save file holds: the catalogue and its counters. A new record is a snapshot of the
// level catalogue's state (the levels by reference, not copied).
class SaveData {
public:
    std::vector<std::shared_ptr<Level>> levels;
    std::shared_ptr<Level> lastLevel;
    int levelCount = 0;
    int levelCompleted = 0;
    int levelLoop = 1;
    bool rateUsDisabled = false;
    std::uint64_t rateUsNextShowDatetime = 0;  // raw date-time: zero ticks, kind unspecified
    bool noAdsPurchased = false;

    SaveData();
    // An empty record, for the reader to fill.
    struct Empty {};
    explicit SaveData(Empty) {}
};
