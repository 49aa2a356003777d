#include "engine/platform/Application.h"

#include "engine/platform/AppIdentity.h"
#include "engine/platform/Audio.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Log.h"
#include "engine/platform/Signals.h"
#include "engine/platform/Texture.h"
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

volatile std::sig_atomic_t quitRequested = 0;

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
    // SDL works out the CPU's features the first time a thread asks, without
    // a lock and marking them known before it has read them: a thread that
    // asks meanwhile can leave them without SSE2 for good, and then SDL has
    // no sample converters, so every sound fails to load ("Unrecognized audio
    // format"). Asked here, before the art is read on other threads and the
    // sound device opens on one.
    SDL_HasSSE2();
    const RunOptions& options = getRunOptions();
    if (!options.assetsDir.empty()) FileUtils::getInstance()->setAssetsDirectory(options.assetsDir);
    if (!options.dataDir.empty()) FileUtils::getInstance()->setWritablePath(options.dataDir);

    app_.initGLContextAttrs();  // read when the window's GL context is made
    Director* director = Director::getInstance();
    view_ = dynamic_cast<WindowView*>(director->getOpenGLView());
    if (!view_) {
        // Hidden until its first frame is drawn; the first scene's art is
        // read on other threads while the GL context is being made.
        WindowOpening how;
        how.hidden = true;
        how.beforeWindow = [this](const Size& drawable) {
            // The first scene is built for the game's frame in the window,
            // 1000 design units wide (no scene has set another size yet).
            setArtScale(gameFrameIn(drawable).width / 1000);
            TextureCache::getInstance()->prefetch(app_.firstSceneArt());
        };
        view_ = WindowView::open(options.windowTitle.empty() ? appIdentity().title : options.windowTitle,
                                 options.frameSize, how);
        if (!view_) return false;  // the reason is logged
        view_->autorelease();
        director->setOpenGLView(view_);
        hidden_ = true;
    }
    director->setRenderer(&view_->renderer());
    openGameControllers();  // keys and the mouse work without it
    fitArtToWindow();       // before the first scene loads any
    if (!app_.applicationDidFinishLaunching()) {
        logMessage("the game could not start");
        director->setRenderer(nullptr);
        return false;
    }
    started_ = true;
    last_ = SDL_GetPerformanceCounter();
    if (const char* log = std::getenv(appVariable("FRAME_LOG").c_str()); log && *log) {
        frameLog_ = std::fopen(log, "w");
        if (!frameLog_) logMessage(std::string("cannot write the frame log \"") + log + "\"");
    }
    // The window shows a frame only when it changed, and sleeps in between;
    // work queued from another thread wakes it.
    director->setDrawOnlyChanges(true);
    static const Uint32 wakeEvent = SDL_RegisterEvents(1);
    director->setWakeHandler([] {
        SDL_Event e{};
        e.type = wakeEvent;
        SDL_PushEvent(&e);
    });
    return true;
}

void WindowLoop::requestQuit() { quitRequested = 1; }

void WindowLoop::pacePresents() {
    if (!started_ || view_->renderer().presentsWaitForDisplay()) return;
    view_->renderer().setBeforePresent([this] {
        const double freq = double(SDL_GetPerformanceFrequency());
        auto now = [freq] { return double(SDL_GetPerformanceCounter()) / freq; };
        const double before = now();
        const double wait = pacer_.waitBeforeShowing(before, Director::getInstance()->getAnimationInterval());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        const double shown = now();
        pacedSeconds_ = shown - before;  // a sleep that overran is in the interval, not in the frame's work
        pacer_.shown(shown);
    });
}

bool WindowLoop::step() {
    if (!started_) return false;
    if (!background_) catchUp();
    SDL_Event e;
    bool woken = false;
    while (!quit_ && SDL_PollEvent(&e) != 0) {
        handleEvent(e);
        woken = true;
    }
    if (quitRequested || pendingQuitSignal()) quit_ = true;
    if (quit_) return false;
    if (!background_ && (woken || hasWork(secondsSinceTick()))) frame();
    return true;
}

double WindowLoop::secondsSinceTick() const {
    return double(SDL_GetPerformanceCounter() - last_) / double(SDL_GetPerformanceFrequency());
}

bool WindowLoop::hasWork(double sinceTick) const {
    Director* director = Director::getInstance();
    Host* host = HostCalls::getInstance()->getHost();
    if (host && host->isLive()) return true;
    if (sinceTick + kTimerSlack >= director->secondsToNextTimer()) return true;
    if (director->isOnlyAmbient()) return sinceTick + kTimerSlack >= 1 / Director::kAmbientFrameRate;
    return director->isLive();
}

void WindowLoop::catchUp() {
    Director* director = Director::getInstance();
    Host* host = HostCalls::getInstance()->getHost();
    if (director->isLive() || (host && host->isLive())) return;  // frames run: nothing was slept
    const double elapsed = secondsSinceTick();
    const double next = director->secondsToNextTimer();
    if (elapsed < director->getAnimationInterval()) return;
    if (!std::isfinite(next)) {
        last_ = SDL_GetPerformanceCounter();  // nothing waits for the time slept
        return;
    }
    // The time slept goes to the timers before new input is delivered, so
    // what a touch starts takes its first step in a frame of its own length.
    frame(std::min(elapsed, next + kStall));
}

void WindowLoop::fitArtToWindow() { fitArtTo(view_->drawableSize()); }

void WindowLoop::fitArtTo(const Size& drawable) { setArtScale(letterboxFor(drawable).scale); }

