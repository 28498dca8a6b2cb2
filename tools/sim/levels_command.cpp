/*
 * Loads the content, reads the throw budget out of each level's scene description and prints the
 * result as text or as one JSON object. The budgets come from the scene data alone; no world is
 * run. Rows are gathered in a JSON array first and printed at the end, so a level that fails to
 * load ends the command with no partial list on stdout.
 */
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/content.h"
#include "platform/scene/object_desc.h"
#include "tools/sim/cli.h"

namespace sim {

namespace {

// The throw budget a level's scene data gives its ScoreHandler (the class defaults otherwise).
std::pair<int, int> throwBudget(const platform::SceneDocument& scene) {
    // Stands for a field the scene leaves out, and for a scene with no ScoreHandler. These numbers
    // must follow the class defaults.
    std::pair<int, int> budget{3, 1};
    // A std::function, because the lambda calls itself by name to reach children at any depth. If
    // several components match, the one visited last wins, field by field.
    std::function<void(const platform::ObjectDesc&)> visit = [&](const platform::ObjectDesc& o) {
        for (const auto& c : o.components) {
            if (c.type->name != "ScoreHandler") continue;
            for (const auto& f : c.fields) {
                if (f.name == "_numberOfThrows") budget.first = f.value.get<int>();
                if (f.name == "_extraThrows") budget.second = f.value.get<int>();
            }
        }
        for (const auto& child : o.children) visit(child);
    };
    for (const auto& root : scene.roots) visit(root);
    return budget;
}

}  // namespace

// Lists the level scenes of the build list (index 2 on) with their throw budgets.
int levels(const platform::AppOptions& options, const Args& args) {
    const bool json = args.size() == 1 && args[0] == "--json";
    if (!args.empty() && !json) return fail("unknown option: " + std::string(args[0]));
    // Must exist before loadContent, so that errors logged during loading are caught; entries of
    // other levels do not stop the command.
    platform::log::Capture capture;
    auto loaded = platform::loadContent(options);
    platform::Content& content = *loaded;
    for (const auto& entry : capture.entries())
        if (entry.level == platform::log::Level::Error)
            return fail("the content does not load: " + entry.text);
    if (content.sceneCount() < 2) return fail("the build list has no start-up and menu scenes");
    nlohmann::json list = nlohmann::json::array();
    for (int index = 2; index < content.sceneCount(); ++index) {
        const auto scene = content.loadScene(index);
        if (!scene) return fail("level " + content.sceneName(index) + " does not load");
        const auto [throws, extra] = throwBudget(*scene);
        list.push_back({{"name", scene->name},
                        {"build_index", index},
                        {"throws", throws},
                        {"extra_throws", extra}});
    }
    if (json) {
        std::cout << nlohmann::json{{"levels", list}}.dump() << "\n";
        return 0;
    }
    // The name is taken out as a string because streaming the JSON value itself would print it in
    // quotes.
    for (const auto& level : list)
        std::cout << level["build_index"] << " " << level["name"].get<std::string>() << " throws "
                  << level["throws"] << " + " << level["extra_throws"] << "\n";
    return 0;
}

}  // namespace sim
