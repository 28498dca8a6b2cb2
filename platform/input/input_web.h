#pragma once

#include <optional>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/input/pointer_feed.h"

namespace platform {

// What the page's pointer positions are measured against: the drawing buffer, whose size and
// pixel ratio follow the page. The page's canvas (app/web_canvas.h) is one.
class PointerSurface {
public:
    virtual int height() const = 0;        // drawing-buffer pixels
    virtual float pixelRatio() const = 0;  // drawing-buffer pixels per CSS pixel

protected:
    ~PointerSurface() = default;
};

// The page's touches (several fingers; the first one down is touch 0), mouse, keys and focus.
// The browser hands them over between animation frames; they are held until the next frame
// opens, so each belongs to the frame that follows it. Touches are kept from the page: no
// scrolling, zooming or mouse events made from them.
class WebInput {
public:
    explicit WebInput(const PointerSurface& surface);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    struct Frame {
        bool toggleDevelopmentView = false;  // the backquote key went down
    };
    // Opens the next input frame and feeds it what came since the last one.
    Frame feed(Input& input);
    // Forgets what was held and the fingers that were down (the page was hidden); a focus change
    // is kept.
    void drop();

    // --- called by the page's event handlers
    void pointer(PointerEvent event) { pointers_.push_back(event); }
    void key(Key key) { keys_.push_back(key); }
    void toggleDevelopmentView() { toggle_ = true; }
    // The page went out of sight or reach (`why`), or came back (nullopt).
    void focus(std::optional<FocusLoss> why) { focus_.push_back(why); }
    const PointerSurface& surface() const { return surface_; }

private:
    void clearHeld();

    const PointerSurface& surface_;
    PointerFeed feed_;
    std::vector<PointerEvent> pointers_;
    std::vector<Key> keys_;
    std::vector<std::optional<FocusLoss>> focus_;
    bool toggle_ = false;
};

}  // namespace platform
