#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/scene/world.h"
#include "tools/replay/replay_file.h"

namespace sim {

// Opens the start-up scene, then the plan's level as the level-select buttons open it (or, with
// no level named, the level to resume, as a player's start does), and plays the plan's inputs
// through the real input path. The world must have been made with the plan's seed. Returns
// play's report (see the README), or nothing with `error` set when a scene does not load.
// `traceFile`, when given, gets one JSON line per physics step with every shield's motion.
std::optional<nlohmann::json> playPlan(platform::World& world, const replay::Replay& plan,
                                       std::string& error, const std::string& traceFile = {});

}  // namespace sim
