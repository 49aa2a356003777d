/*
 * Keeps a key-driven focus on one of the running scene's tappable targets and draws a ring round
 * it. refresh() rebuilds the sorted targets_ and reconciles focus_ with them. handleKey() calls it
 * before anything else uses the list, since step() and stepInOrder() work on targets_ and focus_
 * as they stand. A tap key ends in activate(), which runs the target's own call-back or queues a
 * touch at its centre. draw() reads the focus through current(), which refreshes again, so the
 * ring follows targets that move or vanish.
 */
#include "engine/input/FocusRing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/DrawRect.h"
#include "engine/core/Node.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Menu.h"
#include "engine/platform/Renderer.h"

namespace engine {

namespace {

constexpr int kKeyTouchId = 7001;  // the touch a key's tap is made of

Vec2 centre(const Rect& r) { return {r.midX(), r.midY()}; }

bool visibleWithAncestors(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool drawnAtAll(const Node* n) {
    if (n->getOpacity() == 0) return false;
    // Climbs only while ancestors cascade their opacity: a fully transparent parent that does not
    // cascade leaves the item drawn, and nothing above it is asked.
    for (const Node* p = n->getParent(); p && p->isCascadeOpacityEnabled(); p = p->getParent())
        if (p->getOpacity() == 0) return false;
    return true;
}

bool clippedAway(const Node* n, const Vec2& worldPoint) {
    for (const Node* p = n->getParent(); p; p = p->getParent())
        if (p->clipsOut(worldPoint)) return true;
    return false;
}

Rect worldBox(const Node* n) {
    Rect box = n->getBoundingBox();
    // The bounding box is already in the parent's space, so the parent's transform is the one to
    // apply; the node's own would count its position and scale twice.
    if (const Node* parent = n->getParent()) box = parent->nodeToWorldTransform().applyToRect(box);
    return box;
}

void collectItems(Node* n, const Size& visible, std::vector<FocusTarget>& out) {
    for (Node* child : n->getChildren()) {
        auto* menu = dynamic_cast<Menu*>(child);
        if (!menu) {
            // Nodes other than menus are searched to any depth, hidden ones too;
            // visibleWithAncestors() sorts out menus under a hidden node. Within a menu only
            // direct children are looked at.
            collectItems(child, visible, out);
            continue;
        }
        if (!menu->isEnabled() || !menu->isRunning() || !visibleWithAncestors(menu)) continue;
        for (Node* c : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(c);
            if (!item || !item->isEnabled() || !item->isVisible() || !drawnAtAll(item)) continue;
            Rect box = worldBox(item);
            Vec2 mid = centre(box);
            // The centre decides, because that is where activate() taps: an item half off the
            // screen counts while its middle is on it.
            if (mid.x < 0 || mid.y < 0 || mid.x > visible.width || mid.y > visible.height) continue;
            if (clippedAway(item, mid)) continue;
            FocusTarget t;
            t.node = item;
            t.box = box;
            t.name = item->normalImageName();
            t.round = false;  // round buttons and square toggles alike read well in a soft square
            out.push_back(std::move(t));
        }
    }
}

// Screen order: top to bottom, then left to right (rows within 1/4 of a box).
bool readsBefore(const FocusTarget& a, const FocusTarget& b) {
    float ay = a.box.midY(), by = b.box.midY();
    float tolerance = std::min(a.box.size.height, b.box.size.height) * 0.25f;
    // Two boxes 40 high have a tolerance of 10, so middles at y 100 and 92 share a row and x
    // decides. Y grows upwards, hence the larger y reads first.
    if (std::fabs(ay - by) > tolerance) return ay > by;
    return a.box.midX() < b.box.midX();
}

}  // namespace

bool FocusTarget::sameAs(const FocusTarget& o) const {
    // Targets with a row are compared by cell and not by node; one with a row never matches one
    // without.
    if (row >= 0 || o.row >= 0) return row == o.row && col == o.col;
    return node.get() == o.node.get();
}

FocusRing* FocusRing::getInstance() {
    static FocusRing* instance = new FocusRing();  // lives as long as the process
    return instance;
}

std::vector<FocusTarget> FocusRing::menuItemTargets(Scene* running) {
    std::vector<FocusTarget> out;
    if (running) collectItems(running, running->getContentSize(), out);
    return out;
}

void FocusRing::reset() {
    // provider_ is left in place, so a custom source of targets outlives a reset.
    targets_.clear();
    focus_.reset();
    fallback_.reset();
    scene_ = nullptr;
    shown_ = false;
}

void FocusRing::refresh() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (running != scene_) {  // a new screen starts afresh
        scene_ = running;
        focus_.reset();
        fallback_.reset();
    }
    targets_ = provider_ ? provider_(running) : menuItemTargets(running);
    std::stable_sort(targets_.begin(), targets_.end(), readsBefore);
    // focus_ and fallback_ are kept too, so the same target is found again once it returns to the
    // list.
    if (targets_.empty()) return;  // nothing to tap now: the ring stays where it was
    auto find = [&](const FocusTarget& t) {
        return std::find_if(targets_.begin(), targets_.end(), [&](const FocusTarget& c) { return c.sameAs(t); });
    };
    if (focus_) {
        auto it = find(*focus_);
        if (it != targets_.end()) {
            // Takes the fresh copy for its current box, without moveTo(): reveal() would otherwise
            // run at each refresh.
            focus_ = *it;
            return;
        }
    }
    // Reached only when the focused target is gone. If a dialog hides button A, focus goes to the
    // dialog's B and A becomes the fallback; when B goes and A is back, focus returns to A. Only
    // one such step is remembered.
    if (fallback_) {
        auto it = find(*fallback_);
        if (it != targets_.end()) {
            fallback_.reset();
            moveTo(*it);
            return;
        }
    }
    if (focus_) fallback_ = focus_;
    // The highest `start` wins; among equals max_element returns the first, which is the earliest
    // in reading order.
    auto best = std::max_element(targets_.begin(), targets_.end(),
                                 [](const FocusTarget& a, const FocusTarget& b) { return a.start < b.start; });
    moveTo(*best);
}

void FocusRing::moveTo(const FocusTarget& t) {
    focus_ = t;
    if (t.reveal) {
        t.reveal();
        // reveal() may have moved the node, so the box measured before the call is out of date.
        focus_->box = worldBox(t.node.get());
        if (t.row >= 0) focus_->box = t.box;  // cells keep the box they were given
    }
}

const FocusTarget* FocusRing::current() {
    if (!shown_) return nullptr;
    refresh();
    // The focus outlives an empty target list, so its node may have left the scene by now. The
    // pointer returned below leads into focus_ and shows whatever a later refresh puts there.
    if (!focus_ || !focus_->node || !focus_->node->isRunning()) return nullptr;
    return &*focus_;
}

bool FocusRing::focusWhere(const std::function<bool(const FocusTarget&)>& pick) {
    refresh();
    for (const FocusTarget& t : targets_)
        if (pick(t)) {
            // A deliberate choice drops the remembered target, so that a later refresh does not
            // jump back to it.
            fallback_.reset();
            moveTo(t);
            return true;
        }
    return false;
}

bool FocusRing::step(int dx, int dy) {
    if (!focus_) return false;
    const Vec2 from = centre(focus_->box);
    const FocusTarget* best = nullptr;
    float bestScore = 0;
    for (const FocusTarget& t : targets_) {
        if (t.sameAs(*focus_)) continue;
        Vec2 d = centre(t.box) - from;
        // Splits the offset into distance along the arrow and distance aside. For Right, an offset
        // of (100, 20) scores 100 + 2 * 20 = 140 and loses to (30, 40), which scores 110; (30, 50)
        // is skipped, as 50 exceeds 1.5 * 30.
        float along = d.x * float(dx) + d.y * float(dy);
        float across = std::fabs(d.x * float(dy) - d.y * float(dx));
        if (along <= 1 || across > 1.5f * along) continue;  // not in that direction
        float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    if (best) moveTo(FocusTarget(*best));
    return true;  // an arrow at the edge stays used: it moves nothing else
}

bool FocusRing::stepInOrder(int by) {
    if (!focus_) return false;
    auto it = std::find_if(targets_.begin(), targets_.end(), [&](const FocusTarget& c) { return c.sameAs(*focus_); });
    int n = int(targets_.size());
    int at = it == targets_.end() ? 0 : int(it - targets_.begin());
    // Adding n before the second % wraps backwards as well, since % keeps the sign in C++: at 0
    // with by -1 and n 5 gives 4. The list must not be empty, which handleKey() checks before it
    // calls.
    moveTo(FocusTarget(targets_[size_t(((at + by) % n + n) % n)]));
    return true;
}

void FocusRing::activate(const FocusTarget& t) {
    if (t.activate) {
        t.activate();
        return;
    }
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    Vec2 c = centre(t.box);
    // Both events carry the same id and point, so they form one tap without movement.
    touches->queueTouchBegan(kKeyTouchId, c);
    touches->queueTouchEnded(kKeyTouchId, c);
}

bool FocusRing::handleKey(const KeyEvent& e, bool justShown) {
    const KeyCode k = e.code;
    const bool arrow = k == key::Left || k == key::Right || k == key::Up || k == key::Down;
    const bool tap = k == key::Return || k == key::KeypadEnter || k == key::Space || k == key::PadA;
    if (!arrow && !tap && k != key::Tab) return false;
    // With Ctrl held the key is left to the caller, and the ring is not shown for it.
    if (e.ctrl) return false;
    shown_ = true;
    refresh();
    // The key still counts as used when there is nothing to focus.
    if (!focus_ || targets_.empty()) return true;
    // Comes before the justShown test, so Enter acts at once even when that key press brought the
    // ring up.
    if (tap) {
        if (e.repeat) return true;  // holding Enter taps once
        activate(*focus_);
        return true;
    }
    if (justShown) return true;  // the first arrow shows where the focus is
    if (k == key::Tab) return stepInOrder(e.shift ? -1 : 1);
    if (k == key::Left) return step(-1, 0);
    if (k == key::Right) return step(1, 0);
    // Up is +1 because y grows upwards.
    if (k == key::Up) return step(0, 1);
    return step(0, -1);
}

void FocusRing::draw(Renderer& renderer) {
    if (!shown_) return;
    Director* d = Director::getInstance();
    if (d->getShownScene() != d->getRunningScene()) return;  // the old scene under a fade
    const FocusTarget* t = current();
    if (!t) return;
    // A target scrolled out of its window (the level grid after the wheel)
    // shows no ring until the arrows bring it back.
    if (t->row < 0 && clippedAway(t->node.get(), centre(worldBox(t->node.get())))) return;
    Rect box = t->box;
    const float grow = 6;
    // Grows the box by 6 on each side: 100 x 40 becomes 112 x 52, and a target that is not round
    // gets a radius of 52 * 0.3 = 15.6.
    box = Rect(box.minX() - grow, box.minY() - grow, box.size.width + 2 * grow, box.size.height + 2 * grow);
    const float side = std::min(box.size.width, box.size.height);
    float radius = t->round ? side / 2 : side * 0.3f;
    strokeRoundedRect(renderer, box, radius, 9, {24, 10, 60, 150});  // a dark edge reads on light art
    Rect inside(box.minX() + 2, box.minY() + 2, box.size.width - 4, box.size.height - 4);
    // Drawn second, over the dark stroke; the radius shrinks by the same 2 as the box, which keeps
    // the two corner curves parallel.
    strokeRoundedRect(renderer, inside, std::max(1.0f, radius - 2), 5, {255, 214, 72, 255});
}

}  // namespace engine
