#pragma once

#include <string>

namespace platform {
class World;
}

// Opens a level from outside the frame loop (a tool's start, a page's address) as its
// level-select button opens it: the catalogue makes it the level being played, so the HUD shows
// its number and a win is recorded against it, and its scene replaces the active one at once.
// False, with `why` set and the catalogue as it was, when the build list or the catalogue has no
// such level or its scene does not load. Content whose start-up scene keeps no catalogue loads
// the scene by its name alone.
[[nodiscard]] bool openLevel(platform::World& world, const std::string& name,
                             std::string* why = nullptr);

// Opens the build list's first level when, after the first frame, the start-up scene is still
// the active one: its catalogue went on to no level (content that keeps none, or an empty one).
void openFirstLevelIfNoneOpened(platform::World& world);
