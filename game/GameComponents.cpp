/*
 * Ties the component names used in scene data to C++ types, one `add` call per type, and then sets
 * up the game's events. The function is handed to the platform as
 * `AppOptions::registerComponents`, so the caller that builds a world chooses which game types it
 * knows. Components go into the registry passed in, while the one renderer feature goes into a
 * registry of its own. A new component class needs its header and its line here before scene data
 * can refer to it.
 */
#include "game/GameComponents.h"

#include "game/aim/Zoom.h"
#include "game/objects/AudioManager.h"
#include "game/objects/Bomb.h"
#include "game/objects/ButtonSounds.h"
#include "game/objects/DamageableObject.h"
#include "game/objects/DamageableProjectale.h"
#include "game/objects/Enemy.h"
#include "game/objects/Glass.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/MovingWall.h"
#include "game/objects/SceneMusic.h"
#include "game/objects/SettingSwitch.h"
#include "game/objects/SoundSettings.h"
#include "game/objects/SurfaceHit.h"
#include "game/objects/WallButton.h"
#include "game/play/CharacterAnimation.h"
#include "game/play/FirstTimeHint.h"
#include "game/play/GameManager.h"
#include "game/play/PauseMenu.h"
#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"
#include "game/play/Shield.h"
#include "game/play/UIMain.h"
#include "game/progress/AreaLook.h"
#include "game/progress/CheckDataFolder.h"
#include "game/progress/LevelButton.h"
#include "game/progress/LevelLock.h"
#include "game/progress/LevelManager.h"
#include "game/progress/LevelSpawner.h"
#include "game/progress/MainMenu.h"
#include "game/progress/MenuScreens.h"
#include "game/progress/SelectLevelMenu.h"
#include "game/screen/KawaseBlur.h"
#include "game/screen/SafeArea.h"
#include "game/screen/SceneFade.h"
#include "game/shop/CoinManager.h"
#include "game/shop/PanelShop.h"
#include "game/shop/shopItems.h"
#include "platform/scene/component_registry.h"

// Each key is a plain string that nothing here checks against the type beside it, so renaming a
// class does not change its key. Scene data has to use the string exactly as it is spelled here.
void registerGameComponents(platform::ComponentRegistry& registry) {
    registry.add<GameManager>("GameManager");
    registry.add<ScoreHandler>("ScoreHandler");
    registry.add<CharacterAnimation>("CharacterAnimation");
    registry.add<PlayerController>("PlayerController");
    registry.add<Shield>("Shield");
    registry.add<UIMain>("UIMain");
    registry.add<FirstTimeHint>("FirstTimeHint");
    registry.add<Zoom>("Zoom");
    registry.add<AudioManager>("AudioManager");
    registry.add<SurfaceHit>("SurfaceHit");
    registry.add<SceneMusic>("SceneMusic");
    registry.add<AreaLook>("AreaLook");
    registry.add<LevelManager>("LevelManager");
    registry.add<CheckDataFolder>("CheckDataFolder");
    // The key leaves out the `Quarn` namespace, so scene data says `CoinManager` where the code
    // must write `Quarn::CoinManager`.
    registry.add<Quarn::CoinManager>("CoinManager");
    registry.add<Enemy>("Enemy");
    registry.add<InteractableObject>("InteractableObject");
    registry.add<DamageableObject>("DamageableObject");
    registry.add<Bomb>("Bomb");
    registry.add<DamageableProjectale>("DamageableProjectale");
    registry.add<Glass>("Glass");
    registry.add<MovingWall>("MovingWall");
    registry.add<WallButton>("WallButton");
    registry.add<SafeArea>("SafeArea");
    registry.add<MainMenu>("MainMenu");
    registry.add<SelectLevelMenu>("SelectLevelMenu");
    registry.add<LevelSpawner>("LevelSpawner");
    registry.add<LevelButton>("LevelButton");
    registry.add<PanelShop>("PanelShop");
    registry.add<shopItems>("shopItems");
    registry.add<PauseMenu>("PauseMenu");
    registry.add<SoundSettings>("SoundSettings");
    registry.add<SettingSwitch>("SettingSwitch");
    registry.add<ButtonSounds>("ButtonSounds");
    registry.add<MenuScreens>("MenuScreens");
    registry.add<LevelLock>("LevelLock");
    registry.add<SceneFade>("SceneFade");
    // `KawaseBlur` is a renderer feature and not a component, so it goes into what
    // `rendererFeatures()` returns. That call takes no argument, so this entry does not depend on
    // which `registry` was passed.
    platform::rendererFeatures().add<KawaseBlur>("KawaseBlur");
    // The game's events start with the game, so no listener ever finds one missing.
    GameManager::resetEvents();
}
