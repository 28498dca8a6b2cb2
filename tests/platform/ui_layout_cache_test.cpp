#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/input/screen.h"
#include "platform/render/particles.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"
#include "../test_world.h"

using namespace platform;

namespace {

// A canvas at its reference resolution (one canvas unit a pixel) holding:
//   Back    a full-screen picture under everything
//   B       a 200 x 100 button in the middle: pixels (440, 910) to (640, 1010)
//   Spot    a 200 x 100 rectangle with no graphic, centred on pixel (840, 1260)
//   Hidden  an inactive picture where Spot is
//   View    a scroll view over the bottom quarter (pixels y 0 to 480), its content starting at
//           its top; Item, a 200 x 100 picture in the content, centred on pixel (540, 180)
//   Grid    three 100 x 100 cells in a row, the first centred on pixel (440, 1560)
//   Confetti  a switched-off particle system holding two 20 x 40 particles at pixel (640, 1160)
// and a second canvas, Overlay, under the first (sorting order -1), covered by a picture.
class LayoutScene : public testing::Test {
public:
    LayoutScene() {
        world.screen().resize(1080, 1920);
        canvasObject = &world.createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
        back = &rect("Back", canvasObject, {0, 0}, {1, 1}, {0, 0}).object().addComponent<Image>();
        b = &rect("B", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
        b->object().addComponent<Image>();
        b->object().addComponent<Button>();
        spot = &rect("Spot", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {300, 300});
        hidden = &rect("Hidden", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {300, 300});
        hidden->object().addComponent<Image>();
        hidden->object().setActive(false);

        view = &rect("View", canvasObject, {0, 0}, {1, 0.25f}, {0, 0});
        view->object().addComponent<Image>();
        scroll = &view->object().addComponent<ScrollRect>();
        content = &rect("Content", &view->object(), {0, 1}, {1, 1}, {0, 3000}, {0, 0}, {0.5f, 1});
        scroll->content = Ref<RectTransform>(content);
        item = &rect("Item", &content->object(), {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -300});
        item->object().addComponent<Image>();

        auto& gridRect = rect("Grid", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 300}, {0, 500});
        grid = &gridRect.object().addComponent<GridLayout>();
        grid->setCellSize({100, 100});
        grid->setSpacing({0, 0});
        for (int i = 0; i < 3; ++i)
            rect(("Cell" + std::to_string(i)).c_str(), &gridRect.object(), {0, 0}, {0, 0}, {1, 1})
                .object()
                .addComponent<Image>();

        Object& effect = world.createObject("Confetti", canvasObject);
        effect.setPosition({100, 200, 0});
        confetti = &effect.addComponent<ParticleSystem>();
        confetti->playOnAwake = false;
        confetti->startLifetime = {100, 100};
        confetti->startSpeed = {0, 0};
        confetti->startSize = {40, 40};
        confetti->aspect = 0.5f;
        confetti->emit(2);
        confetti->setEnabled(false);

        Object& overlayObject = world.createObject("Overlay");
        overlay = &overlayObject.addComponent<Canvas>();
        overlay->sortingOrder = -1;
        rect("Cover", &overlayObject, {0, 0}, {1, 1}, {0, 0}).object().addComponent<Image>();
    }

    RectTransform& rect(const char* name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                        Vec2 position = {}, Vec2 pivot = {0.5f, 0.5f}) {
        auto& r = world.createObject(name, parent).addComponent<RectTransform>();
        r.setAnchors(anchorMin, anchorMax);
        r.setSizeDelta(size);
        r.setAnchoredPosition(position);
        r.setPivot(pivot);
        return r;
    }
    UiSystem& ui() { return UiSystem::of(world); }
    // The name of the object whose graphic the pointer finds at `pixel`, or "".
    std::string hitAt(Vec2 pixel) {
        const Graphic* g = ui().raycast(pixel);
        return g ? g->object().name() : "";
    }

