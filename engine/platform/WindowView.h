// Platform-internal: the views GLView::create makes. The window view owns
// the SDL window and its renderer; the headless view is only a frame size.
#pragma once

#include <functional>
#include <memory>

#include "engine/platform/GLView.h"
#include "engine/platform/Renderer.h"

struct SDL_Window;

namespace engine {

class HeadlessView : public GLView {
public:
    HeadlessView(const Size& frame, const std::string& title) : frame_(frame), title_(title) {}
    Size getFrameSize() const override { return frame_; }
    const std::string& getTitle() const override { return title_; }
    bool isHeadless() const override { return true; }

private:
    Size frame_;
    std::string title_;
};

// How a window is opened.
struct WindowOpening {
    // Kept hidden until show(): the first thing seen is a drawn frame.
    bool hidden = false;
    // Called with the window's size in pixels as asked for, before the
    // window and its GL context are made (which takes a while): work that
    // needs the size, such as reading the first scene's art, runs meanwhile.
    // (Art read smaller than a hi-DPI window turns out to need is read again.)
    std::function<void(const Size& drawable)> beforeWindow;
};

class WindowView : public GLView {
public:
    // Null with a message when there is no display or no renderer. The
    // window is made once, with the flags its GL renderer needs.
    static WindowView* open(const std::string& title, const Size& frame, const WindowOpening& how = {});
    void show();
    ~WindowView() override;
    // The frame the next scene is built for: the window's drawable pixels,
    // narrowed to the shapes the game is laid out for (gameFrameIn); the
    // rest of the window is bars.
    Size getFrameSize() const override;
    Size drawableSize() const;  // every pixel of the window
    const std::string& getTitle() const override { return title_; }
    bool isHeadless() const override { return false; }
    bool isFullscreen() const override;
    void setFullscreen(bool on) override;

    SDL_Window* window() const { return window_; }
    Renderer& renderer() { return *renderer_; }
    // Drawable pixels per window point (hi-DPI screens have more than one).
    float pixelsPerPoint() const;

private:
    WindowView() = default;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::string title_;
};

}  // namespace engine
