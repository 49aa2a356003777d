#include "engine/platform/GLView.h"

#include "engine/platform/AppIdentity.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/platform/Application.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Log.h"
#include "engine/platform/QuietStderr.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/platform/WindowView.h"

namespace engine {

GLView* GLView::create(const std::string& title) {
    const RunOptions& o = getRunOptions();
    if (o.headless) {
        Size frame = o.frameSize.width > 0 && o.frameSize.height > 0 ? o.frameSize : Size(1080, 1920);
        auto* v = new HeadlessView(frame, title);
        v->autorelease();
        return v;
    }
    WindowView* w = WindowView::open(title, o.frameSize);
    if (w) w->autorelease();
    return w;
}

WindowView* WindowView::open(const std::string& title, const Size& frame, const WindowOpening& how) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the game handles its signals itself (Signals.h)
    const std::string hintText = appIdentity().headlessHint.empty() ? "" : "; " + appIdentity().headlessHint;
    const char* hint = hintText.c_str();
    // Without a desktop, SDL would fall back to drawing on the console
    // (KMS/DRM) or into nothing, and the game would run unseen: say so instead.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    bool chosen = driver && driver[0];
#ifdef __EMSCRIPTEN__
    chosen = true;  // the page's canvas is the window
#endif
    auto set = [](const char* v) { return std::getenv(v) && std::getenv(v)[0]; };
    if (!chosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        logMessage(std::string("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)") + hint);
        return nullptr;
    }
    int failed = 0;
    {
        QuietStderr quiet;
        failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (failed != 0) {
        logMessage(std::string("no display to open a window on (") + SDL_GetError() + ")" + hint);
        return nullptr;
    }
    std::string current = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!chosen && current != "x11" && current != "wayland") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        logMessage("no desktop display to open a window on (only \"" + current + "\")" + hint);
        return nullptr;
    }
    int w = int(frame.width), h = int(frame.height);
    if (w <= 0 || h <= 0) {
        // A phone shape (9:16) that fits the screen's usable area.
        SDL_Rect usable{0, 0, 1280, 800};
        SDL_GetDisplayUsableBounds(0, &usable);
        h = std::max(320, int(usable.h * 0.9));
        w = h * 9 / 16;
        if (w > usable.w) {
            w = int(usable.w * 0.9);
            h = w * 16 / 9;
        }
    }
    const bool software = windowDrawsInSoftware();
    if (software) {
        // Straight into the window's own pixels (X11 shared memory), not
        // through a GL texture.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (Application* app = Application::getInstance(); app && !software) {
        const GLContextAttrs& a = app->getGLContextAttrs();
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
    }
    // Making an OpenGL window loads and starts the GL driver, which takes a
    // while: what needs only the window's size starts first.
    if (how.beforeWindow) how.beforeWindow(Size(float(w), float(h)));
    // Made for OpenGL from the start: SDL would otherwise destroy the
    // window and make it again for its GL renderer (a flash, and time).
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (software ? 0 : SDL_WINDOW_OPENGL);
    if (how.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {  // a display without OpenGL: SDL's other renderers make do
        win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               flags & ~Uint32(SDL_WINDOW_OPENGL));
    }
    if (!win) {
        logMessage(std::string("cannot open the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // SDL would imitate vsync for its software renderer by sleeping in every
    // present; the window loop paces its frames itself instead.
    SDL_Renderer* r = software ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE)
                               : SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(win, -1, software ? 0 : SDL_RENDERER_ACCELERATED);
    if (!r) {
        logMessage(std::string("cannot draw in the window: ") + SDL_GetError());
        SDL_DestroyWindow(win);
        return nullptr;
    }
    auto* view = new WindowView();
    view->window_ = win;
    view->title_ = title;
    SDL_RendererInfo info{};
    const bool drawsInSoftware = SDL_GetRendererInfo(r, &info) == 0 && info.name && std::string(info.name) == "software";
    view->renderer_ = makeSdlRenderer(r, nullptr, true, drawsInSoftware, true);
    // A frame size asked for is in pixels: on a hi-DPI screen the window
    // needs fewer points for it.
    float ppp = view->pixelsPerPoint();
    if (frame.width > 0 && frame.height > 0 && ppp > 1.01f)
        SDL_SetWindowSize(win, int(std::lround(frame.width / ppp)), int(std::lround(frame.height / ppp)));
    return view;
}

void WindowView::show() { SDL_ShowWindow(window_); }

WindowView::~WindowView() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

Size WindowView::drawableSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {float(w), float(h)};
}

Size WindowView::getFrameSize() const { return gameFrameIn(drawableSize()); }

bool WindowView::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowView::setFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

float WindowView::pixelsPerPoint() const {
    int pw = 0, ph = 0, w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? float(pw) / float(w) : 1.0f;
}

}  // namespace engine
