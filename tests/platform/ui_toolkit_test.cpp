/*
 * Drives the UI end to end in a test world: rectangles are built under one canvas, then the tests
 * ask the UiSystem for positions, draw items and raycast hits, or feed it input and step frames.
 * Each test starts from the fixture's fresh world and empty canvas. Tests of placement and drawing
 * ask for a layout or draw list directly, while those of clicks and scrolling must run world
 * frames, since input takes effect there. Expected numbers mix two spaces: pixels counted from the
 * lower-left screen corner, and canvas units counted from the canvas centre.
 */
#include <gtest/gtest.h>

#include "platform/input/screen.h"
#include "platform/render/particles.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"
#include "../test_world.h"

using namespace platform;

namespace {

// A portrait canvas at the reference resolution, with helpers to add rectangles under it.
class UiToolkit : public testing::Test {
protected:
    // At this size one canvas unit is one pixel, so a canvas point (x, y) is pixel (540 + x, 960 +
    // y). The tests below rely on this: a button at {0, 0} is pressed at pixel (540, 960).
    UiToolkit() {
        world.screen().resize(1080, 1920);
        canvasObject = &world.createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
    }

    // A null parent means the canvas itself. Position is the offset of the pivot from the anchors,
    // and size is added to the span between them, so anchors {0, 0} to {1, 1} with size {0, 0}
    // fill the parent.
    RectTransform& rect(const char* name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                        Vec2 position = {}, Vec2 pivot = {0.5f, 0.5f}) {
        auto& r =
            world.createObject(name, parent ? parent : canvasObject).addComponent<RectTransform>();
        r.setAnchors(anchorMin, anchorMax);
        r.setSizeDelta(size);
        r.setAnchoredPosition(position);
        r.setPivot(pivot);
        return r;
    }
    // The Image gives the button a graphic for the pointer to hit and for the tint to colour. The
    // anchors sit at the parent's centre, so position counts from there.
    Button& button(const char* name, Object* parent, Vec2 position, Vec2 size = {200, 100}) {
        Object& o = rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position).object();
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
    // Press and release both arrive before the one frame that handles them, so a click this short
    // must still count. beginFrame comes first to separate this input from that of the frame
    // before.
    void click(Vec2 pixel) {
        world.input().beginFrame();
        world.input().pressMouse(0, pixel);
        world.input().releaseMouse(0, pixel);
        world.frame(1.0f / 60);
    }
    UiSystem& ui() { return UiSystem::of(world); }

    rebound_test::TestWorld world;
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

void expectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3f);
    EXPECT_NEAR(r.y, want.y, 1e-3f);
    EXPECT_NEAR(r.width, want.width, 1e-3f);
    EXPECT_NEAR(r.height, want.height, 1e-3f);
}

TEST_F(UiToolkit, AnchorsAndPivotPlaceRectanglesTheSameOnEveryScreen) {
    // A top bar stretched across the width, and a corner button pinned to the bottom right.
    auto& bar = rect("Bar", nullptr, {0, 1}, {1, 1}, {0, 200}, {0, 0}, {0.5f, 1});
    auto& corner = rect("Corner", nullptr, {1, 0}, {1, 0}, {100, 100}, {-50, 50});
    struct Case {
        int width, height;
        Rect barPixels, cornerPixels;
    };
    for (const Case& c : {
             // The bar's pivot is on its top edge, so it hangs down from the top: 1920 - 200 =
             // 1720. The half-size screen halves every number, giving 860 and a height of 100.
             Case{1080, 1920, {0, 1720, 1080, 200}, {980, 0, 100, 100}},
             Case{540, 960, {0, 860, 540, 100}, {490, 0, 50, 50}},
         }) {
        SCOPED_TRACE(c.width);
        world.screen().resize(c.width, c.height);
        ui().layout();
        expectRect(bar.screenRect(), c.barPixels);
        expectRect(corner.screenRect(), c.cornerPixels);
    }
    // Canvas units do not change with the screen; the object sits at its pivot.
    expectRect(corner.rect(), {440, -960, 100, 100});
    // The bottom right corner is (540, -960) from the centre, and the offset {-50, 50} puts the
    // pivot at (490, -910). Half the size back from there is the rectangle's corner, (440, -960).
    EXPECT_EQ(corner.object().localPosition(), (Vec3{490, -910, 0}));
}