void WindowLoop::setArtScale(float pixelsPerUnit) {
    // Pixels per design unit on screen, rounded up to an eighth: the art is
    // held at that scale (at most its own), and read again larger when the
    // window grows (full screen, a resize), so it never looks soft.
    if (pixelsPerUnit > 0)
        TextureCache::getInstance()->setArtScale(std::min(1.0f, std::ceil(pixelsPerUnit * 8) / 8));
}

void WindowLoop::trimArtAfterSceneChange() {
    Director* director = Director::getInstance();
    Scene* running = director->getRunningScene();
    if (running == lastScene_ || director->isInTransition()) return;
    lastScene_ = running;
    TextureCache::getInstance()->trimUnused(kUnusedArtBytes);
#ifdef __GLIBC__
    // What the scenes freed (the old scene, decoded art now on the GPU, the
    // threads that read it) goes back to the system, not kept for later.
    malloc_trim(0);
#endif
}

void WindowLoop::logFrame() {
    // One line a frame drawn, for the measuring scripts in bench/: when it
    // was on screen (ms since the Unix epoch, comparable with the time the
    // process was started), how long it took to make (ms, without the wait
    // for its turn to be shown), and 1 when it
    // followed a frame that left something moving (not only ambient
    // motion), so the time between the two is a frame interval a player
    // sees, not a rest; else 0.
    const double freq = double(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    const double shown = std::chrono::duration<double, std::milli>(
                             std::chrono::system_clock::now().time_since_epoch()).count();
    const double work = double(now - last_) / freq - pacedSeconds_;
    std::fprintf(frameLog_, "%.3f %.3f %d\n", shown, work * 1000, movingAfterLast_ ? 1 : 0);
    std::fflush(frameLog_);
}

void WindowLoop::frame() { frame(std::min(secondsSinceTick(), kStall)); }

void WindowLoop::frame(double seconds) {
    Director* director = Director::getInstance();
    const float dt = float(seconds);
    last_ = SDL_GetPerformanceCounter();
    pacedSeconds_ = 0;
    Letterbox lb = letterboxFor(view_->drawableSize());
    view_->renderer().setViewport(lb.scale, lb.frameW, lb.frameH, lb.offX, lb.offY);
    director->tick(dt);
    if (hidden_ && director->drewLastTick()) {
        // The first frame is ready: the window appears with it, shown or
        // drawn again at once into the window now on screen.
        hidden_ = false;
        view_->show();
        if (!view_->renderer().showAgain()) {
            director->setNeedsRedraw();
            director->tick(0);
        }
        AudioEngine::getInstance()->openSoon();
        TextureCache::getInstance()->prefetch(app_.nextScenesArt());
    }
    if (frameLog_ && director->drewLastTick()) logFrame();
    trimArtAfterSceneChange();
    bool hostLive = false;
    if (Host* host = HostCalls::getInstance()->getHost()) {
        // What the host changes after the frame is drawn in the next one.
        bool wasLive = host->isLive();
        host->update(dt);
        hostLive = host->isLive();
        if (wasLive || hostLive) director->setNeedsRedraw();
    }
    // A tick that drew nothing breaks the run: the next frame drawn follows a still picture.
    movingAfterLast_ = director->drewLastTick() && (hostLive || (director->isLive() && !director->isOnlyAmbient()));
    pacer_.setFollowsMoving(movingAfterLast_);
}

bool WindowLoop::movesEveryFrame() const {
    Director* director = Director::getInstance();
    Host* host = HostCalls::getInstance()->getHost();
    return (host && host->isLive()) || (director->isLive() && !director->isOnlyAmbient());
}

double WindowLoop::secondsUntilWork() const {
    if (!started_ || quit_ || background_) return std::numeric_limits<double>::infinity();
    const double since = secondsSinceTick();
    Director* director = Director::getInstance();
    if (movesEveryFrame()) return director->getAnimationInterval() - since;
    const double timer = director->secondsToNextTimer() - since;
    if (director->isOnlyAmbient()) return std::min(1 / Director::kAmbientFrameRate - since, timer);
    return timer;
}

void WindowLoop::waitForWork() {
    if (!started_ || quit_) return;
    // A signal does not end SDL's wait: the quit flag is looked at this often.
    constexpr double kQuitCheck = 0.5;
    double wait = std::min(kQuitCheck, secondsUntilWork());
    // Vsync paces the loop; without it, sleep out the rest of the frame.
    if (!background_ && movesEveryFrame()) wait *= 0.9;
    if (wait <= 0.001) return;
    // Returns early on an event, and leaves it for the next step.
    SDL_WaitEventTimeout(nullptr, int(std::ceil(wait * 1000)));
}

int WindowLoop::finish() {
    if (!started_) return 1;
    goBackground();
    Director* director = Director::getInstance();
    director->setWakeHandler(nullptr);
    view_->renderer().setBeforePresent(nullptr);
    director->setDrawOnlyChanges(false);
    director->setRenderer(nullptr);
    closeGameControllers();
    if (frameLog_) std::fclose(frameLog_);
    frameLog_ = nullptr;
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
    Director::getInstance()->setNeedsRedraw();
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
    // The picture on screen is gone or has another size: draw it again.
    if (e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        e.event == SDL_WINDOWEVENT_SHOWN)
        Director::getInstance()->setNeedsRedraw();
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) fitArtToWindow();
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
    installQuitSignals();  // noted there, acted on in step: the loop ends and saves

    WindowLoop loop(app);
    if (!loop.start()) return 1;
    loop.pacePresents();
    while (loop.step()) loop.waitForWork();
    return loop.finish();
}

}  // namespace engine
