#include <iostream>

#include "game/GameComponents.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/field_reference.h"
#include "tools/sim/cli.h"

namespace sim {

// Prints the fields of every game component, as docs/scene-format.md lists them (--markdown) or
// one line a field: Component.field: written as [new value].
int fields(const Args& args) {
    const bool markdown = args.size() == 1 && args[0] == "--markdown";
    if (!args.empty() && !markdown) return fail("unknown option: " + std::string(args[0]));
    platform::ComponentRegistry registry;
    registerGameComponents(registry);
    if (markdown) {
        std::cout << platform::fieldReferenceMarkdown(registry);
    } else {
        for (const auto& [name, type] : registry.types())
            for (const auto& field : type.fields) {
                std::cout << name << "." << field.name << ": " << field.type;
                if (field.show && type.prototype)
                    std::cout << " [" << field.show(*type.prototype) << "]";
                std::cout << "\n";
            }
    }
    std::cout.flush();
    return std::cout ? 0 : failOutput("could not write the field list");
}

}  // namespace sim
