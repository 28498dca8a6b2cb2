#pragma once

#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

// The hub of level play: the game-wide events, the count of enemies still standing, the delayed
// level completion, the game-over decision and two developer aids. Created once; survives loads.
class GameManager : public platform::Component {
public:
    float _levelCompletedDelay = 1;
    int _enemyCount = 0;
    bool _isVictory = false;
    float deltaTime = 0;
    bool _showFPS = false;
    bool _lastThrowEnded = false;  // the shield of the level's last throw is gone
    bool _isGameOver = false;      // game over has been raised in this level

    // The game-wide events live as long as the process, so listeners never find one missing.
    // Managers of later levels keep the listeners gathered so far.
    static inline platform::Event<> levelCompletedEvent;
    static inline platform::Event<> gameOverEvent;
    static inline platform::Event<> levelStart;
    static inline platform::Event<> levelLeave;
    static inline platform::Event<> levelRestart;
    static inline platform::Ref<GameManager> current;

    // Empties the events, then makes Victory the first listener of levelCompletedEvent, so the
    // victory flag is set before any other listener runs.
    static void resetEvents();

    int EnemyCount() const { return _enemyCount; }
    // Whether the level's outcome is settled: won, lost, or its last enemy down and the win on
    // its way. From then on no throw is spent.
    static bool IsLevelDecided();

    static void EnemyIsDead();
    static void GameOver();
    // The shield of the last throw is gone: game over, unless slow motion runs for a kill that is
    // still to come; should that slow motion end without a win, game over follows then.
    static void LastThrowEnded();

    // What the frame-time overlay shows this frame.
    struct FrameTimeLabel {
        platform::Rect rect;
        int fontSize;
        platform::Color color;
        std::string text;
    };
    FrameTimeLabel frameTimeLabel(int screenWidth, int screenHeight) const;

    static void describe(platform::Fields<GameManager>& f);

protected:
    void awake() override;
    void update() override;
    void onSceneLoaded(const platform::SceneInfo& scene) override;
    void onApplicationQuit() override;

public:
    void onGUI() override;

private:
    void LevelCompleted();
    static void Victory();
    void countEnemies();
};
