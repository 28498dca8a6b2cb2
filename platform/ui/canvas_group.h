#pragma once

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

// A group of UI elements: its alpha multiplies the look of everything inside it, and its flags
// decide whether the buttons inside take presses and whether the elements inside catch the
// pointer. Groups nest: an element takes the product of the alphas and the conjunction of the
// flags of every enabled group on it and its ancestors.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Scene data: "alpha", "interactable", "blocksRaycasts".
    static void describe(Fields<CanvasGroup>& f);

    // Shows the group whole (alpha 1, takes presses, catches the pointer) or hides it whole.
    void setShown(bool shown) {
        alpha = shown ? 1.0f : 0.0f;
        interactable = shown;
        blocksRaycasts = shown;
    }
};

// What the groups above an object (itself included) allow.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const Object& object);

}  // namespace platform
