#pragma once

#include <memory>
#include <string>

namespace platform {

struct WindowOptions {
    std::string title = "Rebound";
    int width = 540;  // in the desktop's points; high-DPI screens give more pixels
    int height = 960;
    bool vsync = true;
};

// The game's window (SDL2) with its GL context: OpenGL ES 3.0 where the system offers it, else
// desktop OpenGL 3.3 core. Resizable and high-DPI aware.
class Window {
public:
    // Null with `error` set when there is no display or no suitable context.
    [[nodiscard]] static std::unique_ptr<Window> open(const WindowOptions& options,
                                                      std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool openGlEs() const { return es_; }
    // The framebuffer's size in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    // The size in the points that mouse events use.
    int pointWidth() const;
    int pointHeight() const;
    void swap();
    // The display's refresh rate in frames per second (60 when the system does not say).
    int refreshRate() const;

private:
    Window() = default;
    struct Handles;
    std::unique_ptr<Handles> handles_;
    bool es_ = true;
};

}  // namespace platform
