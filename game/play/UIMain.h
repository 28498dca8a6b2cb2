#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

// The in-level display: level number, coins, one icon per throw left, and the completed and
// failed panels with their buttons. Created once, it survives loads and hides itself outside the
// levels.
class UIMain : public platform::Component {
public:
    platform::Ref<platform::Text> _levelNumberText;
    platform::Ref<platform::Text> _moneyText;
    int _levelIndex = 0;
    platform::Ref<platform::CanvasGroup> _levelCompletedCanvas;
    std::vector<platform::Ref<platform::Image>> _winPanelStarsImages =
        std::vector<platform::Ref<platform::Image>>(3);
    platform::Ref<platform::CanvasGroup> _levelFailedCanvas;
    platform::Ref<platform::Text> _awardText;
    platform::Ref<platform::CanvasGroup> _awardCanvas;
    std::shared_ptr<const platform::Template> _confettiParticlePrefab;
    platform::Ref<platform::RectTransform> _throwsLeftParent;
    std::shared_ptr<const platform::Template> _throwImagePrafab;
    std::shared_ptr<const platform::Template> _extraThrowImagePrefab;
    std::vector<platform::Ref<platform::Object>> _throwsImages;
    static inline platform::Ref<UIMain> current;
    static inline platform::Ref<platform::Canvas> canvas;

    static void describe(platform::Fields<UIMain>& f);

    static void DestroyThrowImage();

    void Restart();
    void OpenShop();
    void OpenLevel();
    void NextLevel();
    bool receiveMessage(std::string_view name) override;

    // The throw icons' row, the level title and the panels, as the scene-load and event calls
    // leave them.
    void CreateThrowsImages();
    void CalculateImagePosition();
    void ShowLevelNumber();
    void ActivateLevelCompletedMenu();
    void ActivateLevelFailedMenu();
    void ActivateRestartButton() { ActivateLevelFailedMenu(); }
    void DeactivateLevelCompletedMenu();
    void DeactivateLevelFailedMenu();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onSceneLoaded(const platform::SceneInfo& scene) override;

private:
    platform::Routine AwardsDisplay();
    void showCoins();
    void findGuiCamera();

    std::optional<platform::RoutineHandle> awardRoutine_;
    // The coin count last written out and its text: the text is only made again for a new count.
    std::optional<int> shownCoins_;
    std::string coinsText_;
};
