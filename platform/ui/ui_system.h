#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/world_module.h"
#include "platform/ui/graphic.h"

namespace platform {

class Button;
class Canvas;
class ParticleSystem;
class PointerBlocker;
class ScrollRect;
class World;

// One thing for a renderer to draw, in drawing order (later ones on top).
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Rect canvasRect;  // canvas units, origin at the canvas centre, y up
    Rect screenRect;  // pixels, origin at the bottom-left
    Color color;      // the graphic's colour, tinted by its button, alpha times its groups
    std::string sprite;
    std::string text;
    std::string font;
    int fontSize = 0;  // in canvas units; times `scale` for pixels
    float scale = 1;   // pixels per canvas unit of its canvas
    TextAlign alignment = TextAlign::MiddleCenter;
    const Canvas* canvas = nullptr;
    // Under a scroll view: the view's rectangle in pixels (origin bottom-left), outside which
    // nothing of it shows.
    std::optional<Rect> clip;
};

// The UI of a world: lays out every active canvas, answers pointer hit tests, and turns presses,
// drags and releases into button clicks and scrolling (after the frame's updates). A particle
// system under a canvas is drawn with the UI, in its place in the tree: each particle a plain
// rectangle at its position in canvas units (sizes and speeds are canvas units too).
class UiSystem final : public WorldModule {
public:
    explicit UiSystem(World& world) : world_(world) {}
    static UiSystem* find(World& world);
    static UiSystem& of(World& world);

    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    void add(ScrollRect& scroll);
    void remove(ScrollRect& scroll);
    // The enabled pointer blockers: they join when enabled and leave when disabled.
    void add(PointerBlocker& blocker);
    void remove(PointerBlocker& blocker);
    // Whether a blocker's rectangle holds `pixel`.
    bool blocked(Vec2 pixel) const;

    // Lays every active canvas out for the current screen.
    void layout();
    // The topmost graphic at `pixel` that catches the pointer, or null.
    Graphic* raycast(Vec2 pixel);
    // What to draw now, after a layout.
    std::vector<UiDrawItem> drawList();

    void animate() override;

    // Every click of the world's buttons, just before the button's own handlers run (which may
    // end its scene): for interface sounds.
    Event<const Button&> buttonClicked;

private:
    struct Pointer {
        int id = 0;
        Ref<Button> pressed;
        bool refused = false;  // the button took no presses when this one began
        Ref<ScrollRect> scroll;
        Vec2 start{}, last{};
        bool dragging = false;
    };
    void press(int id, Vec2 pixel);
    void move(int id, Vec2 pixel);
    void release(int id, Vec2 pixel, bool canceled);
    Pointer* pointer(int id);
    void visit(Object& object, const Rect& parent, Vec2 parentPivot, float scale, Vec2 size);
    void listDrawn(Object& object);
    UiDrawItem graphicItem(const Graphic& g, Vec2 screenPixels) const;
    static std::optional<Rect> clipOf(const Object& object);
    static void appendParticles(const ParticleSystem& system, Vec2 screenPixels,
                                std::vector<UiDrawItem>& out);
    std::vector<Canvas*> activeCanvases() const;

    World& world_;
    std::vector<Canvas*> canvases_;  // enabled ones; they leave when disabled
    std::vector<ScrollRect*> scrolls_;  // the same for scroll views
    std::vector<PointerBlocker*> blockers_;  // and for pointer blockers
    // What the last layout found to draw, in drawing order: a graphic or a particle system (one
    // of the two set). Valid until the next layout.
    struct Drawn {
        Graphic* graphic = nullptr;
        ParticleSystem* particles = nullptr;
    };
    std::vector<Drawn> order_;
    std::vector<Pointer> pointers_;
};

}  // namespace platform