TEST_F(UiToolkit, MovingAnObjectByCodeBecomesItsAnchoredPosition) {
    auto& parent = rect("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100}, {0, 300});
    auto& icon = rect("Icon", &parent.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    icon.setLocalPosition({-180, 0, 0});
    ui().layout();
    EXPECT_EQ(icon.anchoredPosition(), (Vec2{-180, 0}));
    EXPECT_NEAR(icon.object().position().x, -180, 1e-4f);
    // This position is in the world, not in the row. The row sits at y 300, so what is left as the
    // icon's own offset is (60, 0).
    icon.setPosition({60, 300, 0});
    ui().layout();
    EXPECT_EQ(icon.anchoredPosition(), (Vec2{60, 0}));
}

TEST_F(UiToolkit, GroupsMultiplyAlphaAndAndTheirFlags) {
    auto& outer = rect("Outer", nullptr, {0, 0}, {1, 1}, {0, 0});
    auto& og = outer.object().addComponent<CanvasGroup>();
    og.alpha = 0.5f;
    Button& b = button("B", &outer.object(), {0, 0});
    auto& ig = b.object().addComponent<CanvasGroup>();
    ig.alpha = 0.5f;

    auto items = ui().drawList();
    // Outer has no graphic, so the button's image is the only item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
    EXPECT_TRUE(b.isInteractable());

    og.interactable = false;
    EXPECT_FALSE(b.isInteractable());
    // The outer flag alone switches the button to its disabled colour, and both group alphas still
    // apply on top of it.
    EXPECT_FLOAT_EQ(ui().drawList()[0].color.a, b.disabledColor.a * 0.25f);
    og.interactable = true;
    // One group that lets the pointer through is enough, though the outer one still blocks.
    ig.blocksRaycasts = false;
    EXPECT_EQ(ui().raycast({540, 960}), nullptr);
    EXPECT_FALSE(ui::isPointerOverUI(world));
}

// Confetti over a panel: a particle system under the canvas draws in its place in the tree, each
// particle a rectangle in canvas units, and never catches the pointer.
TEST_F(UiToolkit, ParticlesUnderACanvasDrawWithTheUiInTreeOrder) {
    auto& panel = rect("Panel", nullptr, {0, 0}, {1, 1}, {0, 0}).object().addComponent<Image>();
    Object& effect = world.createObject("Confetti", canvasObject);
    effect.setPosition({100, 200, 0});
    auto& confetti = effect.addComponent<ParticleSystem>();
    confetti.playOnAwake = false;
    confetti.startSpeed = {0, 0};
    confetti.startSize = {40, 40};
    confetti.aspect = 0.5f;
    confetti.startColors = {Color{1, 0, 0, 1}};
    // The particles are emitted by hand and have no speed, so both sit exactly on the effect's
    // position and no frame has to run first.
    confetti.emit(2);
    rect("Label", nullptr, {0, 0}, {1, 1}, {0, 0}).object().addComponent<Text>();

    const auto items = ui().drawList();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].canvasRect.width, panel.getComponent<RectTransform>()->rect().width);
    for (int i : {1, 2}) {
        // Aspect 0.5 makes a particle of size 40 into 20 x 40. Centred on (100, 200), its
        // lower-left corner is (90, 180), which is pixel (630, 1140).
        expectRect(items[i].canvasRect, {90, 180, 20, 40});
        expectRect(items[i].screenRect, {630, 1140, 20, 40});  // the canvas is 1:1 here
        EXPECT_EQ(items[i].color.r, 1);
        EXPECT_EQ(items[i].color.g, 0);
    }
    EXPECT_EQ(items[3].kind, UiDrawItem::Kind::Text) << "later in the tree, drawn on top";
    // The pixel is the centre of both particles, yet the panel beneath is what is found.
    EXPECT_EQ(ui().raycast({640, 1160}), &panel);
}

TEST_F(UiToolkit, TheTopmostElementCatchesThePointer) {
    auto& back = rect("Back", nullptr, {0, 0}, {1, 1}, {0, 0}).object().addComponent<Image>();
    Button& front = button("Front", nullptr, {0, 0});
    auto& label = rect("Label", &front.object(), {0, 0}, {1, 1}, {0, 0})
                      .object()
                      .addComponent<Text>();  // labels let the pointer through
    (void)label;
    EXPECT_EQ(ui().raycast({540, 960}), front.graphic());
    EXPECT_EQ(ui().raycast({10, 10}), &back);
    back.raycastTarget = false;
    EXPECT_EQ(ui().raycast({10, 10}), nullptr);
    canvas->setEnabled(false);
    EXPECT_EQ(ui().raycast({540, 960}), nullptr);
}

