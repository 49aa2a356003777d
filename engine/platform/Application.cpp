#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Log.h"
#include "engine/platform/Signals.h"
#include "engine/platform/WindowView.h"

namespace engine {

Application* Application::instance_ = nullptr;

Application::Application() { instance_ = this; }

Application::~Application() {
    if (instance_ == this) instance_ = nullptr;
}

namespace {

RunOptions& runOptions() {
    static RunOptions options;
    return options;
}

// Where the scene on screen is shown: the shape it was built for, kept.
Letterbox letterboxFor(const Size& drawable) {
    Director* d = Director::getInstance();
    Scene* shown = d->getShownScene();  // the old scene during the first half of a fade
    Size scene = shown ? shown->getContentSize() : Size();
    if (scene.width <= 0 || scene.height <= 0) scene = d->getVisibleSize();
    return fitScene(scene, drawable);
}

Vec2 toDesign(const Letterbox& lb, float pixelsPerPoint, int x, int y) {
    return windowToScene(lb, float(x) * pixelsPerPoint, float(y) * pixelsPerPoint);
}

}  // namespace

void setRunOptions(const RunOptions& options) { runOptions() = options; }
const RunOptions& getRunOptions() { return runOptions(); }

int runWindowed(Application& app) {
    markMainThread();
    const RunOptions& options = getRunOptions();
    if (!options.assetsDir.empty()) FileUtils::getInstance()->setAssetsDirectory(options.assetsDir);
    if (!options.dataDir.empty()) FileUtils::getInstance()->setWritablePath(options.dataDir);

    app.initGLContextAttrs();  // read when the window's GL context is made
    Director* director = Director::getInstance();
    auto* view = dynamic_cast<WindowView*>(director->getOpenGLView());
    if (!view) {
        GLView* made = GLView::create(options.windowTitle);
        view = dynamic_cast<WindowView*>(made);
        if (!view) return 1;  // the reason is logged
        director->setOpenGLView(view);
    }
    director->setRenderer(&view->renderer());

    installQuitSignals();  // noted there, acted on here: the loop ends and saves

    if (!app.applicationDidFinishLaunching()) {
        logMessage("the game could not start");
        return 1;
    }

    bool background = false, quit = false, mouseDown = false;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    Letterbox lb = letterboxFor(view->drawableSize());
    auto goBackground = [&] {
        if (background) return;
        background = true;
        app.applicationDidEnterBackground();
    };
    auto goForeground = [&] {
        if (!background) return;
        background = false;
        app.applicationWillEnterForeground();
        last = SDL_GetPerformanceCounter();  // the time away is not game time
    };

    while (!quit) {
        SDL_Event e;
        bool got = background ? SDL_WaitEventTimeout(&e, 100) != 0 : SDL_PollEvent(&e) != 0;
        while (got) {
            switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) goBackground();
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    goForeground();
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) view->setFullscreen(!view->isFullscreen());
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !background) {
                    Vec2 p = toDesign(lb, view->pixelsPerPoint(), e.button.x, e.button.y);
                    mouseDown = true;
                    director->getTouchDispatcher()->queueTouchBegan(0, p);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown)
                    director->getTouchDispatcher()->queueTouchMoved(
                        0, toDesign(lb, view->pixelsPerPoint(), e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown) {
                    mouseDown = false;
                    director->getTouchDispatcher()->queueTouchEnded(
                        0, toDesign(lb, view->pixelsPerPoint(), e.button.x, e.button.y));
                }
                break;
            default:
                break;
            }
            got = SDL_PollEvent(&e) != 0;
        }
        if (pendingQuitSignal()) quit = true;
        if (quit || background) continue;

        Uint64 now = SDL_GetPerformanceCounter();
        // A stall (a dragged window, a debugger) is not played back at once.
        float dt = float(std::min(0.25, double(now - last) / freq));
        last = now;
        lb = letterboxFor(view->drawableSize());
        view->renderer().setViewport(lb.scale, lb.frameW, lb.frameH, lb.offX, lb.offY);
        director->tick(dt);
        HostCalls::getInstance()->getHost() ? HostCalls::getInstance()->getHost()->update(dt) : void();

        // Vsync paces the loop; without it, sleep out the rest of the frame.
        double spent = double(SDL_GetPerformanceCounter() - now) / freq;
        double interval = director->getAnimationInterval();
        if (spent < interval * 0.9) SDL_Delay(Uint32((interval - spent) * 1000 * 0.9));
    }

    // As on a phone: the app goes to the background (and saves) before it ends.
    goBackground();
    director->setRenderer(nullptr);
    return 0;
}

}  // namespace engine
