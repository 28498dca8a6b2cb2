#pragma once

#include <string>

#include "platform/storage/storage.h"
#include "tests/scratch_dir.h"

namespace rebound_bench {

// A data folder of its own for a benchmark's game. Saves land on a writer thread, so the folder
// waits for them before it goes: a write never finds its folder removed.
class DataDir : public rebound_test::ScratchDir {
public:
    explicit DataDir(const std::string& label) : ScratchDir(label) {}
    ~DataDir() { platform::storage::finishWrites(); }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
};

}  // namespace rebound_bench
