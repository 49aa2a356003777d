/*
 * Implements a tree of nodes that carry children, actions and timers, and draws it in z order with
 * transform, opacity and colour handed down from parent to child. A child is retained while
 * attached, and enters and exits along with its parent's running state. Timer and action passes
 * call code that may change the lists being walked, so during a pass a removal just marks or nulls
 * its entry, and the list is compacted when the outermost pass ends. beginUpdatePasses and
 * endUpdatePasses bracket a frame's passes; the serial set between them makes timers and actions
 * created there wait for the next frame.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"

namespace engine {

namespace {

// Slack for comparing accumulated frame times with intervals, so a timer
// due at exactly 0.3 s fires in the frame that ends at 0.3 s despite float
// rounding of the frame lengths.
constexpr double kTimeEpsilon = 1e-5;

unsigned g_arrivalSerial = 0;
// Serial of the frame whose timer and action passes are running, 0 outside.
unsigned g_frameSerial = 0, g_updatingFrame = 0;
// Leaves out the calls of watch timers, which are not meant to count as a change.
unsigned long g_timerCalls = 0;

}  // namespace

// Owned by the node's timers_ through a raw pointer. elapsed counts towards the next due time,
// which is the delay for the first call if there is one, and the interval after that.
struct Timer {
    std::string key;
    std::function<void(float)> fn;
    double interval = 0, delay = 0, elapsed = 0;
    int runs = Node::kForever, fired = 0;
    bool watch = false;    // scheduleWatch: keeps nothing awake, changes nothing
    unsigned pass = 0;     // frame it was made in by a timer (waits for the next)
    bool removed = false;  // deleted once no pass runs
};

void Node::beginUpdatePasses() { g_updatingFrame = ++g_frameSerial; }
void Node::endUpdatePasses() { g_updatingFrame = 0; }

Node* Node::create() {
    Node* n = new Node();
    n->autorelease();
    return n;
}

Node::Node() = default;

// A child retained elsewhere outlives this node, so its parent pointer is cleared before the
// release. Actions are stopped before they are released; timers are deleted without a last call.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    for (Action* a : actions_) {
        if (!a) continue;
        a->stop();
        a->release();
    }
    for (Timer* t : timers_) delete t;
    Director::getInstance()->getTouchDispatcher()->removeListenersForNode(this);
}

// --- tree ------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

// If this node is running, the child's onEnter runs inside the inner addChild, before the tag is
// set. The overload with a name behaves the same way.
void Node::addChild(Node* child, int localZOrder, int tag) {
    addChild(child, localZOrder);
    if (child) child->tag_ = tag;
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChild(child, localZOrder);
    if (child) child->name_ = name;
}

// A null child, the node itself or a child that already has a parent is refused: an assert in
// debug builds, a plain return with nothing changed under NDEBUG. onEnter comes last, so the child
// finds its parent and its place among the siblings already set.
void Node::addChild(Node* child, int localZOrder) {
    assert(child && child != this);
    if (!child || child == this) return;
    if (child->parent_) {
        assert(!"node already has a parent");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->zOrder_ = localZOrder;
    insertChild(child);
    if (running_) child->onEnter();
}

// The binary search relies on children_ being sorted by z. A child with z 1 added to 0, 1, 1, 2
// lands just before the 2.
void Node::insertChild(Node* child) {
    noteChange();
    child->orderOfArrival_ = ++g_arrivalSerial;
    // The newest arrival goes after every sibling of the same z.
    auto at = std::upper_bound(children_.begin(), children_.end(), child->zOrder_,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(at, child);
}

void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Found by pointer, because zOrder_ has already changed and the list is out of order until
    // this node is taken out. The parent's reference moves along with the slot, so there is no
    // retain or release.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_->insertChild(this);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    noteChange();
    if (!child || child->parent_ != this) return;
    // Keeps the child alive through onExit and cleanup, which may drop other references to it.
    Ptr<Node> keep(child);
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
    // Searched for after the callbacks, since they may have changed children_ and made an earlier
    // iterator invalid.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end() || child->parent_ != this) return;  // moved away by onExit
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this, true);
}

void Node::removeAllChildren() {
    // A retained copy is walked because removeChild erases from children_. Its parent check skips
    // a child that a callback has already moved away.
    std::vector<Ptr<Node>> copy(children_.begin(), children_.end());
    for (auto& c : copy) removeChild(c.get(), true);
}

// Stops actions and timers through the whole subtree but leaves the nodes attached and their
// running state as it was.
void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    std::vector<Ptr<Node>> copy(children_.begin(), children_.end());
    for (auto& c : copy) c->cleanup();
}

// Looks at direct children, not deeper; among equal names the first in z order wins.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// Climbs to the root, and gives null when that is not a Scene, as in a detached subtree.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// Callbacks may change children_, hence the copy. The checks skip a child that was moved away
// meanwhile, or one that was removed and added again and so already entered through addChild.
void Node::onEnter() {
    running_ = true;
    std::vector<Ptr<Node>> copy(children_.begin(), children_.end());
    for (auto& c : copy)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Cleared before the children exit, so a child added meanwhile is not entered. It also ends
    // this node's timer or action pass, which tests running_ before each entry.
    running_ = false;
    std::vector<Ptr<Node>> copy(children_.begin(), children_.end());
    for (auto& c : copy)
        if (c->parent_ == this && c->running_) c->onExit();
}

// --- transform ---------------------------------------------------------------

// Each setter counts a change only when the value differs.
void Node::setPosition(const Vec2& p) {
    if (!(p == position_)) noteChange();
    position_ = p;
}
void Node::setAnchorPoint(const Vec2& a) {
    if (!(a == anchor_)) noteChange();
    anchor_ = a;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore != ignoreAnchor_) noteChange();
    ignoreAnchor_ = ignore;
}
void Node::setScaleX(float s) {
    if (s != scaleX_) noteChange();
    scaleX_ = s;
}
void Node::setScaleY(float s) {
    if (s != scaleY_) noteChange();
    scaleY_ = s;
}
void Node::setRotation(float degreesClockwise) {
    if (degreesClockwise != rotation_) noteChange();
    rotation_ = degreesClockwise;
}
void Node::setContentSize(const Size& s) {
    if (!(s == contentSize_)) noteChange();
    contentSize_ = s;
}

AffineTransform Node::nodeToParentTransform() const {
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        float rad = rotation_ * 3.14159265358979f / 180.0f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    // Scale, then turn clockwise (y up), both about the anchor point.
    AffineTransform t;
    // At 90 degrees and scale 1, a = 0 and b = -1: the node's x axis points down in the parent, a
    // clockwise turn with y up.
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap = ignoreAnchor_ ? Vec2() : Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    // Solved so that the anchor point lands on position_. An unscaled, unrotated 100 x 50 node
    // with anchor (0.5, 0.5) at (200, 100) gets tx = 150 and ty = 75.
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the nearest parent first and the
    // root last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- drawing -------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity,
                 const Color3B& parentColor) {
    // Returning before the children are visited hides the whole subtree.
    if (!visible_) return;
    AffineTransform world = parentToWorld * nodeToParentTransform();
    float opacity = parentOpacity * (opacity_ / 255.0f);
    Color3B color(uint8_t(color_.r * parentColor.r / 255), uint8_t(color_.g * parentColor.g / 255),
                  uint8_t(color_.b * parentColor.b / 255));
    // Without cascading, children start again from full opacity or white, which also drops what
    // this node inherited from its own parents.
    float childOpacity = cascadeOpacity_ ? opacity : 1.0f;
    Color3B childColor = cascadeColor_ ? color : Color3B::WHITE;
    size_t i = 0;
    // Children with negative z are drawn behind the node's own content and the rest over it; as
    // the list is sorted, one index splits it.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, world, childOpacity, childColor);
    draw(renderer, world, opacity, color);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, childOpacity, childColor);
}

void Node::draw(Renderer&, const AffineTransform&, float, const Color3B&) {}

// Lists parents before children and holds a reference to each, so a listed node stays alive even
// if a callback takes it out of the tree.
void Node::collectRunningNodes(std::vector<Ptr<Node>>& out) {
    if (!running_) return;
    out.emplace_back(this);
    for (Node* c : children_) c->collectRunningNodes(out);
}

// --- actions ---------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    action->retain();
    // The stamp makes updateActions pass over an action begun during this frame's passes, so it
    // takes its first step in the next frame.
    action->pass_ = g_updatingFrame;
    actions_.push_back(action);
    action->startWithTarget(this);
    return action;
}

void Node::stopAction(Action* action) {
    for (Action*& slot : actions_) {
        if (slot && slot == action) {
            // Nulled before stop(), so that a nested stopAction cannot find the same action and
            // release it twice.
            slot = nullptr;
            action->stop();
            action->release();
            break;
        }
    }
    compactActions();
}

void Node::stopAllActions() {
    for (Action*& slot : actions_) {
        if (!slot) continue;
        Action* a = slot;
        slot = nullptr;
        a->stop();
        a->release();
    }
    compactActions();
}

void Node::stopActionByTag(int tag) {
    for (Action* a : actions_)
        if (a && a->getTag() == tag) return stopAction(a);
}

Action* Node::getActionByTag(int tag) const {
    for (Action* a : actions_)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

int Node::getNumberOfRunningActions() const {
    // Actions stopped during a pass leave null slots, so size() could be too high.
    return int(std::count_if(actions_.begin(), actions_.end(), [](Action* a) { return a != nullptr; }));
}

// Waiting actions contribute the shortest wait; the others set changing. ending stays false if
// each changing action is itself a RepeatForever, so changing without ending means endless motion
// alone.
Node::ActionOutlook Node::actionOutlook() const {
    ActionOutlook out;
    for (const Action* a : actions_) {
        if (!a) continue;
        double wait = a->secondsUntilChange();
        if (wait > 0) {
            out.nextChange = std::min(out.nextChange, wait);
            continue;
        }
        out.changing = true;
        if (!dynamic_cast<const RepeatForever*>(a)) out.ending = true;
    }
    return out;
}

void Node::compactActions() {
    if (actionPasses_ == 0) actions_.erase(std::remove(actions_.begin(), actions_.end(), nullptr), actions_.end());
}

void Node::updateActions(float dt) {
    if (actions_.empty()) return;
    ++actionPasses_;
    size_t count = actions_.size();  // actions started during the pass wait
    for (size_t i = 0; i < count && running_; ++i) {
        Action* a = actions_[i];
        if (!a || (a->pass_ != 0 && a->pass_ == g_updatingFrame)) continue;
        Ptr<Action> hold(a);  // a step may stop it
        a->step(dt);
        // The step may have stopped the action, which nulls the slot and gives up the node's
        // reference; without this check it would be released twice.
        if (actions_[i] == a && a->isDone()) {
            actions_[i] = nullptr;
            a->stop();
            a->release();
        }
    }
    --actionPasses_;
    compactActions();
}

// --- timers ------------------------------------------------------------------------

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval, int runs,
                    float delay) {
    // A key names one live timer per node, so scheduling it again replaces the old timer and
    // restarts its count. With runs 0 or an empty fn the call just unschedules.
    unschedule(key);
    if (runs == 0 || !fn) return;
    Timer* t = new Timer;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->runs = runs < 0 ? kForever : runs;
    t->pass = g_updatingFrame;
    timers_.push_back(t);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    schedule(key, std::move(fn), 0, 1, delay);
}

void Node::scheduleWatch(const std::string& key, std::function<void(float)> fn) {
    schedule(key, std::move(fn), 0);
    // With an empty fn, schedule adds nothing and the last timer may be another one, hence the key
    // check.
    if (!timers_.empty() && timers_.back()->key == key) timers_.back()->watch = true;
}

// Marks the timer instead of deleting it, since it may be the one whose function is running now.
void Node::unschedule(const std::string& key) {
    for (Timer* t : timers_)
        if (!t->removed && t->key == key) t->removed = true;
    compactTimers();
}

void Node::unscheduleAll() {
    for (Timer* t : timers_) t->removed = true;
    compactTimers();
}

bool Node::isScheduled(const std::string& key) const {
    for (Timer* t : timers_)
        if (!t->removed && t->key == key) return true;
    return false;
}

void Node::compactTimers() {
    if (timerPasses_ > 0) return;
    // A partition keeps the removed pointers intact at the tail so they can be deleted, which
    // std::remove_if would not promise. Being stable, it leaves the live timers in the order they
    // were scheduled.
    auto dead = std::stable_partition(timers_.begin(), timers_.end(), [](Timer* t) { return !t->removed; });
    for (auto it = dead; it != timers_.end(); ++it) delete *it;
    timers_.erase(dead, timers_.end());
}

namespace {

// Calls a timer for every time it fell due within this frame. Returns early
// when a call removed it (unscheduled, rescheduled or the node cleaned up).
void advance(Timer& t, float dt) {
    t.elapsed += dt;
    bool firedThisFrame = false;
    while (!t.removed) {
        bool first = t.fired == 0 && t.delay > 0;
        double due = first ? t.delay : t.interval;
        if (due <= 0) {
            // No interval: once a frame, with the frame's length.
            if (firedThisFrame) return;
        } else if (t.elapsed + kTimeEpsilon < due) {
            return;
        }
        // Passes the nominal interval, not the time that really went by. Without an interval, a
        // delayed first call gets the delay and other calls get dt.
        float arg = t.interval > 0 ? float(t.interval) : (first ? float(t.delay) : dt);
        // Keeps the remainder so that long frames lose no time: interval 0.1 and dt 0.25 give two
        // calls and leave 0.05.
        t.elapsed = due > 0 ? t.elapsed - due : 0;
        firedThisFrame = true;
        ++t.fired;
        if (!t.watch) ++g_timerCalls;
        // Marked before the call, so the function can schedule the same key again without its new
        // timer being affected.
        if (t.runs != Node::kForever && t.fired >= t.runs) t.removed = true;
        t.fn(arg);  // the Timer stays alive: deletion waits for the pass to end
    }
}

}  // namespace

unsigned long Node::timerCallCount() { return g_timerCalls; }

double Node::secondsToNextTimer() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Timer* t : timers_) {
        if (!t || t->removed || t->watch) continue;
        // The same choice of due time as in advance. Interval 0.5 with 0.2 elapsed gives 0.3; a
        // timer due every frame gives 0.
        double due = t->fired == 0 && t->delay > 0 ? t->delay : t->interval;
        next = std::min(next, std::max(0.0, due - t->elapsed));
    }
    return next;
}

void Node::updateTimers(float dt) {
    if (timers_.empty()) return;
    ++timerPasses_;
    size_t count = timers_.size();  // timers made during the pass wait
    for (size_t i = 0; i < count && running_; ++i) {
        Timer* t = timers_[i];
        // The count above covers new timers of this node; the stamp also holds back one that
        // another node's timer made here earlier in the frame.
        if (t->removed || (t->pass != 0 && t->pass == g_updatingFrame)) continue;
        advance(*t, dt);
    }
    --timerPasses_;
    compactTimers();
}

}  // namespace engine
