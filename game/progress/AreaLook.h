#pragma once

#include <memory>
#include <vector>

#include "game/progress/LevelArea.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// Dresses a level in its area's look as it loads: the area's materials drawn in place of the
// templates' own (the floor and wall palette) and the area's music loop. The area is the one
// whose levels the scene's name belongs to; one pass over the scene when it wakes, nothing after.
class AreaLook : public platform::Component {
public:
    std::vector<std::shared_ptr<const LevelArea>> _levelAreas;

    static void describe(platform::Fields<AreaLook>& f);

protected:
    void awake() override;

private:
    void applyMaterials(const LevelArea& area);
    void applyMusic(const LevelArea& area);
};
