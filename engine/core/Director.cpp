/*
 * Owns the running scene and drives each frame. A tick runs queued tasks, then input, then the
 * timers and actions of the collected nodes, and draws if something may have changed or if drawing
 * is not limited to changes. Scene changes retire the old scene, whose release waits for the end
 * of the tick, and a fade keeps both scenes running until its time is over. Change counters and
 * flags shared by the tick and the liveness queries tell a host whether frames are needed or it
 * can wait. The task queue and the wake handler are guarded by a mutex.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/DrawRect.h"
#include "engine/input/FocusRing.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Renderer.h"

namespace engine {

Director* Director::getInstance() {
    static Director* instance = new Director();  // never destroyed: nodes may outlive main
    return instance;
}

void Director::reset() {
    Director* d = getInstance();
    // Ending the fade first leaves only one scene to take down below.
    if (d->outgoing_) d->finishTransition();
    if (d->running_) {
        Ptr<Scene> old = d->running_;
        d->running_.reset();
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    d->retired_.clear();
    d->frameNodes_.clear();
    d->getTouchDispatcher()->removeAll();
    InputDispatcher::getInstance()->reset();
    {
        // The lock covers just this block, because setWakeHandler further down takes the same
        // mutex.
        std::lock_guard<std::mutex> lock(d->queueMutex_);
        d->mainThreadQueue_.clear();
    }
    d->setOpenGLView(nullptr);
    d->renderer_ = nullptr;
    d->designSize_ = {1000, 2000};
    d->sceneSize_ = {};
    d->buildingScene_ = false;
    d->frameListener_ = nullptr;
    d->listenedFrame_ = {};
    d->animationInterval_ = 1.0 / 60;
    d->displayStats_ = false;
    d->animating_ = true;
    d->fadeDuration_ = d->fadeElapsed_ = 0;
    d->totalTime_ = 0;
    d->frames_ = 0;
    d->setWakeHandler(nullptr);
    d->drawOnlyChanges_ = false;
    d->redraw_ = false;
    d->drewLastTick_ = false;
    d->newSceneFrames_ = 0;
    // Taking the present count as already drawn keeps earlier node changes from making the reset
    // director look live.
    d->drawnChanges_ = Node::changeCount();
    d->changedLastTick_ = false;
    drainAutoreleasePool();
}

// --- view and resolution -------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    // The new view is retained before the old one is released, and the same view returns early, so
    // a view is not lost while being set.
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

void Director::setDesignResolutionSize(float width, float height) {
    if (width > 0 && height > 0) designSize_ = {width, height};
}

Size Director::getFrameSize() const {
    if (view_) return view_->getFrameSize();
    return designSize_;
}

Size Director::frameVisibleSize() const {
    Size frame = getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) return designSize_;
    // The design width is kept and the height follows the frame's shape: a design of 1000 x 2000
    // in a frame of 500 x 1200 gives 1000 x 2400.
    return {designSize_.width, designSize_.width * frame.height / frame.width};
}

Size Director::getVisibleSize() const {
    // A running scene keeps the size it was built with even if the frame changes; while a new
    // scene is being built the current frame counts instead.
    if (running_ && !buildingScene_ && sceneSize_.width > 0 && sceneSize_.height > 0) return sceneSize_;
    return frameVisibleSize();
}

Size Director::beginSceneBuild() {
    buildingScene_ = true;
    const Size frame = getFrameSize();
    if (frameListener_ && (frame.width != listenedFrame_.width || frame.height != listenedFrame_.height)) {
        // Stored before the call, so a listener that begins a scene build itself is not called
        // again for the same size.
        listenedFrame_ = frame;
        frameListener_(frame);
    }
    // Computed after the listener has run, so a design size set there already applies to the new
    // scene.
    return frameVisibleSize();
}

void Director::setFrameChangeListener(std::function<void(const Size& frame)> listener) {
    frameListener_ = std::move(listener);
    // The present size counts as known; the listener first hears of a size that differs from it.
    listenedFrame_ = getFrameSize();
}

// Has to follow the assignment of running_ and precede onEnter(), so that getVisibleSize() gives
// the scene's own size while it enters.
void Director::sceneStarted() {
    sceneSize_ = running_ ? running_->getContentSize() : Size();
    buildingScene_ = false;
    // Drawn now and in the next frame, when what follows the scene (a host's
    // banner) has joined it.
    newSceneFrames_ = 2;
}

float Director::getContentScale() const {
    Size frame = getFrameSize();
    return frame.width > 0 ? frame.width / designSize_.width : 1.0f;
}

// --- scenes ----------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    sceneStarted();
    scene->onEnter();
}

void Director::retire(Ptr<Scene> scene) {
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    retired_.push_back(std::move(scene));
    // Within a frame, handlers of the old scene may still be on the stack.
    if (!inTick_) retired_.clear();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == running_.get()) return;
    // A fade still running is completed first, so there is never more than one outgoing scene.
    if (outgoing_) finishTransition();
    Ptr<Scene> old = running_;
    running_ = scene;
    sceneStarted();
    // The old scene exits and is cleaned up before the new one enters; with a fade the order is
    // reversed.
    retire(old);
    scene->onEnter();
}

void Director::replaceSceneWithFade(Scene* scene, float duration) {
    if (!scene || scene == running_.get()) return;
    if (outgoing_) finishTransition();
    // A fade needs an old scene and a positive duration, since drawScene divides by half of it.
    if (!running_ || duration <= 0) {
        replaceScene(scene);
        return;
    }
    outgoing_ = running_;
    running_ = scene;
    sceneStarted();
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    getTouchDispatcher()->setBlockedByTransition(true);
    scene->onEnter();  // runs from the start of the fade, under the old one
}

void Director::finishTransition() {
    Ptr<Scene> old = outgoing_;
    // Cleared before the old scene is retired, so code run by its exit already finds the
    // transition over.
    outgoing_.reset();
    fadeElapsed_ = fadeDuration_ = 0;
    getTouchDispatcher()->setBlockedByTransition(false);
    retire(old);
}

bool Director::isInTransition() const { return bool(outgoing_); }

Scene* Director::getShownScene() const {
    if (outgoing_ && fadeElapsed_ < fadeDuration_ / 2) return outgoing_.get();
    return running_.get();
}

// --- frames -------------------------------------------------------------------------

TouchDispatcher* Director::getTouchDispatcher() {
    if (!dispatcher_) dispatcher_ = new TouchDispatcher();
    return dispatcher_;
}

void Director::performInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    mainThreadQueue_.push_back(std::move(fn));
    // Called with the mutex held, so the handler must not queue a task or set a handler itself; it
    // would wait for its own lock.
    if (wake_) wake_();
}

void Director::setWakeHandler(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    wake_ = std::move(wake);
}

bool Director::runMainThreadTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Takes the whole queue and runs it unlocked. A task may therefore queue another, which
        // waits for the next call instead of prolonging this one.
        tasks.swap(mainThreadQueue_);
    }
    for (auto& task : tasks) task();
    return !tasks.empty();
}

bool Director::liveBeyondScenes() const {
    if (redraw_ || newSceneFrames_ > 0 || outgoing_) return true;
    if (renderer_ && Node::changeCount() != drawnChanges_) return true;  // changed since drawn
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (!mainThreadQueue_.empty()) return true;
    }
    TouchDispatcher* touches = const_cast<Director*>(this)->getTouchDispatcher();
    return touches->hasTouchInProgress() || touches->hasQueuedTouches();
}

bool Director::isLive() const {
    // One more frame after one that changed something: what watches the
    // scene (scheduleWatch) sees how that frame left it.
    return changedLastTick_ || liveBeyondScenes() || surveyScenes().live;
}

bool Director::isOnlyAmbient() const {
    if (liveBeyondScenes()) return false;
    Survey s = surveyScenes();
    return s.live && s.ambient;
}

// Includes waits inside actions as well as timers, because the survey folds both into one minimum.
double Director::secondsToNextTimer() const { return surveyScenes().nextTimer; }

// Sorts activity into live and finite. Something that keeps moving, an action that will end or a
// timer already due is finite; only when changes are running and none of these is present is the
// result ambient, as with an endless animation.
Director::Survey Director::surveyScenes() const {
    Survey out;
    std::vector<Ptr<Node>> nodes;
    if (outgoing_) outgoing_->collectRunningNodes(nodes);
    if (running_) running_->collectRunningNodes(nodes);
    bool finite = false;
    for (auto& node : nodes) {
        if (node->keepsMoving()) finite = out.live = true;
        if (node->getNumberOfRunningActions() > 0) {
            Node::ActionOutlook o = node->actionOutlook();
            out.live = out.live || o.changing;
            finite = finite || o.ending;
            out.nextTimer = std::min(out.nextTimer, o.nextChange);
        }
        out.nextTimer = std::min(out.nextTimer, node->secondsToNextTimer());
    }
    if (out.nextTimer <= 0) finite = out.live = true;
    out.ambient = out.live && !finite;
    return out;
}

void Director::tick(float dt) {
    // A tick called from within a tick is ignored, since it would rebuild the node list that the
    // outer one is walking.
    if (!animating_ || inTick_) return;
    if (dt < 0) dt = 0;
    inTick_ = true;
    totalTime_ += dt;
    ++frames_;
    // Whether this frame may look different from the last one drawn.
    bool changed = redraw_ || newSceneFrames_ > 0 || outgoing_;
    // Cleared before any handler runs, so a redraw requested during this frame is kept for the
    // next.
    redraw_ = false;
    if (newSceneFrames_ > 0) --newSceneFrames_;

    if (runMainThreadTasks()) changed = true;
    InputDispatcher* input = InputDispatcher::getInstance();
    if (input->hasQueued()) changed = true;  // a key moves the ring, a pointer the highlight
    input->dispatchQueued(getTouchDispatcher()->isAcceptingInput());  // keys may tap
    // Asked after the keys were dispatched, so touches they caused count too and are delivered in
    // this same frame.
    if (getTouchDispatcher()->hasQueuedTouches()) changed = true;
    getTouchDispatcher()->dispatchQueued();

    if (outgoing_) fadeElapsed_ += dt;
    // Collected after tasks and input, so nodes they added take part at once. The list holds
    // references, which keeps a node removed during the passes valid until the list is cleared.
    frameNodes_.clear();
    if (outgoing_) outgoing_->collectRunningNodes(frameNodes_);
    if (running_) running_->collectRunningNodes(frameNodes_);

    // Timers of every node first, then actions; a node that left the running
    // scene during the frame (or was cleaned up) is skipped.
    const unsigned long timerCalls = Node::timerCallCount();
    Node::beginUpdatePasses();
    for (auto& node : frameNodes_) {
        if (!node->isRunning()) continue;
        if (node->keepsMoving()) changed = true;
        node->updateTimers(dt);
    }
    for (auto& node : frameNodes_) {
        if (!node->isRunning()) continue;
        if (node->getNumberOfRunningActions() > 0) {
            Node::ActionOutlook o = node->actionOutlook();
            // Read before the actions advance, as a finished one could no longer be asked. A wait
            // with 0.01 s left ends within a frame of 0.016 s and so counts as a change.
            if (o.changing || o.nextChange <= dt) changed = true;
        }
        node->updateActions(dt);
    }
    Node::endUpdatePasses();
    frameNodes_.clear();
    if (Node::timerCallCount() != timerCalls) changed = true;
    // A node changed since the last frame drawn (in this frame, or between
    // frames by a host's overlay).
    if (Node::changeCount() != drawnChanges_) changed = true;

    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // more frame.
    if (outgoing_ && fadeElapsed_ + 1e-5f >= fadeDuration_) finishTransition();

    changedLastTick_ = changed;
    drewLastTick_ = renderer_ && (changed || !drawOnlyChanges_);
    if (drewLastTick_) drawScene();
    // Taken after drawing, so changes made while drawing do not ask for another frame. Without a
    // renderer the count moves on too, or each tick would look changed.
    if (drewLastTick_ || !renderer_) drawnChanges_ = Node::changeCount();
    buildingScene_ = false;  // a scene built in this frame and not run is not the next layout
    inTick_ = false;
    // No handler of this frame is on the stack any more, so retired scenes can go. The pool is
    // drained afterwards and also takes what their destruction released into it.
    retired_.clear();
    drainAutoreleasePool();
}

void Director::drawScene() {
    if (!renderer_) return;  // its viewport is set by whoever made it
    renderer_->beginFrame({0, 0, 0, 255});
    // A fade shows the old scene darkening to black, then the new one
    // coming out of it.
    Scene* shown = getShownScene();
    float black = 0;
    if (outgoing_) {
        float half = fadeDuration_ / 2;
        // For a fade of 0.6 s, black is 0.5 at 0.15 s, 1 at 0.3 s, where the shown scene switches,
        // and 0.5 again at 0.45 s.
        black = fadeElapsed_ < half ? fadeElapsed_ / half : 1 - (fadeElapsed_ - half) / half;
    }
    AffineTransform identity;
    if (shown) shown->visit(*renderer_, identity, 1.0f, Color3B::WHITE);
    // Drawn over the scene but under the black, so the ring fades along with it.
    FocusRing::getInstance()->draw(*renderer_);
    if (black > 0) {
        Size visible = shown ? shown->getContentSize() : getVisibleSize();
        uint8_t a = uint8_t(std::min(1.0f, black) * 255 + 0.5f);
        fillRect(*renderer_, identity, {0, 0, visible.width, visible.height}, {0, 0, 0, a});
    }
    renderer_->endFrame();
}

}  // namespace engine
