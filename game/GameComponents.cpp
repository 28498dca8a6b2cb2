#include "game/GameComponents.h"

#include "game/play/GameManager.h"
#include "game/play/ScoreHandler.h"
#include "platform/scene/component_registry.h"

void registerGameComponents(platform::ComponentRegistry& registry) {
    registry.add<GameManager>("GameManager");
    registry.add<ScoreHandler>("ScoreHandler");
}