    rebound_test::TestWorld world;
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    Canvas* overlay = nullptr;
    Image* back = nullptr;
    RectTransform* b = nullptr;
    RectTransform* spot = nullptr;
    RectTransform* hidden = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    RectTransform* item = nullptr;
    ScrollRect* scroll = nullptr;
    GridLayout* grid = nullptr;
    ParticleSystem* confetti = nullptr;
};

bool near(const Rect& a, const Rect& b) {
    auto close = [](float x, float y) { return std::abs(x - y) < 1e-3f; };
    return close(a.x, b.x) && close(a.y, b.y) && close(a.width, b.width) &&
           close(a.height, b.height);
}

bool holds(const std::vector<UiDrawItem>& items, const Rect& r) {
    for (const UiDrawItem& item : items)
        if (near(item.screenRect, r)) return true;
    return false;
}

constexpr Rect kB{440, 910, 200, 100};
constexpr Vec2 kMiddle{540, 960};

// One kind of change, and how the next draw list and hit test must show it.
struct Change {
    std::string name;
    std::function<void(LayoutScene&)> apply;
    std::optional<Rect> drawn;  // a rectangle the draw list now holds
    std::optional<Rect> gone;   // one it no longer holds
    Vec2 pixel;                 // and what the pointer now finds there ("" nothing)
    std::string hit;
    bool drawnLast = false;  // `drawn` is the last thing drawn
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

const std::vector<Change>& changes() {
    static const std::vector<Change> table = {
        {"MovedRect", [](LayoutScene& s) { s.b->setAnchoredPosition({300, 0}); },
         Rect{740, 910, 200, 100}, kB, {840, 960}, "B"},
        {"ResizedRect", [](LayoutScene& s) { s.b->setSizeDelta({400, 100}); },
         Rect{340, 910, 400, 100}, kB, {380, 960}, "B"},
        {"NewAnchors", [](LayoutScene& s) { s.b->setAnchors({0, 0.5f}, {0, 0.5f}); },
         Rect{-100, 910, 200, 100}, kB, {50, 960}, "B"},
        {"NewPivot", [](LayoutScene& s) { s.b->setPivot({0, 0.5f}); }, Rect{540, 910, 200, 100},
         kB, {700, 960}, "B"},
        {"MovedByCode", [](LayoutScene& s) { s.b->setLocalPosition({-300, 0, 0}); },
         Rect{140, 910, 200, 100}, kB, {240, 960}, "B"},
        {"ObjectDeactivated", [](LayoutScene& s) { s.b->object().setActive(false); }, {}, kB,
         kMiddle, "Back"},
        {"ObjectActivated", [](LayoutScene& s) { s.hidden->object().setActive(true); },
         Rect{740, 1210, 200, 100}, {}, {840, 1260}, "Hidden"},
        {"CanvasDeactivated", [](LayoutScene& s) { s.canvasObject->setActive(false); },
         Rect{0, 0, 1080, 1920}, kB, kMiddle, "Cover"},
        {"NewChild",
         [](LayoutScene& s) {
             s.rect("New", s.canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100})
                 .object()
                 .addComponent<Image>();
         },
         Rect{490, 910, 100, 100}, {}, kMiddle, "New"},
        {"ChildDestroyed", [](LayoutScene& s) { s.world.destroy(s.b->object()); }, {}, kB, kMiddle,
         "Back"},
        {"ChildReparented", [](LayoutScene& s) { s.b->object().setParent(&s.spot->object(), false); },
         Rect{740, 1210, 200, 100}, kB, {840, 1260}, "B"},
        {"GraphicDisabled",
         [](LayoutScene& s) { s.b->getComponent<Image>()->setEnabled(false); }, {}, kB, kMiddle,
         "Back"},
        {"GraphicAdded", [](LayoutScene& s) { s.spot->object().addComponent<Image>(); },
         Rect{740, 1210, 200, 100}, {}, {840, 1260}, "Spot"},
        {"GraphicRemoved",
         [](LayoutScene& s) {
             s.world.destroy(*s.b->getComponent<Image>());
             s.world.frame(1.0f / 60);  // components go at the end of the frame
         },
         {}, kB, kMiddle, "Back"},
        {"ParticlesEnabled", [](LayoutScene& s) { s.confetti->setEnabled(true); },
         Rect{630, 1140, 20, 40}, {}, {640, 1160}, "Back"},
        {"GroupAdded",
         [](LayoutScene& s) { s.b->object().addComponent<CanvasGroup>().blocksRaycasts = false; },
         kB, {}, kMiddle, "Back"},
        {"ScreenResized", [](LayoutScene& s) { s.world.screen().resize(540, 960); },
         Rect{220, 455, 100, 50}, kB, {270, 480}, "B"},
        {"CanvasRescaled",
         [](LayoutScene& s) { s.canvas->referenceResolution = {540, 960}; },
         Rect{340, 860, 400, 200}, kB, {360, 960}, "B"},
        {"CanvasesReordered", [](LayoutScene& s) { s.overlay->sortingOrder = 1; },
         Rect{0, 0, 1080, 1920}, {}, kMiddle, "Cover", true},
        {"Scrolled",
         [](LayoutScene& s) {
             s.scroll->beginDrag();  // held, so it does not coast on
             s.scroll->drag(200, 1.0f / 60);
         },
         Rect{440, 330, 200, 100}, Rect{440, 130, 200, 100}, {540, 380}, "Item"},
        {"GridResized", [](LayoutScene& s) { s.grid->setCellSize({200, 100}); },
         Rect{240, 1510, 200, 100}, Rect{390, 1510, 100, 100}, {300, 1560}, "Cell0"},
        {"GridChildAdded",
         [](LayoutScene& s) {
             s.rect("Cell3", &s.grid->object(), {0, 0}, {0, 0}, {1, 1})
                 .object()
                 .addComponent<Image>();
         },
         Rect{390, 1410, 100, 100}, {}, {440, 1460}, "Cell3"},
    };
    return table;
}

// Each change is seen by whichever asks first, the draw list or the hit test, and the other
// shares that one layout.
class UiLayoutCache : public LayoutScene,
                      public testing::WithParamInterface<std::tuple<Change, bool>> {};

TEST_P(UiLayoutCache, EveryChangeIsSeenByTheNextDrawAndHitTest) {
    const auto& [change, hitTestFirst] = GetParam();
    world.frame(1.0f / 60);
    ui().drawList();
    ASSERT_FALSE(holds(ui().drawList(), Rect{740, 1210, 200, 100})) << "Hidden is hidden";
    const std::uint64_t before = ui().layoutCount();

    change.apply(*this);
    auto expectDrawn = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto items = ui().drawList();
        if (change.drawn) {
            EXPECT_TRUE(holds(items, *change.drawn));
        }
        if (change.gone) {
            EXPECT_FALSE(holds(items, *change.gone));
        }
        if (change.drawnLast) {
            ASSERT_FALSE(items.empty());
            EXPECT_TRUE(near(items.back().screenRect, *change.drawn));
        }
    };
    const std::string firstHit = hitTestFirst ? hitAt(change.pixel) : "";
    expectDrawn("after the change");
    EXPECT_EQ(hitTestFirst ? firstHit : hitAt(change.pixel), change.hit);
    EXPECT_EQ(ui().layoutCount(), before + 1) << "one layout for the change, shared";

