/*
 * Scrolls a container node by moving its position inside a clipped window. Touch handlers move it
 * directly and record a velocity; after release, update lets it coast and pulls it back inside the
 * bounds. The wheel and setContentOffset set the position outright and cancel the coasting.
 * touching_ and the tagged settle action decide who may move the container, so that update never
 * works against a finger or an animation.
 */
#include "engine/nodes/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/platform/Renderer.h"

namespace engine {

namespace {
constexpr float kDragThreshold = 8;    // design units before a press becomes a drag
constexpr float kStopSpeed = 10;       // units/s below which inertia ends
constexpr float kFriction = 4;         // speed halves in about 0.17 s
constexpr float kSettleRate = 12;      // how fast an overscroll springs back
constexpr float kOverscrollDrag = 0.5f;  // drag beyond the bounds moves half as far
constexpr int kSettleAction = 0x5C0;   // tag of the animated offset change
constexpr float kWheelStep = 132;      // design units a wheel notch scrolls
}  // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() {
    // The wheel registration is keyed by this pointer, so it must not outlive the view.
    InputDispatcher::getInstance()->removeWheelListener(this);
    if (listener_) listener_->release();
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    view->setContentSize(viewSize);
    view->container_ = container ? container : Node::create();
    // With the anchor at the bottom left, the container's position is the scroll offset itself,
    // and scaling grows it up and to the right, as minContainerOffset assumes.
    view->container_->setAnchorPoint({0, 0});
    view->container_->setIgnoreAnchorPointForPosition(false);
    view->container_->setPosition(0, 0);
    view->addChild(view->container_);
    view->autorelease();
    return view;
}

void ScrollView::setViewSize(const Size& s) { setContentSize(s); }

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (!on) dragging_ = touching_ = false;
}

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getContentSize();
    const Size& content = container_->getContentSize();
    // A view 300 high over content 1000 high gives -700; with the container scaled by 0.5 it gives
    // -200. Content smaller than the view gives a positive value.
    return {view.width - content.width * container_->getScaleX(),
            view.height - content.height * container_->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

Vec2 ScrollView::clampOffset(const Vec2& o) const {
    // A container smaller than the view sits at the bottom left.
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // The upper bound is applied last so that it wins when the bounds cross: a view of 300 over
    // content of 200 has lo 100 and hi 0, and the result is 0.
    return {std::min(std::max(o.x, lo.x), hi.x), std::min(std::max(o.y, lo.y), hi.y)};
}

Vec2 ScrollView::allowed(const Vec2& d) const {
    switch (direction_) {
        case Direction::VERTICAL: return {0, d.y};
        case Direction::HORIZONTAL: return {d.x, 0};
        default: return d;
    }
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    // A running animation would overwrite the new position, and leftover velocity would carry it
    // on. The offset is not clamped here; update springs one that is out of bounds back.
    container_->stopActionByTag(kSettleAction);
    velocity_ = {};
    if (!animated) {
        container_->setPosition(offset);
        return;
    }
    Action* move = MoveTo::create(0.15f, offset);
    // The tag lets update and keepsMoving recognise the animation and leave the container to it.
    move->setTag(kSettleAction);
    container_->runAction(move);
}

void ScrollView::onEnter() {
    Node::onEnter();
    // The listener is created once and kept over later exits and entries.
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(false);  // the items inside still get every touch
        listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
        // A cancelled touch ends like a lifted one, so a drag under way can still turn into
        // coasting.
        listener_->onTouchCancelled = [this](Touch* t, Event*) { touchEnded(t); };
    }
    if (!listener_->getNode())
        Director::getInstance()->getTouchDispatcher()->addListenerWithSceneGraphPriority(listener_, this);
    scheduleWatch("scrollview", [this](float dt) { update(dt); });
    InputDispatcher::getInstance()->addWheelListener(this, [this](const Vec2& p, float n) { return wheel(p, n); });
}

bool ScrollView::wheel(const Vec2& worldPoint, float notches) {
    if (!touchEnabled_ || touching_ || clipsOut(worldPoint)) return false;
    // A hidden ancestor hides the view as well, so the whole parent chain has to be visible.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // A notch away from the player shows what lies above (or to the left).
    Vec2 delta = allowed(Vec2(notches * kWheelStep, -notches * kWheelStep));
    // Clamping first means the wheel never overscrolls. In a vertical view one notch away moves
    // the container down by 132 units, or less at the bound.
    setContentOffset(clampOffset(getContentOffset() + delta));
    return true;
}

