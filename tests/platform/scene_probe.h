/*
 * Gives tests a component that logs its own life calls, a journal that the whole test program
 * shares, and a content folder in which that component is registered by name. A test lets a world
 * run the Probe and then reads the journal to see which calls came and in what order. Nothing here
 * empties the journal, so a test has to clear it before it compares entries.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/scene/content.h"
#include "platform/scene/world.h"

namespace rebound_test {

// Every Probe writes its life calls here as "label:call".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

class Probe : public platform::Component {
public:
    std::string label = "probe";
    bool survive = false;
    platform::Ref<platform::Object> target;
    platform::LayerMask mask;
    std::shared_ptr<const platform::Template> spawn;

    static void describe(platform::Fields<Probe>& f) {
        f.field("label", &Probe::label)
            .field("survive", &Probe::survive)
            .field("target", &Probe::target)
            .field("mask", &Probe::mask)
            .field("spawn", &Probe::spawn);
    }

    void record(const std::string& call) { journal().push_back(label + ":" + call); }

protected:
    void awake() override {
        record("awake");
        // The flag is read only here, so it must be set before awake runs; a later change has no
        // effect.
        if (survive) world().keepAcrossLoads(object());
    }
    void onEnable() override { record("enable"); }
    void start() override { record("start"); }
    void update() override { record("update"); }
    void fixedUpdate() override { record("fixed"); }
    void onDisable() override { record("disable"); }
    void onDestroy() override { record("destroy"); }
    void onSceneLoaded(const platform::SceneInfo& scene) override {
        record("loaded " + scene.name);
    }
};

inline std::shared_ptr<platform::Content> probeContent(const std::string& folder) {
    auto content =
        std::make_shared<platform::Content>(std::string(REBOUND_TEST_FIXTURES) + "/" + folder);
    content->components().add<Probe>("Probe");
    return content;
}

}  // namespace rebound_test
