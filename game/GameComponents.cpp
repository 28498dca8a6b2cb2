#include "game/GameComponents.h"

#include "game/aim/Zoom.h"
#include "game/objects/AudioManager.h"
#include "game/objects/SurfaceHit.h"
#include "game/play/CharacterAnimation.h"
#include "game/play/GameManager.h"
#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"
#include "game/play/Shield.h"
#include "platform/scene/component_registry.h"

void registerGameComponents(platform::ComponentRegistry& registry) {
    registry.add<GameManager>("GameManager");
    registry.add<ScoreHandler>("ScoreHandler");
    registry.add<CharacterAnimation>("CharacterAnimation");
    registry.add<PlayerController>("PlayerController");
    registry.add<Shield>("Shield");
    registry.add<Zoom>("Zoom");
    registry.add<AudioManager>("AudioManager");
    registry.add<SurfaceHit>("SurfaceHit");
}
