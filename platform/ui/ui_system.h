#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/render/screen_layer.h"
#include "platform/scene/ref.h"
#include "platform/scene/world_module.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace platform {

class Button;
class Canvas;
class CanvasGroup;
class Image;
class ParticleSystem;
class PointerBlocker;
class RectTransform;
class ScrollRect;
class Text;
class World;

// The UI of a world: lays out every active canvas, answers pointer hit tests, and turns presses,
// drags and releases into button clicks and scrolling (after the frame's updates). A particle
// system under a canvas is drawn with the UI, in its place in the tree: each particle a plain
// rectangle at its position in canvas units (sizes and speeds are canvas units too).
//
// The layout is kept until something it reads changes: the world's tree version (objects made,
// reparented, (de)activated or destroyed; components added, enabled, disabled or removed), this
// system's own version (rectangle and grid setters, canvases joining or leaving), the screen
// size, and each canvas's sorting order and scaling. Drawing, hit tests and the scroll views
// share it.
class UiSystem final : public WorldModule, public ScreenLayer {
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

    // Lays every active canvas out for the current screen, unless nothing the layout reads has
    // changed since the last one.
    void layout();
    // Something the layout reads changed outside the tree: the next layout is done in full.
    void invalidate() { ++version_; }
    // How many layouts were done in full: for tests.
    std::uint64_t layoutCount() const { return layoutCount_; }
    // The topmost graphic at `pixel` that catches the pointer, or null.
    Graphic* raycast(Vec2 pixel);
    // What to draw now, after a layout.
    std::vector<UiDrawItem> drawList();
    void addToScreen(ScreenDraw& screen) override;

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
    // What a drawn element takes from the objects above it; it holds while the tree does.
    struct Above {
        const Canvas* canvas = nullptr;        // the nearest canvas, its own object's included
        const Button* button = nullptr;        // the nearest button, the same
        const RectTransform* clip = nullptr;   // the view of the nearest scroll view strictly above
        std::size_t groupsBegin = 0, groupsEnd = 0;  // its enabled groups, in groups_
    };
    struct Drawn;
    bool upToDate() const;
    void layoutNow();
    void visit(Object& object, const Rect& parent, Vec2 parentPivot, float scale, Vec2 size,
               Above above);
    Above aboveOf(Object& object);
    void enter(Object& object, Above& above);
    void listDrawn(Object& object, const Above& above);
    UiDrawItem graphicItem(const Drawn& drawn, Vec2 screenPixels) const;
    GroupState groupsOf(const Drawn& drawn) const;
    std::optional<Rect> clipOf(const Drawn& drawn) const;
    void appendParticles(const Drawn& drawn, Vec2 screenPixels,
                         std::vector<UiDrawItem>& out) const;
    std::vector<Canvas*> activeCanvases() const;

    World& world_;
    std::vector<Canvas*> canvases_;  // enabled ones; they leave when disabled
    std::vector<ScrollRect*> scrolls_;  // the same for scroll views
    std::vector<PointerBlocker*> blockers_;  // and for pointer blockers
    // What the last layout found to draw, in drawing order: a graphic or a particle system (one
    // of the two set), with what it takes from above. Valid until the tree changes.
    struct Drawn {
        Graphic* graphic = nullptr;
        ParticleSystem* particles = nullptr;
        const RectTransform* rect = nullptr;  // the graphic's own
        const Text* text = nullptr;           // the graphic as a text or an image, or neither
        const Image* image = nullptr;
        Above above;
    };
    std::vector<Drawn> order_;
    std::vector<const CanvasGroup*> groups_;  // the drawn elements' groups (see Above)
    std::vector<const CanvasGroup*> groupPath_;  // the groups over the object being visited
    // What the last layout read, to tell whether it still holds.
    struct CanvasState {
        const Canvas* canvas = nullptr;
        int sortingOrder = 0;
        Vec2 referenceResolution{};
        float matchWidthOrHeight = 0;
        bool operator==(const CanvasState&) const = default;
    };
    static CanvasState stateOf(const Canvas& canvas);
    bool laidOut_ = false;
    std::uint64_t laidOutTree_ = 0;
    std::uint64_t laidOutVersion_ = 0;
    Vec2 laidOutScreen_{};
    std::vector<CanvasState> laidOutCanvases_;
    std::uint64_t version_ = 0;
    std::uint64_t layoutCount_ = 0;
    std::vector<Pointer> pointers_;
};

}  // namespace platform