TEST_F(UiToolkit, AButtonClicksWhenPressAndReleaseLandOnIt) {
    Button& b = button("B", nullptr, {0, 0});
    int clicks = 0;
    b.onClick.add([&] { ++clicks; });
    click({540, 960});
    EXPECT_EQ(clicks, 1);

    // Pressed look while held; a release elsewhere is no click.
    world.input().beginFrame();
    world.input().pressMouse(0, {540, 960});
    world.frame(1.0f / 60);
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(b.tint(), b.pressedColor);
    world.input().beginFrame();
    // The release comes in a later frame than the press, away from the button: the pressed look
    // ends, but onClick stays quiet.
    world.input().releaseMouse(0, {10, 10});
    world.frame(1.0f / 60);
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(clicks, 1);

    // The world hears of every click; the button alone of a press it refused.
    int heard = 0, refused = 0;
    // The comparison adds 1 only when the button reported is b, so heard counts clicks on this
    // button alone.
    ui().buttonClicked.add([&](const Button& which) { heard += &which == &b; });
    b.onRefused.add([&] { ++refused; });
    click({540, 960});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(heard, 1);

    b.interactable = false;
    EXPECT_EQ(b.tint(), b.disabledColor);
    click({540, 960});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(b.pressed());  // no pressed look for a press it does not take
    // A press refused when it began stays refused, even if the button opens before the release.
    world.input().beginFrame();
    world.input().pressMouse(0, {540, 960});
    world.frame(1.0f / 60);
    // Opening the button between the two frames separates the state at the press from the state at
    // the release. The refusal is counted once and no click follows.
    b.interactable = true;
    world.input().beginFrame();
    world.input().releaseMouse(0, {540, 960});
    world.frame(1.0f / 60);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(refused, 2);
    b.interactable = false;
    // A disabled button still catches the pointer, so a touch on it never reaches the world.
    world.input().moveMouse({540, 960});
    EXPECT_TRUE(ui::isPointerOverUI(world));
}

TEST_F(UiToolkit, AGridPlacesChildrenInCentredRowsUntilSwitchedOff) {
    auto& panel = rect("Grid", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 600});
    auto& grid = panel.object().addComponent<GridLayout>();
    grid.setCellSize({100, 100});
    grid.setSpacing({50, 20});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(&rect("Cell", &panel.object(), {0, 0}, {0, 0}, {10, 10}));
    ui().layout();
    // Three cells and two gaps make a row 3 * 100 + 2 * 50 = 400 wide. Centred, it starts at -200,
    // so the first cell's centre is at -150.
    EXPECT_NEAR(cells[0]->object().position().x, -150, 1e-3f);
    EXPECT_NEAR(cells[1]->object().position().x, 0, 1e-3f);
    EXPECT_NEAR(cells[0]->object().position().y, 250, 1e-3f);
    // Rows fill from the top: the first centre is at 300 - 50 = 250, the next one 100 + 20 lower
    // at 130. The lone fourth cell lines up with the first column instead of being centred in its
    // row.
    EXPECT_NEAR(cells[3]->object().position().y, 130, 1e-3f);
    EXPECT_NEAR(cells[3]->object().position().x, -150, 1e-3f);

    grid.setEnabled(false);
    // With the grid off a position set by code survives the layout. Switching the grid on again is
    // enough to have the cell put back.
    cells[3]->setPosition({0, 130, 0});
    ui().layout();
    EXPECT_NEAR(cells[3]->object().position().x, 0, 1e-3f);
    grid.setEnabled(true);
    ui().layout();
    EXPECT_NEAR(cells[3]->object().position().x, -150, 1e-3f);
}

