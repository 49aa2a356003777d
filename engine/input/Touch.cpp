#include "engine/input/Touch.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

TouchDispatcher::~TouchDispatcher() { removeAll(); }

void TouchDispatcher::addListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* node) {
    if (!listener || !node || listener->node_) return;  // a listener serves one node
    listener->retain();
    listener->node_ = node;
    listeners_.push_back(listener);
}

void TouchDispatcher::removeListener(EventListenerTouchOneByOne* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    listener->node_ = nullptr;  // marks it gone for a dispatch in progress
    listener->release();
}

void TouchDispatcher::removeListenersForNode(Node* node) {
    std::vector<EventListenerTouchOneByOne*> gone;
    for (auto* l : listeners_)
        if (l->node_ == node) gone.push_back(l);
    for (auto* l : gone) removeListener(l);
}

void TouchDispatcher::removeAll() {
    pending_.clear();
    active_.clear();
    while (!listeners_.empty()) removeListener(listeners_.back());
    inputEnabled_ = true;
    blocked_ = false;
}

void TouchDispatcher::queueTouchBegan(int id, const Vec2& p) { pending_.push_back({Event::Type::TouchBegan, id, p}); }
void TouchDispatcher::queueTouchMoved(int id, const Vec2& p) { pending_.push_back({Event::Type::TouchMoved, id, p}); }
void TouchDispatcher::queueTouchEnded(int id, const Vec2& p) { pending_.push_back({Event::Type::TouchEnded, id, p}); }
void TouchDispatcher::queueTouchCancelled(int id, const Vec2& p) {
    pending_.push_back({Event::Type::TouchCancelled, id, p});
}

void TouchDispatcher::dispatchQueued() {
    std::vector<Pending> batch;
    batch.swap(pending_);  // touches queued by handlers wait for the next frame
    if (!isAcceptingInput()) cancelAll();
    for (const Pending& p : batch) {
        if (!isAcceptingInput()) {
            cancelAll();
            continue;
        }
        switch (p.type) {
            case Event::Type::TouchBegan: began(p.id, p.p); break;
            case Event::Type::TouchMoved: moved(p.id, p.p); break;
            case Event::Type::TouchEnded: ended(p.id, p.p, false); break;
            case Event::Type::TouchCancelled: ended(p.id, p.p, true); break;
        }
    }
}

namespace {

// Numbers the visible nodes of a running tree in the order they are drawn.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    if (!node->isVisible() || !node->isRunning()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

// A claimed touch keeps going to its listener while it is registered,
// enabled and on a running node.
bool canDeliver(const EventListenerTouchOneByOne* l) {
    return l->getNode() && l->isEnabled() && l->getNode()->isRunning();
}

// The listener's node and every node above it, held while a handler runs: a
// handler may remove its own panel, or anything above it, from the scene, and
// both stay alive until the handler has returned.
class KeepLineage {
public:
    explicit KeepLineage(Node* node) {
        for (Node* n = node; n; n = n->getParent()) kept_.emplace_back(n);
    }

private:
    std::vector<Ptr<Node>> kept_;
};

// A new touch is not offered to nodes that an ancestor clips away there.
bool clippedAway(const Node* node, const Vec2& p) {
    for (const Node* n = node->getParent(); n; n = n->getParent())
        if (n->clipsOut(p)) return true;
    return false;
}

}  // namespace

std::vector<Ptr<EventListenerTouchOneByOne>> TouchDispatcher::listenersInTouchOrder() const {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene()) numberInDrawOrder(scene, order, next);

    std::vector<std::pair<int, EventListenerTouchOneByOne*>> ranked;
    // Later listeners first among those of one node.
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        auto found = order.find((*it)->node_);
        if (found != order.end() && (*it)->enabled_) ranked.emplace_back(found->second, *it);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Ptr<EventListenerTouchOneByOne>> out;
    for (auto& r : ranked) out.emplace_back(r.second);
    return out;
}

void TouchDispatcher::began(int id, const Vec2& p) {
    // A new touch with the id of one still in progress ends that one first.
    for (const Active& a : active_)
        if (a.touch->getId() == id) {
            ended(id, a.touch->getLocation(), true);
            break;
        }

    Ptr<Touch> touch = makeRef<Touch>(id, p);
    Event event(Event::Type::TouchBegan);
    Active active{touch, {}};
    for (auto& l : listenersInTouchOrder()) {
        if (!canDeliver(l.get()) || !l->onTouchBegan) continue;  // a handler above may have changed it
        if (clippedAway(l->node_, p)) continue;
        KeepLineage keep(l->node_);
        auto handler = l->onTouchBegan;  // a handler may replace itself
        if (!handler(touch.get(), &event)) continue;
        active.claimed.push_back(l);
        if (l->swallow_) break;
        if (!isAcceptingInput()) break;
    }
    if (!active.claimed.empty()) active_.push_back(std::move(active));
}

void TouchDispatcher::moved(int id, const Vec2& p) {
    for (size_t i = 0; i < active_.size(); ++i) {
        if (active_[i].touch->getId() != id) continue;
        Ptr<Touch> touch = active_[i].touch;
        auto claimed = active_[i].claimed;  // handlers may end the touch
        touch->moveTo(p);
        Event event(Event::Type::TouchMoved);
        for (auto& l : claimed) {
            if (!canDeliver(l.get()) || !l->onTouchMoved) continue;
            KeepLineage keep(l->node_);
            auto handler = l->onTouchMoved;
            handler(touch.get(), &event);
        }
        return;
    }
}

void TouchDispatcher::ended(int id, const Vec2& p, bool cancelled) {
    auto it = std::find_if(active_.begin(), active_.end(), [id](const Active& a) { return a.touch->getId() == id; });
    if (it == active_.end()) return;
    Active done = std::move(*it);
    active_.erase(it);
    if (p != done.touch->getLocation()) done.touch->moveTo(p);
    Event event(cancelled ? Event::Type::TouchCancelled : Event::Type::TouchEnded);
    for (auto& l : done.claimed) {
        if (!canDeliver(l.get())) continue;
        auto handler = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (!handler) continue;
        KeepLineage keep(l->node_);
        handler(done.touch.get(), &event);
    }
}

void TouchDispatcher::cancelAll() {
    while (!active_.empty()) ended(active_.front().touch->getId(), active_.front().touch->getLocation(), true);
}

}  // namespace engine
