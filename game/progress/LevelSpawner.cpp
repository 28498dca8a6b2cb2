/*
 * Makes a panel under this object for each configured area and fills it with buttons, matching the
 * area's scene names against LevelManager's catalogue, which must be built before start() runs or
 * no buttons appear. Work that needs a finished layout is put off: a routine per area centres its
 * short last line at the end of the frame, and a delayed call sets the scroll position.
 */
#include "game/progress/LevelSpawner.h"

#include <string>

#include "game/progress/LevelButton.h"
#include "game/progress/LevelManager.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

// Moves a UI object sideways to world x `x`, through its rectangle so the layout keeps it there.
void moveToX(platform::Object& object, float x) {
    platform::Vec3 p = object.position();
    p.x = x;
    if (auto* rect = object.getComponent<platform::RectTransform>())
        rect->setPosition(p);
    else
        object.setPosition(p);
}

}  // namespace

void LevelSpawner::start() {
    for (const auto& area : _levelAreas)
        if (area) buildArea(*area);
    invoke("ScrollToTop", world().time().deltaTime, [this] { ScrollToTop(); });
}

void LevelSpawner::buildArea(const LevelArea& area) {
    if (!_levelAreaPrefab) return;
    platform::Object* panel = world().instantiate(*_levelAreaPrefab, object().position(),
                                                  platform::Quat::identity(), &object());
    if (!panel) return;
    auto* image = panel->getComponentInChildren<platform::Image>();
    if (!image) return;
    image->sprite = area.backgroundImage;

    // Entries are read without a null check, which holds because buildCatalogue erases the empty
    // ones.
    std::vector<std::shared_ptr<Level>> levels;
    for (const auto& level : LevelManager::Levels())
        if (level->gameMode == area.gameMode) levels.push_back(level);

    const auto buttonTemplate = world().content().findTemplate(area.levelButtonPrefab);
    if (!buttonTemplate) return;
    std::vector<platform::Ref<platform::Object>> buttons;
    // The first name absent from the catalogue ends the area: with levelsCount 10 and the fourth
    // name absent, the warning reports 3 levels and names 5 to 10 are not tried.
    for (int a = 1; a <= area.levelsCount; ++a) {
        const std::string name = area.levelName(a);
        std::shared_ptr<Level> level;
        for (const auto& candidate : levels) {
            if (candidate->levelName != name) continue;
            level = candidate;
            break;
        }
        if (!level) {
            platform::log::warning("level area: " + name +
                                   " is not in the build list; the area shows " +
                                   std::to_string(a - 1) + " levels");
            break;
        }
        platform::Object* button =
            world().instantiate(*buttonTemplate, platform::Vec3{}, platform::Quat::identity());
        if (!button) continue;
        buttons.push_back(button->ref());
        button->setParent(&image->object(), false);
        if (auto* levelButton = button->getComponent<LevelButton>()) levelButton->SetLevel(level);
    }
    platform::Ref<platform::GridLayout> grid(panel->getComponentInChildren<platform::GridLayout>());
    // Counted before the call, because the vector is moved in the same argument list and its size
    // could otherwise be read after the move.
    const int shown = static_cast<int>(buttons.size());
    startRoutine(CentralizeIncompleteLine(std::move(buttons), shown, grid));
}

platform::Routine LevelSpawner::CentralizeIncompleteLine(
    std::vector<platform::Ref<platform::Object>> buttons, int levelsCount,
    platform::Ref<platform::GridLayout> grid) {
    co_await platform::endOfFrame();
    const int cols = _horizontalChildsCount;
    const int n = levelsCount;
    // Rules out a zero divisor for the remainder below and keeps the button indices in range.
    if (cols <= 0 || static_cast<int>(buttons.size()) != n) co_return;
    const int r = n % cols;
    // Pairs of (button to move, button whose column it takes).
    std::vector<std::pair<int, int>> moves;
    // Seven buttons in 3 columns leave one over, so button 6 takes the x of button 1. A lone
    // button is excluded by n > 3, as no button 1 exists then.
    if (cols == 3 && r == 1 && n > 3) moves = {{n - 1, 1}};
    // Six buttons in 4 columns: buttons 4 and 5 take the columns of 1 and 2.
    if (cols == 4 && r == 2 && n > 4) moves = {{n - 2, 1}, {n - 1, 2}};
    if (moves.empty()) co_return;
    // Switched off before the moves, so the grid does not put the buttons back into its own
    // columns.
    if (auto* g = grid.get()) g->setEnabled(false);
    for (const auto& [moved, column] : moves) {
        platform::Object* target = buttons[moved].get();
        platform::Object* reference = buttons[column].get();
        if (target && reference) moveToX(*target, reference->position().x);
    }
}

void LevelSpawner::ScrollToTop() {
    auto* rect = getComponent<platform::RectTransform>();
    if (!rect) return;
    // A scene loaded at the end of the last frame has not been laid out yet.
    platform::UiSystem::of(world()).layout();
    // Content 800 high goes to y = -400, with x kept.
    const platform::Vec3 local = object().localPosition();
    rect->setLocalPosition({local.x, -0.5f * rect->size().y, 0});
}

void LevelSpawner::describe(platform::Fields<LevelSpawner>& f) {
    f.field("_horizontalChildsCount", &LevelSpawner::_horizontalChildsCount)
        .field("_levelAreas", &LevelSpawner::_levelAreas)
        .field("_levelAreaPrefab", &LevelSpawner::_levelAreaPrefab);
}