    // And it lasts: a frame later (destroyed objects unlinked by then) it still shows.
    world.frame(1.0f / 60);
    expectDrawn("a frame later");
    EXPECT_EQ(hitAt(change.pixel), change.hit);
}

INSTANTIATE_TEST_SUITE_P(Changes, UiLayoutCache,
                         testing::Combine(testing::ValuesIn(changes()), testing::Bool()),
                         [](const auto& info) {
                             return std::get<0>(info.param).name +
                                    (std::get<1>(info.param) ? "_HitTestFirst" : "_DrawFirst");
                         });

// A UI that nothing changes is laid out once, however often it is drawn and pressed: values set
// to what they are, a scroll view at rest, a non-UI object moving, the grid re-placing its cells.
TEST_F(LayoutScene, AnUnchangedUiIsNotLaidOutAgain) {
    Object& ball = world.createObject("Ball");
    world.frame(1.0f / 60);
    ui().drawList();
    const std::uint64_t laidOut = ui().layoutCount();
    for (int i = 0; i < 10; ++i) {
        world.input().beginFrame();
        world.input().pressMouse(0, {10, 1900});
        world.frame(1.0f / 60);
        world.input().beginFrame();
        world.input().releaseMouse(0, {10, 1900});
        world.frame(1.0f / 60);
        b->setAnchoredPosition(b->anchoredPosition());
        b->setAnchors(b->anchorMin(), b->anchorMax());
        grid->setCellSize(grid->cellSize());
        ball.setPosition({0, static_cast<float>(i), 0});
        EXPECT_EQ(hitAt(kMiddle), "B");
        EXPECT_TRUE(holds(ui().drawList(), kB));
    }
    EXPECT_EQ(ui().layoutCount(), laidOut);
}

}  // namespace
