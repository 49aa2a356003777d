// The Director runs one scene at a time on a virtual clock. `tick(dt)` is one
// frame: queued input and main-thread tasks, then timers, then actions, then
// drawing if a renderer is attached, then the autorelease pool drains. It
// also tells a window loop when nothing is live, so that the loop can sleep
// until the next event or timer instead of drawing the same picture again.
#pragma once

#include <functional>
#include <limits>
#include <mutex>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

class Renderer;
class TouchDispatcher;
class GLView;

class Director {
public:
    static Director* getInstance();
    // Tears down the scenes, the view, listeners and queued work, and puts
    // every setting back to its default (tests, exit). The caches of images
    // and frames are the platform's; the Harness clears them too.
    static void reset();

    // --- view and resolution -------------------------------------------------
    GLView* getOpenGLView() const { return view_; }
    void setOpenGLView(GLView* view);  // retained
    // Fixed-width policy: the visible width is always `width`; the visible
    // height follows the frame's aspect ratio.
    void setDesignResolutionSize(float width, float height);
    // The size layouts are made for, e.g. 1000 x 1778 for a 1080 x 1920 frame.
    // A scene keeps the size it was built for when the frame changes (a
    // window resized): this is the running scene's size, so a dialog opened
    // on it later still covers it. From the start of building a new scene
    // (Scene::init) until that scene runs or the frame ends, it is the size
    // for the frame as it is now, so the next scene is laid out for that.
    Size getVisibleSize() const;
    // Called by Scene::init: a new scene is being built; returns its size.
    Size beginSceneBuild();
    // `listener(frame)` runs when a scene starts building for a frame of
    // another size than when the listener was set or last ran (the window was
    // resized), before the scene reads any layout value: the game re-reads
    // the screen's shape there, so scenes already built keep theirs.
    void setFrameChangeListener(std::function<void(const Size& frame)> listener);
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    Size getFrameSize() const;         // pixels, from the view
    // Design units to frame pixels.
    float getContentScale() const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // The frame loop: while stopped, tick() does nothing (the app is in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // --- scenes ---------------------------------------------------------------
    void runWithScene(Scene* scene);
    // At once: the old scene leaves now and is released before the next
    // frame (at the end of the current one when called during a frame).
    void replaceScene(Scene* scene);
    // Through a fade to black and back: the new scene is entered when the
    // fade starts while the old one keeps running under it; touches are off
    // until the fade ends; then the old scene leaves and is released.
    void replaceSceneWithFade(Scene* scene, float duration = 0.5f);
    Scene* getRunningScene() const { return running_.get(); }
    // The scene drawn now: the old one in the first half of a fade, else
    // the running one. A window letterboxes the frame to its size.
    Scene* getShownScene() const;
    bool isInTransition() const;

    // --- frames ---------------------------------------------------------------
    void tick(float dt);
    double getTotalTime() const { return totalTime_; }  // virtual seconds ticked
    unsigned long getTotalFrames() const { return frames_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }  // not owned
    Renderer* getRenderer() const { return renderer_; }
    // Draws the current frame into the renderer (also used for screenshots).
    void drawScene();

    TouchDispatcher* getTouchDispatcher();

    // Thread-safe: run `fn` on the main thread at the start of the next frame.
    void performInMainThread(std::function<void()> fn);

    // --- idle: what a window loop asks between frames ---------------------------
    // With this on, tick() draws only a frame that may look different from
    // the last one drawn: after input, a main-thread task, a timer call, a
    // running action, a fade, a new scene or a redraw asked for. Off (tests,
    // screenshots), every tick with a renderer draws.
    void setDrawOnlyChanges(bool on) { drawOnlyChanges_ = on; }
    // Something outside the frames changed the picture (the window was
    // resized or uncovered, a host overlay): the next tick draws.
    void setNeedsRedraw() { redraw_ = true; }
    // Whether the next tick may change the picture without new input: an
    // action running, a fade, a timer due every frame (particles, a scroll
    // still moving), a touch in progress, a scene just started, work queued
    // for the main thread, a redraw asked for.
    bool isLive() const;
    // Live only through endless loops of actions (a slow shine, a pulse):
    // ambient motion, which a window draws at kAmbientFrameRate.
    bool isOnlyAmbient() const;
    static constexpr double kAmbientFrameRate = 20;
    // Seconds from the end of the last tick until the earliest timer of the
    // scenes on screen falls due, or a wait in an action ends; infinity when
    // there is none.
    double secondsToNextTimer() const;
    // Whether the last tick drew a frame.
    bool drewLastTick() const { return drewLastTick_; }
    // Called from whichever thread queues work through performInMainThread,
    // so that a loop asleep until the next event wakes (may be empty).
    void setWakeHandler(std::function<void()> wake);

private:
    Director() = default;
    void finishTransition();
    Size frameVisibleSize() const;  // the fixed-width size for the view's frame now
    void sceneStarted();            // running_ is new: layouts now follow its size
    void retire(Ptr<Scene> scene);  // leaves; released once no frame needs it
    bool runMainThreadTasks();  // true when there were any
    struct Survey {
        bool live = false;     // an action running or a timer due every frame
        bool ambient = false;  // endless actions only (counted in live too)
        double nextTimer = std::numeric_limits<double>::infinity();
    };
    Survey surveyScenes() const;
    bool liveBeyondScenes() const;  // a fade, touches, tasks, a new scene, a redraw

    GLView* view_ = nullptr;
    Size designSize_{1000, 2000};
    Size sceneSize_;                // the running scene's size (0 x 0: none)
    bool buildingScene_ = false;    // between Scene::init and that scene running
    std::function<void(const Size&)> frameListener_;
    Size listenedFrame_;            // the frame size the listener last saw
    double animationInterval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool animating_ = true;
    Ptr<Scene> running_;
    Ptr<Scene> outgoing_;   // the scene under a fade
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    double totalTime_ = 0;
    unsigned long frames_ = 0;
    Renderer* renderer_ = nullptr;
    TouchDispatcher* dispatcher_ = nullptr;  // lives as long as the process
    bool inTick_ = false;
    std::vector<Ptr<Scene>> retired_;        // left, released at the end of the frame
    std::vector<Ptr<Node>> frameNodes_;      // the running nodes of this frame
    mutable std::mutex queueMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;
    std::function<void()> wake_;             // under queueMutex_
    bool drawOnlyChanges_ = false;
    bool redraw_ = false;
    bool drewLastTick_ = false;
    int newSceneFrames_ = 0;                 // frames still drawn for a scene just started
    unsigned long drawnChanges_ = 0;         // Node::changeCount() when last drawn
    bool changedLastTick_ = false;
};

}  // namespace engine
