#include "game/play/PauseMenu.h"

#include "game/play/GameManager.h"
#include "game/play/UIMain.h"
#include "game/progress/LevelManager.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

bool PauseMenu::IsPaused() {
    const PauseMenu* menu = current.get();
    return menu && menu->paused();
}

void PauseMenu::awake() {
    if (!current) current = this;
}

void PauseMenu::start() {
    listen(GameManager::levelCompletedEvent, [this] { setPlaying(false); });
    listen(GameManager::gameOverEvent, [this] { setPlaying(false); });
    show(false);
}

void PauseMenu::update() {
    const platform::Input& input = world().input();
    if (input.focusLost() && playing_) Pause();
    if (!input.keyDown(platform::Key::Escape) || !inLevel_) return;
    // Back from the panel is its resume; from the level it opens the panel; from a won or lost
    // level's panel it goes to the level grid, as that panel's LEVELS button does.
    if (paused())
        Resume();
    else if (playing_)
        Pause();
    else if (UIMain* hud = UIMain::current.get())
        hud->OpenLevel();
}

void PauseMenu::onSceneLoaded(const platform::SceneInfo& scene) {
    // A new scene starts running, whatever was paused before it.
    world().time().paused = false;
    inLevel_ = scene.buildIndex >= LevelManager::kFirstLevelIndex;
    setPlaying(inLevel_);
    show(false);
}

void PauseMenu::setPlaying(bool playing) {
    playing_ = playing;
    if (platform::CanvasGroup* button = _pauseButton.get()) button->setShown(playing);
}

void PauseMenu::Pause() {
    if (paused() || !playing_) return;
    // The clock stops, not the time scale: a slow motion's own scale is left to it.
    world().time().paused = true;
    show(true);
}

void PauseMenu::Resume() {
    if (!paused()) return;
    world().time().paused = false;
    show(false);
}

void PauseMenu::Restart() {
    Resume();
    if (UIMain* hud = UIMain::current.get()) hud->Restart();
}

void PauseMenu::OpenLevels() {
    Resume();
    if (UIMain* hud = UIMain::current.get()) hud->OpenLevel();
}

bool PauseMenu::paused() const {
    return world().time().paused;
}

void PauseMenu::show(bool paused) {
    if (platform::CanvasGroup* panel = _panel.get()) panel->setShown(paused);
}

bool PauseMenu::receiveMessage(std::string_view name) {
    return platform::dispatchMessage(*this, name,
                                     {{"Pause", &PauseMenu::Pause},
                                      {"Resume", &PauseMenu::Resume},
                                      {"Restart", &PauseMenu::Restart},
                                      {"OpenLevels", &PauseMenu::OpenLevels}});
}

void PauseMenu::describe(platform::Fields<PauseMenu>& f) {
    f.field("_panel", &PauseMenu::_panel).field("_pauseButton", &PauseMenu::_pauseButton);
}
