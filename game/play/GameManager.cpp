/*
 * Tracks one level at a time, from counting its enemies to a win or a loss. Each death lowers the
 * count, and the last one schedules the completion event, whose first listener sets the victory
 * flag. A loss comes through GameOver, directly or after the last throw, and a win already
 * recorded blocks it. The static functions act on the current manager and do nothing without one;
 * its flags are reset on each scene load because it outlives the scene.
 */
#include "game/play/GameManager.h"

#include "game/Singleton.h"
#include "game/aim/Zoom.h"
#include "game/progress/SaveSystem.h"
#include "platform/core/format.h"
#include "platform/input/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/overlay.h"

namespace {
constexpr int kMenuSceneIndex = 1;
constexpr int kMobileFrameRate = 60;
}  // namespace

void GameManager::awake() {
    // A manager that fails to claim the slot stops here, so it neither survives loads nor touches
    // the frame rate.
    if (!claimSingleton(current, *this)) return;
    countEnemies();
    world().keepAcrossLoads(object());
    const platform::Time& time = world().time();
    if (time.isMobile && !time.isEditor) world().time().targetFrameRate = kMobileFrameRate;
}

void GameManager::resetEvents() {
    for (platform::Event<>* event :
         {&levelStart, &levelCompletedEvent, &gameOverEvent, &levelLeave, &levelRestart})
        event->clear();
    // Victory acts on whichever manager is current, so it needs no owner to stay first.
    levelCompletedEvent.add(&GameManager::Victory);
}

void GameManager::countEnemies() {
    _enemyCount = static_cast<int>(world().findAllWithTag("Enemy").size());
}

void GameManager::EnemyIsDead() {
    GameManager* manager = current.get();
    if (!manager) return;
    manager->_enemyCount -= 1;
    if (manager->_enemyCount <= 0) {
        // The delay shrinks with the time scale at the moment of the last death: 1 at a scale of
        // 0.2 is scheduled as 0.2.
        const float delay = manager->_levelCompletedDelay * manager->world().time().timeScale;
        // The name is the handle by which IsLevelDecided finds the pending win and a scene load
        // cancels it, so all three strings must stay equal.
        manager->invoke("LevelCompleted", delay, [manager] { manager->LevelCompleted(); });
    }
}

void GameManager::LevelCompleted() {
    levelCompletedEvent.raise();
}

void GameManager::Victory() {
    if (GameManager* manager = current.get()) manager->_isVictory = true;
}

void GameManager::GameOver() {
    GameManager* manager = current.get();
    if (!manager || manager->_isVictory || manager->_isGameOver) return;
    manager->_isGameOver = true;  // a level is lost once
    gameOverEvent.raise();
}

bool GameManager::IsLevelDecided() {
    const GameManager* manager = current.get();
    return manager && (manager->_isVictory || manager->_isGameOver ||
                       manager->isInvoking("LevelCompleted"));
}

void GameManager::LastThrowEnded() {
    GameManager* manager = current.get();
    if (!manager) return;
    manager->_lastThrowEnded = true;
    // During slow motion only the flag is left behind; update looks at it every frame and calls
    // GameOver once the slow motion is over.
    if (!Zoom::isSlowMoActivated) GameOver();
}

void GameManager::onSceneLoaded(const platform::SceneInfo&) {
    countEnemies();
    if (GameManager* manager = current.get()) {
        // The flags are cleared on the current manager, which need not be the one receiving this
        // call.
        manager->_isVictory = manager->_isGameOver = manager->_lastThrowEnded = false;
        // A win still waiting from the previous scene would otherwise complete the new level.
        manager->cancelInvoke("LevelCompleted");
    }
}

void GameManager::onApplicationQuit() {
    if (world().activeScene().buildIndex() != kMenuSceneIndex) levelLeave.raise();
}

void GameManager::update() {
    // Running average that moves a tenth of the way to each new frame time, so the readout stays
    // steady: from 0.016, a frame of 0.026 gives 0.017.
    deltaTime += (world().time().unscaledDeltaTime - deltaTime) * 0.1f;
    if (world().input().keyDown(platform::Key::D)) SaveSystem::DeleteSave();
    // Slow motion that ended without a win leaves a spent level lost.
    if (_lastThrowEnded && !Zoom::isSlowMoActivated) GameOver();
}

GameManager::FrameTimeLabel GameManager::frameTimeLabel(int screenWidth, int screenHeight) const {
    const float fps = 1.0f / deltaTime;
    FrameTimeLabel label;
    label.fontSize = (2 * screenHeight) / 50;
    label.rect = {0, 0, static_cast<float>(screenWidth),
                  static_cast<float>((2 * screenHeight) / 100)};
    // Exactly 60 fps still shows red; green needs more.
    label.color = fps > 60 ? platform::Color{0, 1, 0, 1} : platform::Color{1, 0, 0, 1};
    label.text = platform::format("{0:0.0} ms ({1:0.} fps)", deltaTime * 1000.0f, fps);
    return label;
}

void GameManager::onGUI() {
    if (!_showFPS) return;
    const platform::Screen& screen = world().screen();
    const FrameTimeLabel label = frameTimeLabel(screen.width, screen.height);
    platform::Overlay::of(world()).label(label.rect, label.text, label.fontSize, label.color);
}

// Just the two settings are registered; the count and the flags are run-time state that the
// methods above set.
void GameManager::describe(platform::Fields<GameManager>& f) {
    f.field("_levelCompletedDelay", &GameManager::_levelCompletedDelay)
        .field("_showFPS", &GameManager::_showFPS);
}
