#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Log.h"
#include "engine/platform/SdlInput.h"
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

volatile std::sig_atomic_t quitSignal = 0;
void onQuitSignal(int) { quitSignal = 1; }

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

bool WindowLoop::start() {
    markMainThread();
    const RunOptions& options = getRunOptions();
    if (!options.assetsDir.empty()) FileUtils::getInstance()->setAssetsDirectory(options.assetsDir);
    if (!options.dataDir.empty()) FileUtils::getInstance()->setWritablePath(options.dataDir);

    app_.initGLContextAttrs();  // read when the window's GL context is made
    Director* director = Director::getInstance();
    view_ = dynamic_cast<WindowView*>(director->getOpenGLView());
    if (!view_) {
        GLView* made = GLView::create(options.windowTitle);
        view_ = dynamic_cast<WindowView*>(made);
        if (!view_) return false;  // the reason is logged
        director->setOpenGLView(view_);
    }
    director->setRenderer(&view_->renderer());
    openGameControllers();  // keys and the mouse work without it
    if (!app_.applicationDidFinishLaunching()) {
        logMessage("the game could not start");
        director->setRenderer(nullptr);
        return false;
    }
    started_ = true;
    last_ = SDL_GetPerformanceCounter();
    return true;
}

void WindowLoop::requestQuit() { quitSignal = 1; }

bool WindowLoop::step() {
    if (!started_) return false;
    SDL_Event e;
    while (!quit_ && SDL_PollEvent(&e) != 0) handleEvent(e);
    if (quitSignal) quit_ = true;
    if (quit_) return false;
    if (!background_) frame();
    return true;
}

void WindowLoop::frame() {
    Director* director = Director::getInstance();
    const double freq = double(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    // A stall (a dragged window, a debugger) is not played back at once.
    float dt = float(std::min(0.25, double(now - last_) / freq));
    last_ = now;
    Letterbox lb = letterboxFor(view_->drawableSize());
    view_->renderer().setViewport(lb.scale, lb.frameW, lb.frameH, lb.offX, lb.offY);
    director->tick(dt);
    if (Host* host = HostCalls::getInstance()->getHost()) host->update(dt);
}

void WindowLoop::waitForWork() {
    if (!started_ || quit_) return;
    if (background_) {
        SDL_WaitEventTimeout(nullptr, 100);  // leaves the event for the next step
        return;
    }
    // Vsync paces the loop; without it, sleep out the rest of the frame.
    const double freq = double(SDL_GetPerformanceFrequency());
    double spent = double(SDL_GetPerformanceCounter() - last_) / freq;
    double interval = Director::getInstance()->getAnimationInterval();
    if (spent < interval * 0.9) SDL_Delay(Uint32((interval - spent) * 1000 * 0.9));
}

int WindowLoop::finish() {
    if (!started_) return 1;
    goBackground();
    Director::getInstance()->setRenderer(nullptr);
    closeGameControllers();
    started_ = false;
    return 0;
}

void WindowLoop::goBackground() {
    if (background_) return;
    background_ = true;
    app_.applicationDidEnterBackground();
}

void WindowLoop::goForeground() {
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
    last_ = SDL_GetPerformanceCounter();  // the time away is not game time
}

void WindowLoop::handleEvent(const SDL_Event& e) {
    // Keys, controllers, the wheel and hovering go to the game's input.
    if (!background_)
        translateInputEvent(e, [this](int x, int y) {
            return toDesign(letterboxFor(view_->drawableSize()), view_->pixelsPerPoint(), x, y);
        }, mouseDown_);
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
        handleKey(e.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleMouseButton(e.button);
        break;
    case SDL_MOUSEMOTION:
        handleMouseMotion(e.motion);
        break;
    default:
        break;
    }
}

void WindowLoop::handleWindowEvent(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
    else if (e.event == SDL_WINDOWEVENT_MINIMIZED) goBackground();
    else if (e.event == SDL_WINDOWEVENT_RESTORED || e.event == SDL_WINDOWEVENT_MAXIMIZED) goForeground();
}

void WindowLoop::handleKey(const SDL_KeyboardEvent& e) {
    if (e.keysym.sym == SDLK_F11 && !e.repeat) view_->setFullscreen(!view_->isFullscreen());
}

void WindowLoop::handleMouseButton(const SDL_MouseButtonEvent& e) {
    if (e.button != SDL_BUTTON_LEFT) return;
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    // Touches map through the letterbox of the scene on screen now.
    Vec2 p = toDesign(letterboxFor(view_->drawableSize()), view_->pixelsPerPoint(), e.x, e.y);
    if (e.type == SDL_MOUSEBUTTONDOWN && !background_) {
        mouseDown_ = true;
        touches->queueTouchBegan(0, p);
    } else if (e.type == SDL_MOUSEBUTTONUP && mouseDown_) {
        mouseDown_ = false;
        touches->queueTouchEnded(0, p);
    }
}

void WindowLoop::handleMouseMotion(const SDL_MouseMotionEvent& e) {
    if (!mouseDown_) return;
    Vec2 p = toDesign(letterboxFor(view_->drawableSize()), view_->pixelsPerPoint(), e.x, e.y);
    Director::getInstance()->getTouchDispatcher()->queueTouchMoved(0, p);
}

int runWindowed(Application& app) {
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    WindowLoop loop(app);
    if (!loop.start()) return 1;
    while (loop.step()) loop.waitForWork();
    return loop.finish();
}

}  // namespace engine
