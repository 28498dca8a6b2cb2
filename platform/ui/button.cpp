/*
 * Decides whether a button reacts, which colour it shows, and what a click sets off. The tint and
 * the click both ask isInteractable(), so a button showing its disabled colour also ignores
 * clicks. A click raises onClick first, then sends the messages in onClickCalls in list order.
 */
#include "platform/ui/button.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/ui/canvas_group.h"

namespace platform {

template <>
struct FieldCodec<ButtonCall> {
    // A null out is passed on as null to both field reads, so the value is checked but not stored.
    static bool read(const Json& j, FieldReader& r, ButtonCall* out) {
        if (!j.is_object() || !j.contains("target") || !j.contains("message"))
            return r.fail("expected {\"target\": PATH, \"message\": NAME}");
        if (!FieldCodec<std::string>::read(j["message"], r, out ? &out->message : nullptr))
            return false;
        return FieldCodec<Ref<Object>>::read(j["target"], r, out ? &out->target : nullptr);
    }
};

void Button::describe(Fields<Button>& f) {
    f.field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("targetGraphic", &Button::targetGraphic)
        .field("onClick", &Button::onClickCalls);
}

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && groupStateOf(object()).interactable;
}

// Disabled wins over pressed: a button turned off while held down shows disabledColor.
Color Button::tint() const {
    if (!isInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Button::click() {
    if (!isInteractable()) return;
    onClick.raise();
    // A handler may destroy the button's scene; the bound calls are copied first.
    const std::vector<ButtonCall> calls = onClickCalls;
    for (const ButtonCall& call : calls) {
        Object* target = call.target.get();
        if (!target) continue;
        bool handled = false;
        // Iterates over a copy, so handlers may change the component list. receiveMessage stands
        // left of ||, so later components get the message even after one has handled it.
        for (const auto& c : std::vector(target->components()))
            handled = c->receiveMessage(call.message) || handled;
        if (!handled)
            log::warning("Button: no component of " + target->name() + " handles " + call.message);
    }
}

}  // namespace platform
