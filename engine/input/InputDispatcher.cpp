/*
 * Input other than touches waits in one queue, and dispatchQueued plays it back in arrival order.
 * Pointer events only update the stored hover state. A key goes to the game's handler and, if left
 * unused, to the focus ring; a wheel turn is offered to the registered nodes until one reports
 * that it scrolled.
 */
#include "engine/input/InputDispatcher.h"

#include "engine/core/Node.h"
#include "engine/input/FocusRing.h"

namespace engine {

InputDispatcher* InputDispatcher::getInstance() {
    static InputDispatcher* instance = new InputDispatcher();  // lives as long as the process
    return instance;
}

void InputDispatcher::queueKey(const KeyEvent& e) { pending_.push_back({Pending::Kind::Key, e, {}, 0}); }

void InputDispatcher::queuePointer(const Vec2& p) { pending_.push_back({Pending::Kind::Pointer, {}, p, 0}); }

void InputDispatcher::queuePointerGone() { pending_.push_back({Pending::Kind::PointerGone, {}, {}, 0}); }

void InputDispatcher::queueWheel(const Vec2& p, float notches) {
    pending_.push_back({Pending::Kind::Wheel, {}, p, notches});
}

void InputDispatcher::addWheelListener(Node* node, std::function<bool(const Vec2&, float)> fn) {
    // Registering a node again replaces its earlier function, so a node has at most one entry.
    removeWheelListener(node);
    wheel_.push_back({node, std::move(fn)});
}

void InputDispatcher::removeWheelListener(Node* node) {
    for (auto it = wheel_.begin(); it != wheel_.end();)
        it = it->node == node ? wheel_.erase(it) : it + 1;
}

void InputDispatcher::dispatchQueued(bool accepting) {
    std::vector<Pending> events;
    // The swap empties the member before any handler runs, so an event queued by a handler waits
    // for the next call and cannot disturb this loop.
    events.swap(pending_);
    for (const Pending& e : events) {
        switch (e.kind) {
        case Pending::Kind::Pointer:
            // Hover state is updated even while input is not accepted, so it is current when input
            // comes back.
            hasPointer_ = true;
            pointer_ = e.p;
            break;
        case Pending::Kind::PointerGone:
            hasPointer_ = false;
            break;
        case Pending::Kind::Key:
            if (accepting) deliverKey(e.key);
            break;
        case Pending::Kind::Wheel:
            if (accepting) deliverWheel(e.p, e.notches);
            break;
        }
    }
}

void InputDispatcher::deliverKey(const KeyEvent& e) {
    FocusRing* ring = FocusRing::getInstance();
    // Read before show(), which would make the answer false every time.
    const bool justShown = !ring->isShown();
    ring->show();
    if (keyHandler_ && keyHandler_(e)) return;
    ring->handleKey(e, justShown);
}

void InputDispatcher::deliverWheel(const Vec2& p, float notches) {
    // A copy: a listener may scroll a view that then leaves.
    std::vector<WheelListener> listeners = wheel_;
    // The listener added last is asked first.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        if (it->node->isRunning() && it->fn(p, notches)) return;
}

void InputDispatcher::reset() {
    pending_.clear();
    wheel_.clear();
    hasPointer_ = false;
    FocusRing::getInstance()->reset();
}

}  // namespace engine