TEST_F(UiToolkit, AScrollViewFollowsTheDragThenCoastsToAStopInsideItsBounds) {
    auto& view = rect("View", nullptr, {0, 0}, {1, 1}, {0, 0});
    view.object().addComponent<Image>();
    auto& scroll = view.object().addComponent<ScrollRect>();
    auto& content = rect("Content", &view.object(), {0, 1}, {1, 1}, {0, 6000}, {0, 0}, {0.5f, 1});
    scroll.content = Ref<RectTransform>(&content);

    auto frame = [&](auto feed) {
        world.input().beginFrame();
        feed(world.input());
        world.frame(1.0f / 60);
    };
    frame([](Input& in) { in.pressMouse(0, {540, 500}); });
    // Five moves of 40 pixels take the pointer from 500 to 700, and at one unit a pixel the
    // content follows by exactly 200.
    for (int i = 1; i <= 5; ++i) frame([i](Input& in) { in.moveMouse({540, 500.0f + 40 * i}); });
    EXPECT_TRUE(scroll.dragging());
    EXPECT_NEAR(content.anchoredPosition().y, 200, 1e-3f);
    frame([](Input& in) { in.releaseMouse(0, {540, 700}); });
    EXPECT_FALSE(scroll.dragging());
    const float released = content.anchoredPosition().y;
    for (int i = 0; i < 30; ++i) frame([](Input&) {});
    EXPECT_GT(content.anchoredPosition().y, released + 100);  // it kept going
    for (int i = 0; i < 600; ++i) frame([](Input&) {});
    // Ten seconds of frames must bring the velocity to exactly zero, not merely near it, so that
    // the content then stays put.
    EXPECT_EQ(scroll.velocity, 0);
    const float rest = content.anchoredPosition().y;
    frame([](Input&) {});
    EXPECT_EQ(content.anchoredPosition().y, rest);
    // The content is 6000 high and the view 1920, so 4080 is the furthest it may scroll.
    EXPECT_LE(rest, 6000 - 1920 + 1e-2f);

    // Pulled down past the top, it comes back to the top.
    content.setAnchoredPosition({content.anchoredPosition().x, -300});
    frame([](Input&) {});
    EXPECT_NEAR(content.anchoredPosition().y, 0, 1e-3f);
}

// What scrolls past the edge of its view is neither drawn nor pressed there: the view clips it.
TEST_F(UiToolkit, AScrollViewClipsItsContentToItsRectangle) {
    auto& view = rect("View", nullptr, {0, 0}, {1, 0.5f}, {0, 0});
    view.object().addComponent<Image>();
    auto& scroll = view.object().addComponent<ScrollRect>();
    auto& content = rect("Content", &view.object(), {0, 1}, {1, 1}, {0, 3000}, {0, 0}, {0.5f, 1});
    scroll.content = Ref<RectTransform>(&content);
    // Content is laid out from the view's top: one button inside the view, one above it.
    Button& inside = button("Inside", &content.object(), {0, 1300});
    Button& above = button("Above", &content.object(), {0, 1800});
    Button& header = button("Header", nullptr, {0, 700});
    ui().layout();
    const Rect viewPixels = view.screenRect();

    auto itemOf = [&](const Object& o) {
        // Items are matched to an object by their lower-left pixel, which differs for each object
        // looked up here. When none matches, a default item comes back.
        const Rect r = o.getComponent<RectTransform>()->screenRect();
        for (const UiDrawItem& item : ui().drawList())
            if (item.screenRect.x == r.x && item.screenRect.y == r.y) return item;
        return UiDrawItem{};
    };
    // The view covers pixels y 0 to 960. The content's centre is at 960 - 1500 = -540, so Inside
    // is centred at 760 and Above at 1260, wholly outside. Above still has a draw item, which
    // carries the clip.
    for (Button* b : {&inside, &above}) {
        const auto clip = itemOf(b->object()).clip;
        ASSERT_TRUE(clip.has_value()) << b->object().name();
        EXPECT_FLOAT_EQ(clip->yMax(), viewPixels.yMax());
        EXPECT_FLOAT_EQ(clip->height, viewPixels.height);
    }
    EXPECT_FALSE(itemOf(header.object()).clip.has_value());
    EXPECT_FALSE(itemOf(view.object()).clip.has_value()) << "the view itself is not clipped";

    auto centreOf = [](const Button& b) {
        const Rect r = b.getComponent<RectTransform>()->screenRect();
        return Vec2{r.x + r.width / 2, r.y + r.height / 2};
    };
    // The raycasts below mean something only if Above really lies outside the view, so this is
    // made sure of first.
    ASSERT_FALSE(viewPixels.contains(centreOf(above)));
    EXPECT_EQ(ui().raycast(centreOf(inside)), inside.getComponent<Image>());
    EXPECT_EQ(ui().raycast(centreOf(above)), nullptr) << "hidden above the view, it takes no press";
    EXPECT_EQ(ui().raycast(centreOf(header)), header.getComponent<Image>());
}

}  // namespace
