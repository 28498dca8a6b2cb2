/*
 * Combines the enabled groups on an object and its ancestors by walking up the parent chain from a
 * state that allows everything.
 */
#include "platform/ui/canvas_group.h"

namespace platform {

void CanvasGroup::describe(Fields<CanvasGroup>& f) {
    f.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

GroupState groupStateOf(const Object& object) {
    GroupState state;
    // Two nested groups of alpha 0.5 give 0.25; with no group on the way up, alpha stays 1 and
    // both flags true.
    for (const Object* o = &object; o; o = o->parent()) {
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        }
    }
    return state;
}

}  // namespace platform
