#pragma once

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/graphic.h"

namespace platform {

// A named message sent on click to the components of an object (scene-data bindings).
struct ButtonCall {
    Ref<Object> target;
    std::string message;
};

// A pressable control. A press that starts and ends on it clicks it, when it is interactable and
// every group above it is; otherwise the press is refused (onRefused), so a locked control can
// say so. Its look tints the target graphic: normal, pressed or disabled.
class Button : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;  // none: the graphic on the button's own object
    std::vector<ButtonCall> onClickCalls;
    Event<> onClick;
    Event<> onRefused;

    // Scene data: "interactable", "normalColor", "pressedColor", "disabledColor",
    // "targetGraphic" (object path), "onClick": [{"target": PATH, "message": NAME}, ...].
    static void describe(Fields<Button>& f);

    // Enabled, on an active object, interactable, with no group above forbidding it.
    bool isInteractable() const;
    bool pressed() const { return pressed_; }
    // The tint of the current look.
    Color tint() const;
    Graphic* graphic() const;

    // Raises onClick, then sends each bound message; nothing when not interactable.
    void click();
    // Raises onRefused; the UI calls it for a press on a control that takes none.
    void refuse() { onRefused.raise(); }
    void setPressed(bool pressed) { pressed_ = pressed; }

private:
    bool pressed_ = false;
};

}  // namespace platform
