#include "engine/platform/BrowserLoop.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Log.h"
#include "engine/platform/WindowView.h"

namespace engine::browser {

namespace {

struct Loop {
    Application* app = nullptr;
    WindowView* view = nullptr;
    std::function<void()> afterFrame;
    bool virtualClock = false, hidden = false, mouseDown = false;
    double last = 0;  // emscripten_get_now() of the last real-time frame, ms
    FrameStats stats;
};

Loop& loop() {
    static Loop l;
    return l;
}

Letterbox letterbox() {
    Director* d = Director::getInstance();
    Scene* shown = d->getShownScene();
    Size scene = shown ? shown->getContentSize() : Size();
    if (scene.width <= 0 || scene.height <= 0) scene = d->getVisibleSize();
    return fitScene(scene, loop().view->drawableSize());
}

void queueMouse(const SDL_Event& e, const Letterbox& lb) {
    Loop& l = loop();
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    const float ppp = l.view->pixelsPerPoint();
    auto at = [&](int x, int y) { return windowToScene(lb, float(x) * ppp, float(y) * ppp); };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return;
        l.mouseDown = true;
        touches->queueTouchBegan(0, at(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (l.mouseDown) touches->queueTouchMoved(0, at(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !l.mouseDown) return;
        l.mouseDown = false;
        touches->queueTouchEnded(0, at(e.button.x, e.button.y));
        break;
    default:
        break;
    }
}

// One browser frame. Touches on the canvas reach SDL as mouse events too.
void onBrowserFrame(void*) {
    Loop& l = loop();
    const Letterbox lb = letterbox();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (l.virtualClock || l.hidden) continue;
        queueMouse(e, lb);
    }
    const double now = emscripten_get_now();
    if (!l.virtualClock && !l.hidden) {
        // A tab left in the background is not played back at once.
        const float dt = float(std::min(0.25, (now - l.last) / 1000.0));
        stepFrame(dt);
    }
    l.last = now;
    if (l.afterFrame) l.afterFrame();
}

}  // namespace

bool attachCanvas() {
    Director* d = Director::getInstance();
    WindowView* view = WindowView::open("Lumora", Size());
    if (!view) return false;
    view->autorelease();
    d->setOpenGLView(view);
    d->setRenderer(&view->renderer());
    loop().view = view;
    const Letterbox lb = letterbox();
    view->renderer().setViewport(lb.scale, lb.frameW, lb.frameH, lb.offX, lb.offY);
    return true;
}

void startFrameLoop(Application& app, std::function<void()> afterFrame) {
    Loop& l = loop();
    l.app = &app;
    l.afterFrame = std::move(afterFrame);
    l.last = emscripten_get_now();
    emscripten_set_main_loop_arg(onBrowserFrame, nullptr, 0, 0);
}

void setVirtualClock(bool on) {
    loop().virtualClock = on;
    loop().mouseDown = false;
}

bool isVirtualClock() { return loop().virtualClock; }

void setHidden(bool hidden) {
    Loop& l = loop();
    if (hidden == l.hidden || !l.app) return;
    l.hidden = hidden;
    l.mouseDown = false;
    if (hidden) {
        l.app->applicationDidEnterBackground();
    } else {
        l.app->applicationWillEnterForeground();
        l.last = emscripten_get_now();  // the time away is not game time
    }
}

bool isHidden() { return loop().hidden; }

void stepFrame(float dt) {
    Loop& l = loop();
    const double start = emscripten_get_now();
    if (l.view) {
        const Letterbox lb = letterbox();
        l.view->renderer().setViewport(lb.scale, lb.frameW, lb.frameH, lb.offX, lb.offY);
    }
    Director::getInstance()->tick(dt);
    if (Host* host = HostCalls::getInstance()->getHost()) host->update(dt);
    const double ms = emscripten_get_now() - start;
    l.stats.frames += 1;
    l.stats.totalMs += ms;
    l.stats.maxMs = std::max(l.stats.maxMs, ms);
}

void drawNow() {
    Loop& l = loop();
    if (!l.view) return;
    const Letterbox lb = letterbox();
    l.view->renderer().setViewport(lb.scale, lb.frameW, lb.frameH, lb.offX, lb.offY);
    Director::getInstance()->drawScene();
}

FrameStats takeFrameStats() {
    FrameStats s = loop().stats;
    loop().stats = FrameStats{};
    return s;
}

}  // namespace engine::browser

#endif  // __EMSCRIPTEN__
