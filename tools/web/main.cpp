// rebound as a web page: the game on the page's canvas, its content unpacked from the page's data
// file into /content and its data folder kept in the browser's IndexedDB (see shell.html and
// pre.js). "?scene=NAME" opens that level after the start-up scene, as the window's --scene does.
#include <emscripten.h>

#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "game/play/GameManager.h"
#include "game/play/PauseMenu.h"
#include "game/play/PlayerController.h"
#include "game/play/ScoreHandler.h"
#include "game/play/UIMain.h"
#include "game/progress/OpenLevel.h"
#include "game/shop/CoinManager.h"
#include "platform/app/app.h"
#include "platform/app/view_description.h"
#include "platform/app/web_canvas.h"
#include "platform/app/web_runner.h"
#include "platform/core/log.h"
#include "platform/input/input_web.h"
#include "platform/input/screen.h"
#include "platform/render/debug_draw.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/scene/content.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/graphic.h"
#include "tools/sim/aim_point.h"

namespace {

// Everything the page runs; it lives as long as the page.
struct Game {
    std::unique_ptr<platform::World> world;
    std::unique_ptr<platform::WebCanvas> canvas;
    std::unique_ptr<platform::WebInput> input;
    std::unique_ptr<platform::GlRenderer> renderer;
    std::unique_ptr<platform::WebRunner> runner;
    std::string answer;  // the latest hook's reply, kept alive for the page to read
};

Game& game() {
    static Game instance;
    return instance;
}

EM_JS(void, showFailure, (const char* why), { Module.showFailure(UTF8ToString(why)); });

EM_JS(char*, requestedScene, (), {
    const scene = new URLSearchParams(location.search).get("scene") || "";
    return allocateUTF8(scene);
});

const char* reply(const nlohmann::json& value) {
    game().answer = value.dump();
    return game().answer.c_str();
}

}  // namespace

// The page's hooks for its browser test and its figures; each returns one JSON text.
extern "C" {

// What the main camera shows (as the window's screenshots describe it).
EMSCRIPTEN_KEEPALIVE const char* rebound_view() {
    Game& g = game();
    return reply(platform::describeView(*g.world, g.canvas->width(), g.canvas->height()));
}

// The scene, the HUD's level title, the level's state (with the pause) and the coin balance.
EMSCRIPTEN_KEEPALIVE const char* rebound_state() {
    platform::World& world = *game().world;
    const auto* wallet = Quarn::CoinManager::Instance.get();
    auto heroes = world.findComponents<PlayerController>();
    const UIMain* hud = UIMain::current.get();
    const platform::Text* title = hud ? hud->_levelNumberText.get() : nullptr;
    return reply(
        {{"scene", world.activeScene().name()},
         {"level_title", title ? title->text : ""},
         {"build_index", world.activeScene().info().buildIndex},
         {"throws_left", ScoreHandler::curNumberOfThrows},
         {"enemies_left", GameManager::current ? GameManager::current->EnemyCount() : 0},
         {"coins", wallet ? wallet->Coins() : 0},
         {"hero_ready", !heroes.empty() && heroes[0]->_shield && !heroes[0]->_inputDisabled},
         {"paused", PauseMenu::IsPaused()},
         {"hidden", game().runner->hidden()}});
}

// Where to press, in CSS pixels from the canvas's top-left, for the hero to aim at `angle`
// degrees on the floor; null when there is no hero or no floor under the point.
EMSCRIPTEN_KEEPALIVE const char* rebound_aim_point(float angle) {
    Game& g = game();
    auto heroes = g.world->findComponents<PlayerController>();
    const auto pixel = heroes.empty() ? std::nullopt : sim::aimPixel(*g.world, *heroes[0], angle);
    if (!pixel) return reply(nullptr);
    const float ratio = g.canvas->pixelRatio();
    return reply({pixel->x / ratio, (static_cast<float>(g.canvas->height()) - pixel->y) / ratio});
}

// Stops (1) or restarts (0) the frames, so a screenshot shows the frame rebound_view describes.
EMSCRIPTEN_KEEPALIVE void rebound_freeze(int frozen) {
    game().runner->setFrozen(frozen != 0);
}

// Frames, frames a second and the game's CPU time per frame over the latest minute.
EMSCRIPTEN_KEEPALIVE const char* rebound_stats() {
    return reply(nlohmann::json::parse(game().runner->stats().json()));
}

}  // extern "C"

int main() {
    platform::AppOptions options;
    options.content = "/content";
    options.registerComponents = registerGameComponents;
    Game& g = game();
    g.world = platform::createWorld(options);
    const std::unique_ptr<char, decltype(&free)> scene(requestedScene(), &free);
    const std::string sceneName = scene.get();
    platform::debugDraw(*g.world);  // the development view, off until F1 or ` is pressed

    std::string error;
    g.canvas = platform::WebCanvas::open(error);
    if (g.canvas) g.renderer = platform::GlRenderer::create(g.world->content(), true, error);
    if (!g.renderer) {
        platform::log::error(error);
        showFailure(error.c_str());
        return 1;
    }
    platform::log::info("drawing with " + g.renderer->description());
    g.input = std::make_unique<platform::WebInput>(*g.canvas);
    g.runner = std::make_unique<platform::WebRunner>(*g.world, *g.canvas, *g.input, *g.renderer);

    // As the window starts: the start-up scene, whose catalogue opens the level to resume in the
    // first frame, or at once the level the address names, as its level-select button opens it.
    if (!g.world->scenes().loadSceneNow(0)) {
        error = "the start-up scene does not load";
        platform::log::error(error);
        showFailure(error.c_str());
        return 1;
    }
    if (!sceneName.empty() && !openLevel(*g.world, sceneName, &error))
        platform::log::warning(error + "; the level to resume opens instead");
    g.runner->onFirstFrame(openFirstLevelIfNoneOpened);
    g.runner->start();
    return 0;
}
