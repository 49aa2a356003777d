// Touches and one-by-one touch listeners. The dispatcher offers a touch to
// the listeners of running nodes in reverse draw order (topmost first). A
// listener whose began handler returns true claims the touch and receives
// its moves and end; a claiming listener that swallows hides the touch from
// the listeners below. A disabled listener sees nothing, nor does the
// listener of a hidden node (or one with a hidden ancestor), nor that of a
// node clipped away at the touch's point (outside a scroll view's window).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;

class Touch : public Ref {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }          // design units
    Vec2 getStartLocation() const { return start_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Engine use.
    Touch(int id, const Vec2& start) : id_(id), location_(start), start_(start), previous_(start) {}
    void moveTo(const Vec2& p) { previous_ = location_; location_ = p; }

private:
    int id_;
    Vec2 location_, start_, previous_;
};

// Kept for the handler signatures; carries nothing the game needs.
class Event {
public:
    enum class Type { TouchBegan, TouchMoved, TouchEnded, TouchCancelled };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }

private:
    Type type_;
};

class EventListenerTouchOneByOne : public Ref {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

private:
    friend class TouchDispatcher;
    EventListenerTouchOneByOne() = default;
    bool swallow_ = false;
    bool enabled_ = true;
    Node* node_ = nullptr;  // the node whose draw order gives the priority
};

class TouchDispatcher {
public:
    // The listener is retained; it is dropped automatically when its node is
    // destroyed, or by removeListener / removeListenersForNode.
    void addListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node);
    void removeListener(EventListenerTouchOneByOne* listener);
    void removeListenersForNode(Node* node);
    // Drops every listener, queued and active touch, and switches input back on.
    void removeAll();
    int listenerCount() const { return int(listeners_.size()); }

    // The game's switch for all touch input. While it is off, or while a
    // scene fade runs, queued touches are dropped and touches in progress
    // are cancelled (their listeners get onTouchCancelled).
    void setInputEnabled(bool on) { inputEnabled_ = on; }
    bool isInputEnabled() const { return inputEnabled_; }
    // Director use: input off for the length of a fade.
    void setBlockedByTransition(bool on) { blocked_ = on; }
    bool isAcceptingInput() const { return inputEnabled_ && !blocked_; }

    // Input from the platform or the harness, in design units. Delivered on
    // the next Director::tick, in order.
    void queueTouchBegan(int id, const Vec2& p);
    void queueTouchMoved(int id, const Vec2& p);
    void queueTouchEnded(int id, const Vec2& p);
    void queueTouchCancelled(int id, const Vec2& p);
    // Director use: delivers everything queued.
    void dispatchQueued();
    bool hasQueuedTouches() const { return !pending_.empty(); }
    bool hasTouchInProgress() const { return !active_.empty(); }

    ~TouchDispatcher();

private:
    struct Pending { Event::Type type; int id; Vec2 p; };
    struct Active { Ptr<Touch> touch; std::vector<Ptr<EventListenerTouchOneByOne>> claimed; };
    void began(int id, const Vec2& p);
    void moved(int id, const Vec2& p);
    void ended(int id, const Vec2& p, bool cancelled);
    void cancelAll();
    // Listeners that may see a new touch, topmost node first.
    std::vector<Ptr<EventListenerTouchOneByOne>> listenersInTouchOrder() const;

    std::vector<EventListenerTouchOneByOne*> listeners_;  // retained
    std::vector<Pending> pending_;
    std::vector<Active> active_;
    bool inputEnabled_ = true;
    bool blocked_ = false;
};

}  // namespace engine
