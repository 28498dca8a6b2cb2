#pragma once

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/canvas_group.h"

// The pause of a level: the HUD's pause button, the back key and the window going out of sight
// stop game time and the level's input and show a panel that resumes, restarts or leaves for the
// level grid. Lives in the HUD, so it survives loads; it only pauses while a level is played,
// and once the level is won or lost the back key leaves for the level grid.
class PauseMenu : public platform::Component {
public:
    platform::Ref<platform::CanvasGroup> _panel;
    platform::Ref<platform::CanvasGroup> _pauseButton;
    static inline platform::Ref<PauseMenu> current;

    static void describe(platform::Fields<PauseMenu>& f);

    static bool IsPaused();
    void Pause();
    void Resume();
    void Restart();
    void OpenLevels();
    bool receiveMessage(std::string_view name) override;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onSceneLoaded(const platform::SceneInfo& scene) override;

private:
    bool paused() const;
    void show(bool paused);
    void setPlaying(bool playing);

    bool inLevel_ = false;
    bool playing_ = false;  // in a level that is neither won nor lost
};