void ScrollView::onExit() {
    InputDispatcher::getInstance()->removeWheelListener(this);
    // If touching_ stayed set, touchBegan would refuse each new touch after the view is entered
    // again, and update would do nothing.
    dragging_ = touching_ = false;
    velocity_ = {};
    Node::onExit();
}

bool ScrollView::touchBegan(Touch* t) {
    // One finger scrolls at a time; a second touch is refused while the first is held.
    if (!touchEnabled_ || touching_) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 p = convertToNodeSpace(t->getLocation());
    const Size& s = getContentSize();
    if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
    // A press catches the container: it stops the animated move here and any coasting below.
    container_->stopActionByTag(kSettleAction);
    touching_ = true;
    dragging_ = false;
    velocity_ = {};
    lastMoveTime_ = Director::getInstance()->getTotalTime();
    return true;
}

void ScrollView::touchMoved(Touch* t) {
    if (!touching_) return;
    Vec2 now = convertToNodeSpace(t->getLocation());
    if (!dragging_) {
        Vec2 start = convertToNodeSpace(t->getStartLocation());
        // Only movement along the scroll direction counts, so a sideways swipe of 20 units does
        // not start a vertical drag.
        if (allowed(now - start).length() < kDragThreshold) return;
        dragging_ = true;
    }
    // Measured from the previous event, not from the start, so the container does not jump by the
    // threshold when the drag begins.
    Vec2 delta = allowed(now - convertToNodeSpace(t->getPreviousLocation()));
    Vec2 offset = getContentOffset();
    // A step of 10 units that would end beyond a bound moves the container by 5, or up to the
    // bound when bouncing is off.
    Vec2 target = offset + delta;
    if (!bounceable_) target = clampOffset(target);
    else if (clampOffset(target) != target) target = offset + delta * kOverscrollDrag;
    container_->setPosition(target);

    double time = Director::getInstance()->getTotalTime();
    // Several events can arrive in one frame; the minimum of 1/60 s keeps a tiny interval from
    // producing a huge speed. 10 units in that time give 600 units/s.
    float dt = float(std::max(time - lastMoveTime_, 1.0 / 60));
    lastMoveTime_ = time;
    velocity_ = delta * (1 / dt);
}

void ScrollView::touchEnded(Touch*) {
    if (!touching_) return;
    touching_ = false;
    // A pause before release means no flick.
    if (!dragging_ || Director::getInstance()->getTotalTime() - lastMoveTime_ > 0.1) velocity_ = {};
    dragging_ = false;
}

void ScrollView::update(float dt) {
    // A finger or an animated move owns the container for now.
    if (touching_ || container_->getActionByTag(kSettleAction)) return;
    Vec2 offset = getContentOffset();
    if (velocity_ != Vec2()) {
        offset += velocity_ * dt;
        // The exponential makes the decay independent of the frame rate: 600 units/s falls to
        // about 11 after one second.
        velocity_ = velocity_ * std::exp(-kFriction * dt);
        if (velocity_.length() < kStopSpeed) velocity_ = {};
    }
    Vec2 inside = clampOffset(offset);
    if (inside != offset) {
        // Beyond a bound, coasting ends and the spring takes over. At 60 frames per second each
        // step covers a fifth of the way, so 50 units become 40; the limit of 1 stops a long frame
        // from overshooting.
        velocity_ = {};
        // Spring back towards the bounds; snap when close.
        Vec2 back = offset + (inside - offset) * std::min(1.0f, kSettleRate * dt);
        offset = (back - inside).length() < 0.5f ? inside : back;
    }
    // setContentOffset would not do here, since it clears the velocity that coasting needs.
    if (offset != getContentOffset()) container_->setPosition(offset);
}

bool ScrollView::keepsMoving() const {
    // These tests have to match those in update, so that true means update will move the
    // container.
    if (touching_ || container_->getActionByTag(kSettleAction)) return false;  // a touch or an action: live already
    if (velocity_ != Vec2()) return true;
    const Vec2 offset = getContentOffset();
    return clampOffset(offset) != offset;  // springing back
}

bool ScrollView::clipsOut(const Vec2& worldPoint) const {
    const Size& s = getContentSize();
    return !Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint));
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity,
                       const Color3B& parentColor) {
    if (!isVisible()) return;
    AffineTransform world = parentToWorld * nodeToParentTransform();
    const Size& s = getContentSize();
    // Pushed after the visibility test, so each push meets its pop. Node::visit gets the parent's
    // transform because it applies the view's own itself.
    renderer.pushClip(world.applyToRect({0, 0, s.width, s.height}));
    Node::visit(renderer, parentToWorld, parentOpacity, parentColor);
    renderer.popClip();
}

}  // namespace engine
