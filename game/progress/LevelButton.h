#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/Level.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/graphic.h"

// One button of the level-select grid: shows a level's number, whether it is locked, open or
// finished, and its stars; a press on an unlocked one opens that level.
class LevelButton : public platform::Component {
public:
    platform::Ref<platform::Image> _levelImage;
    platform::Ref<platform::Text> _numberText;
    std::vector<platform::Ref<platform::Object>> _stars;  // element k shows k + 1 stars
    std::shared_ptr<Level> _level;
    std::string _openedLevelSprite;
    std::string _finishedLevelSprite;

    static void describe(platform::Fields<LevelButton>& f);

    // Binds the button to a catalogue entry and sets its look. A button with no entry (an area
    // longer than its levels) keeps the template's look and takes no presses.
    void SetLevel(std::shared_ptr<Level> level);
    void ChooseLevel(const std::string& sceneName);

protected:
    void start() override;
};
