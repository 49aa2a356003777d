// Keys, the mouse pointer and the mouse wheel: everything the player gives
// the game beside touches. The platform (or the harness) queues events; the
// Director delivers them at the start of the next frame, before the touches
// of that frame, so a key that taps a button is seen in the same frame.
// While touch input is off (a fade, an advert) keys and the wheel are
// dropped as touches are.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/Keyboard.h"

namespace engine {

class Node;

class InputDispatcher {
public:
    static InputDispatcher* getInstance();

    // --- from the platform or the harness -------------------------------------
    // A key press (the release carries nothing the game uses).
    void queueKey(const KeyEvent& e);
    // The mouse pointer is over `p` (design units) with no button held.
    void queuePointer(const Vec2& p);
    // The pointer left the window, or a touch or a press took over.
    void queuePointerGone();
    // The wheel turned by `notches` at `p`: positive away from the player.
    void queueWheel(const Vec2& p, float notches);

    // --- for the game ---------------------------------------------------------
    // Sees every key first; returns true when it used the key. Keys it leaves
    // go to the focus ring (arrows, Tab, Enter, Space, the A button).
    void setKeyHandler(std::function<bool(const KeyEvent&)> handler) { keyHandler_ = std::move(handler); }
    // Where the mouse pointer hovers, while it does (never for touches).
    bool hasPointer() const { return hasPointer_; }
    Vec2 pointer() const { return pointer_; }
    // A node that scrolls by the wheel (a scroll view): `fn(point, notches)`
    // returns true when it scrolled. Removed by the node when it leaves.
    void addWheelListener(Node* node, std::function<bool(const Vec2&, float)> fn);
    void removeWheelListener(Node* node);

    // --- engine use -----------------------------------------------------------
    // Delivers what is queued; `accepting` is the touch dispatcher's state.
    void dispatchQueued(bool accepting);
    bool hasQueued() const { return !pending_.empty(); }
    // Drops the queue, the pointer and the listeners (Director::reset). The
    // game's key handler stays.
    void reset();

private:
    InputDispatcher() = default;
    struct Pending {
        enum class Kind { Key, Pointer, PointerGone, Wheel } kind;
        KeyEvent key;
        Vec2 p;
        float notches = 0;
    };
    struct WheelListener { Node* node; std::function<bool(const Vec2&, float)> fn; };
    void deliverKey(const KeyEvent& e);
    void deliverWheel(const Vec2& p, float notches);

    std::vector<Pending> pending_;
    std::vector<WheelListener> wheel_;
    std::function<bool(const KeyEvent&)> keyHandler_;
    bool hasPointer_ = false;
    Vec2 pointer_;
};

}  // namespace engine
