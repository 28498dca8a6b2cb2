#pragma once

#include <memory>
#include <vector>

#include "game/progress/LevelArea.h"
#include "platform/scene/component.h"
#include "platform/scene/content.h"
#include "platform/scene/fields.h"
#include "platform/ui/grid_layout.h"

// Builds the level-select list when the menu starts: one panel per area, top to bottom, each with
// its background and a grid of level buttons, then scrolls the list to its top. Its object is the
// scroll view's content rectangle.
class LevelSpawner : public platform::Component {
public:
    int _horizontalChildsCount = 3;  // columns of the area grids, as the area template sets them
    std::vector<std::shared_ptr<const LevelArea>> _levelAreas;
    std::shared_ptr<const platform::Template> _levelAreaPrefab;

    static void describe(platform::Fields<LevelSpawner>& f);

    // Once the grid has placed an area's buttons, centres a short last line: one button under the
    // middle of 3 columns, or two under the middle two of 4 columns (switching the grid off).
    platform::Routine CentralizeIncompleteLine(std::vector<platform::Ref<platform::Object>> buttons,
                                               int levelsCount,
                                               platform::Ref<platform::GridLayout> grid);
    void ScrollToTop();

protected:
    void start() override;

private:
    void buildArea(const LevelArea& area);
};
