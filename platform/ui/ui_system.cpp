/*
 * Lays out the canvases, lists what they draw, finds the graphic under a pixel, and turns mouse
 * and touch input into clicks and scrolling. One pass over the object trees fills order_, back to
 * front, and groups_; drawing walks order_ forwards and hit-testing backwards, so the topmost
 * graphic is hit first. Both call layout() beforehand, which repeats the pass when an input has
 * changed. Input is kept as one record per pointer from press to release, and animate() handles it
 * before moving the scroll views.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "platform/input/screen.h"
#include "platform/render/particles.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/layout_input.h"
#include "platform/ui/pointer_blocker.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace platform {

void layoutInputChanged(const Component& owner) {
    // A component not yet attached belongs to no world, so there is no kept layout to drop.
    if (!owner.attached()) return;
    if (UiSystem* ui = UiSystem::find(owner.world())) ui->invalidate();
}

namespace {

// Mouse and fingers share the pointer records, so this must differ from any finger id.
constexpr int kMousePointer = -1;
constexpr float kDragThresholdPixels = 10;

Vec2 screenSize(const Screen& screen) {
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

}  // namespace

UiSystem* UiSystem::find(World& world) {
    return world.module<UiSystem>();
}

UiSystem& UiSystem::of(World& world) {
    return world.moduleOf<UiSystem>("UiSystem");
}

void UiSystem::add(Canvas& canvas) {
    canvases_.push_back(&canvas);
    // A canvas joining or leaving changes what is drawn. The scroll and blocker lists below are
    // not read by the layout pass, so their add and remove do not invalidate it.
    invalidate();
}

void UiSystem::remove(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    invalidate();
}

void UiSystem::add(ScrollRect& scroll) {
    scrolls_.push_back(&scroll);
}

void UiSystem::remove(ScrollRect& scroll) {
    std::erase(scrolls_, &scroll);
}

void UiSystem::add(PointerBlocker& blocker) {
    blockers_.push_back(&blocker);
}

void UiSystem::remove(PointerBlocker& blocker) {
    std::erase(blockers_, &blocker);
}

bool UiSystem::blocked(Vec2 pixel) const {
    return std::any_of(blockers_.begin(), blockers_.end(),
                       [&](const PointerBlocker* b) { return b->blocks(pixel); });
}

std::vector<Canvas*> UiSystem::activeCanvases() const {
    std::vector<Canvas*> active;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled()) active.push_back(c);
    // Lower orders come first and so are drawn beneath; the stable sort keeps canvases of equal
    // order in the order they were added.
    std::stable_sort(active.begin(), active.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return active;
}

// Holds the canvas's address beside its settings, so a list of the same length with other canvases
// in it also counts as changed.
UiSystem::CanvasState UiSystem::stateOf(const Canvas& canvas) {
    return {&canvas, canvas.sortingOrder, canvas.referenceResolution, canvas.matchWidthOrHeight};
}

// The canvases' fields are few and only scene data writes them, so they are compared rather than
// set through setters.
bool UiSystem::upToDate() const {
    // The size comparison comes last here because the loop below indexes both lists together.
    if (!laidOut_ || world_.treeVersion() != laidOutTree_ || version_ != laidOutVersion_ ||
        screenSize(world_.screen()) != laidOutScreen_ || canvases_.size() != laidOutCanvases_.size())
        return false;
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        if (!(stateOf(*canvases_[i]) == laidOutCanvases_[i])) return false;
    return true;
}

void UiSystem::layout() {
    if (!upToDate()) layoutNow();
}

void UiSystem::layoutNow() {
    ++layoutCount_;
    order_.clear();
    groups_.clear();
    const Vec2 screenPixels = screenSize(world_.screen());
    for (Canvas* canvas : activeCanvases()) {
        const float scale = canvas->scaleFactor(screenPixels);
        const Vec2 size = canvas->size(screenPixels);
        // Canvas units have their origin at the centre: a 1080x1920 canvas spans -540 to 540 and
        // -960 to 960. That is why the children get {0, 0} as the parent pivot.
        const Rect root{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        Object& top = canvas->object();
        // Also refills groupPath_ for this canvas, which visit() then extends and shortens, so it
        // has to come before listDrawn().
        Above above = aboveOf(top);
        listDrawn(top, above);
        // Set after the canvas's own graphics were listed, so a scroll view on the canvas object
        // clips its children but not itself.
        if (const auto* scroll = top.getComponent<ScrollRect>(); scroll && scroll->enabled())
            if (const auto* view = top.getComponent<RectTransform>()) above.clip = view;
        for (std::size_t i = 0; i < top.childCount(); ++i)
            visit(*top.child(i), root, {0, 0}, scale, size, above);
    }
    // Read after the pass: the grids set their cells' rectangles during it.
    laidOut_ = true;
    laidOutTree_ = world_.treeVersion();
    laidOutVersion_ = version_;
    laidOutScreen_ = screenPixels;
    laidOutCanvases_.clear();
    for (const Canvas* c : canvases_) laidOutCanvases_.push_back(stateOf(*c));
}

// What a canvas's own object takes from the objects above it, worked out by walking up.
//
// The groups over an element are kept from the top down, each object's in reverse, so that read
// backwards they come in the order groupStateOf() takes them (the element's own first, each
// object's in component order) and multiply to the same alpha.
UiSystem::Above UiSystem::aboveOf(Object& object) {
    Above above;
    above.canvas = object.getComponentInParent<Canvas>();
    above.button = object.getComponentInParent<Button>();
    // Starts at the parent, as a view does not clip its own object, and stops at the nearest
    // enabled scroll view that has a rectangle.
    for (const Object* o = object.parent(); o && !above.clip; o = o->parent())
        if (const auto* scroll = o->getComponent<ScrollRect>(); scroll && scroll->enabled())
            above.clip = o->getComponent<RectTransform>();
    groupPath_.clear();
    for (const Object* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled()) groupPath_.push_back(g);
    std::reverse(groupPath_.begin(), groupPath_.end());
    return above;
}

// One level down: what `object` itself adds (a canvas, a button, groups) for it and below.
void UiSystem::enter(Object& object, Above& above) {
    if (const auto* canvas = object.getComponent<Canvas>()) above.canvas = canvas;
    if (const auto* button = object.getComponent<Button>()) above.button = button;
    const auto& components = object.components();
    // Goes through the components backwards because groupPath_ is later read backwards, which
    // restores component order.
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (const auto* g = (*it)->as<CanvasGroup>(); g && g->enabled()) groupPath_.push_back(g);
}

// Lays out one object and lists its drawing, then does the same for its children. `above` is
// passed by value, so what one branch adds does not reach its siblings; groupPath_ is shared and
// has to be cut back by hand at the end.
void UiSystem::visit(Object& object, const Rect& parent, Vec2 parentPivot, float scale, Vec2 size,
                     Above above) {
    // Skips the whole subtree: nothing in it is listed, and its rectangles keep the results of an
    // earlier layout.
    if (!object.activeSelf() || object.destroyed()) return;
    // An object without a RectTransform passes its parent's rectangle and pivot straight on to its
    // children.
    Rect rect = parent;
    Vec2 pivot = parentPivot;
    auto* rt = object.getComponent<RectTransform>();
    if (rt) {
        rt->layout(parent, parentPivot, scale, size);
        rect = rt->rect();
        pivot = rt->pivotPoint();
        // Runs before the children are visited, so the cells it assigns are used in this same
        // pass.
        if (auto* grid = object.getComponent<GridLayout>(); grid && grid->enabled())
            grid->arrange(*rt);
    }
    const std::size_t groupDepth = groupPath_.size();
    enter(object, above);
    listDrawn(object, above);
    // Comes after listDrawn(), so the view's own background is not clipped by itself, only what
    // lies below it.
    if (const auto* scroll = object.getComponent<ScrollRect>(); scroll && scroll->enabled() && rt)
        above.clip = rt;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        visit(*object.child(i), rect, pivot, scale, size, above);
    // Drops the groups this object added; left in place, they would also fade and block its later
    // siblings.
    groupPath_.resize(groupDepth);
}

// Appends the object's graphics and then its particle systems, so particles are drawn over the
// graphics of the same object. The groups are copied to groups_ once per object, and not at all
// for an object that draws nothing.
void UiSystem::listDrawn(Object& object, const Above& above) {
    Above mine = above;
    bool groupsListed = false;
    auto listGroups = [&] {
        if (groupsListed) return;
        groupsListed = true;
        // Kept as indices, since groups_ grows during the pass and pointers into it could dangle.
        mine.groupsBegin = groups_.size();
        groups_.insert(groups_.end(), groupPath_.rbegin(), groupPath_.rend());
        mine.groupsEnd = groups_.size();
    };
    const auto* rect = object.getComponent<RectTransform>();
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* g = c->as<Graphic>()) {
            listGroups();
            Drawn d{g, nullptr, rect, c->as<Text>(), c->as<Image>(), mine};
            order_.push_back(d);
        }
    }
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* ps = c->as<ParticleSystem>()) {
            listGroups();
            order_.push_back({nullptr, ps, nullptr, nullptr, nullptr, mine});
        }
    }
}

// Reads the groups' values at the time of the call, so a fade or a changed flag takes effect
// without a new layout. The layout stored just which groups apply; an empty range gives alpha 1
// and both flags true.
GroupState UiSystem::groupsOf(const Drawn& drawn) const {
    GroupState state;
    for (std::size_t i = drawn.above.groupsBegin; i < drawn.above.groupsEnd; ++i) {
        const CanvasGroup* g = groups_[i];
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    return state;
}

// What scrolls is seen, and pressed, only inside its view: the nearest scroll view above the
// object (not the view's own graphics) clips it.
std::optional<Rect> UiSystem::clipOf(const Drawn& drawn) const {
    if (!drawn.above.clip) return std::nullopt;
    // In screen pixels, like the points it is tested against.
    return drawn.above.clip->screenRect();
}

// Returns the topmost graphic that catches the pointer, or null. A graphic that is no target, is
// scrolled out of its view or sits in a group that does not block lets the search go on to what
// lies beneath it.
Graphic* UiSystem::raycast(Vec2 pixel) {
    layout();
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g || !g->raycastTarget) continue;
        if (!it->rect || !it->rect->screenRect().contains(pixel)) continue;
        if (const auto clip = clipOf(*it); clip && !clip->contains(pixel)) continue;
        if (groupsOf(*it).blocksRaycasts) return g;
    }
    return nullptr;
}

std::vector<UiDrawItem> UiSystem::drawList() {
    layout();
    const Vec2 screenPixels = screenSize(world_.screen());
    std::vector<UiDrawItem> items;
    items.reserve(order_.size());
    for (const Drawn& drawn : order_) {
        // One particle system may add many items or none, while a graphic adds one if it has a
        // rectangle.
        if (drawn.particles) {
            appendParticles(drawn, screenPixels, items);
        } else if (drawn.rect) {
            items.push_back(graphicItem(drawn, screenPixels));
        }
    }
    return items;
}

void UiSystem::addToScreen(ScreenDraw& screen) {
    std::vector<UiDrawItem> items = drawList();
    // Moves the items, as they carry strings and this list is thrown away afterwards.
    screen.items.insert(screen.items.end(), std::make_move_iterator(items.begin()),
                        std::make_move_iterator(items.end()));
}

UiDrawItem UiSystem::graphicItem(const Drawn& drawn, Vec2 screenPixels) const {
    const Graphic& g = *drawn.graphic;
    UiDrawItem item;
    item.canvasRect = drawn.rect->rect();
    item.screenRect = drawn.rect->screenRect();
    item.scale = drawn.above.canvas ? drawn.above.canvas->scaleFactor(screenPixels) : 1;
    Color c = g.color;
    // The button tints its target graphic alone; a label on the same button keeps its own colour.
    if (const Button* button = drawn.above.button; button && button->graphic() == &g) {
        const Color t = button->tint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    // Alphas multiply: a white graphic on a disabled button (0.5) in a group at 0.5 is drawn at
    // 0.25.
    c.a *= groupsOf(drawn).alpha;
    item.color = c;
    item.clip = clipOf(drawn);
    if (const Text* text = drawn.text) {
        item.kind = UiDrawItem::Kind::Text;
        item.text = text->text;
        item.font = text->font;
        item.fontSize = text->fontSize;
        item.alignment = text->alignment;
    } else if (const Image* image = drawn.image) {
        item.sprite = image->sprite;
    }
    return item;
}

void UiSystem::appendParticles(const Drawn& drawn, Vec2 screenPixels,
                               std::vector<UiDrawItem>& out) const {
    const ParticleSystem& system = *drawn.particles;
    const Canvas* canvas = drawn.above.canvas;
    // Without a canvas there is neither a scale nor an origin to place the particles by.
    if (!canvas) return;
    const float scale = canvas->scaleFactor(screenPixels);
    const Vec2 half = canvas->size(screenPixels) * 0.5f;
    const Vec3 origin = canvas->object().position();
    const Color tint = system.drawnMaterial().color();
    const float alpha = groupsOf(drawn).alpha;
    for (const Particle& p : system.particles()) {
        // The particle's size is its height; the aspect stretches the width.
        const float height = system.sizeOf(p), width = height * system.aspect;
        if (height <= 0) continue;
        // Takes the particle's position relative to the canvas object, which puts it in canvas
        // units from the centre. Adding half the canvas gives the distance from the bottom-left:
        // on a canvas 1080 wide, a particle 100 wide at the centre starts at 490 before scaling.
        const Vec3 at = p.position - origin;
        UiDrawItem item;
        item.canvasRect = {at.x - width * 0.5f, at.y - height * 0.5f, width, height};
        item.screenRect = {(item.canvasRect.x + half.x) * scale,
                           (item.canvasRect.y + half.y) * scale, width * scale, height * scale};
        item.scale = scale;
        const Color c = system.colorOf(p);
        item.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
        out.push_back(std::move(item));
    }
}

// The result points into pointers_, so it holds only until a record is added or erased.
UiSystem::Pointer* UiSystem::pointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void UiSystem::press(int id, Vec2 pixel) {
    // Ends a leftover press of the same id as canceled, so there is one record per id and the
    // earlier button is neither left pressed nor clicked.
    release(id, pixel, true);
    Pointer p;
    p.id = id;
    p.start = p.last = pixel;
    if (Graphic* hit = raycast(pixel)) {
        if (auto* button = hit->object().getComponentInParent<Button>()) {
            // Decided at the press and kept until release: a control that was locked when pressed
            // is refused even if it is unlocked by then.
            p.refused = !button->isInteractable();
            button->setPressed(!p.refused);
            p.pressed = Ref<Button>(button);
        }
        // Remembered even when a button was hit, so a drag that begins on a button can still
        // scroll the list around it.
        p.scroll = Ref<ScrollRect>(hit->object().getComponentInParent<ScrollRect>());
    }
    pointers_.push_back(p);
}

void UiSystem::move(int id, Vec2 pixel) {
    Pointer* p = pointer(id);
    if (!p) return;
    ScrollRect* scroll = p->scroll.get();
    if (scroll && !p->dragging) {
        const Vec2 d = pixel - p->start;
        // Measured from the start in any direction: a move of 6 across and 8 up is exactly 10 and
        // begins the drag.
        if (std::sqrt(d.x * d.x + d.y * d.y) >= kDragThresholdPixels) {
            p->dragging = true;
            scroll->beginDrag();
            // A drag is a scroll, not a press of the button it started on.
            if (Button* button = p->pressed.get()) button->setPressed(false);
            // With the button forgotten, the release can no longer click it.
            p->pressed.reset();
        }
    }
    if (scroll && p->dragging) {
        const auto* canvas = scroll->object().getComponentInParent<Canvas>();
        const float scale = canvas ? canvas->scaleFactor(screenSize(world_.screen())) : 1;
        // Uses the travel since the last move, so movement before the threshold is not made up:
        // steps of 4 and 7 pixels scroll by 7. Dividing by the scale gives canvas units, so 20
        // pixels at scale 2 are 10.
        scroll->drag((pixel.y - p->last.y) / scale, world_.time().unscaledDeltaTime);
    }
    p->last = pixel;
}

void UiSystem::release(int id, Vec2 pixel, bool canceled) {
    Pointer* p = pointer(id);
    if (!p) return;
    // Copied because erasing invalidates `p`. The record is gone before any handler runs, so a
    // handler that reaches back into the UI does not find the finished press.
    const Pointer ended = *p;
    std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
    // Comes before the button check, as a drag has already let go of its button.
    if (ScrollRect* scroll = ended.scroll.get(); scroll && ended.dragging) scroll->endDrag();
    Button* button = ended.pressed.get();
    if (!button) return;
    // Done for canceled presses as well, so the button does not keep its pressed look.
    button->setPressed(false);
    if (canceled) return;
    Graphic* hit = raycast(pixel);
    // Compares buttons, not graphics: pressing the label and releasing on the background of the
    // same button still clicks.
    if (!hit || hit->object().getComponentInParent<Button>() != button) return;
    if (ended.refused) {
        button->refuse();
    } else if (button->isInteractable()) {
        buttonClicked.raise(*button);
        button->click();
    }
}

// Runs the frame's input and then the scroll views. Down, held and up are handled in that order,
// so a mouse press and release within one frame still make a click.
void UiSystem::animate() {
    Input& input = world_.input();
    if (input.mouseButtonDown(0)) press(kMousePointer, input.mousePosition());
    if (input.mouseButton(0)) move(kMousePointer, input.mousePosition());
    if (input.mouseButtonUp(0)) release(kMousePointer, input.mousePosition(), false);
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.touch(i);
        switch (t.phase) {
            case TouchPhase::Began:
                press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                move(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                release(t.fingerId, t.position, false);
                break;
            case TouchPhase::Canceled:
                release(t.fingerId, t.position, true);
                break;
        }
    }
    // Unscaled time, so coasting does not follow changes to the game's time scale.
    const float dt = world_.time().unscaledDeltaTime;
    std::vector<ScrollRect*> scrolls;
    for (ScrollRect* s : scrolls_) {
        const Canvas* canvas = s->object().getComponentInParent<Canvas>();
        // A view that is switched off or has no active canvas neither coasts nor asks for a
        // layout.
        if (!s->isActiveAndEnabled() || !canvas || !canvas->isActiveAndEnabled()) continue;
        s->tick(dt);
        scrolls.push_back(s);
    }
    // Only scroll views need the layout now (a view at rest costs nothing: the layout holds);
    // drawing and the pointer lay out on demand.
    if (scrolls.empty()) return;
    // The bounds check reads laid-out rectangles, so the positions changed by drags and tick()
    // have to be laid out first.
    layout();
    bool moved = false;
    // The call stands first in the condition so that each view is checked; the other way round,
    // the first move would skip the rest.
    for (ScrollRect* s : scrolls) moved = s->keepInBounds() || moved;
    // Brings the rectangles up to date with the corrected positions.
    if (moved) layout();
}

}  // namespace platform
