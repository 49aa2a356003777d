/*
 * Decides what counts as on screen by walking from a node up through its parents. isShown is the
 * common test; the item and label searches add their own conditions to it, so taps and the dump
 * agree on what is visible.
 */
#include "automation/Visibility.h"

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/testing/Harness.h"

namespace automation {

float drawnOpacity(const engine::Node* n) {
    if (!n) return 0;
    // For example, 128 under a cascading parent of 128 gives 0.502 * 0.502, about 0.25.
    float opacity = n->getOpacity() / 255.0f;
    // A parent passes its own drawn opacity on only when it cascades; one
    // that does not gives its children full opacity (as the drawing does).
    for (const engine::Node* p = n->getParent(); p && p->isCascadeOpacityEnabled(); p = p->getParent())
        opacity *= p->getOpacity() / 255.0f;
    return opacity;
}

bool isShown(const engine::Harness& h, const engine::Node* n) {
    if (!n) return false;
    for (const engine::Node* p = n; p; p = p->getParent())
        if (!p->isVisible()) return false;
    if (drawnOpacity(n) <= 0) return false;
    // Only the centre is tested, since that is where a tap lands: a node half off the screen still
    // counts while its centre is on it. The screen's edges are included.
    const engine::Vec2 c = h.center(n);
    const engine::Director* d = engine::Director::getInstance();
    const engine::Vec2 origin = d->getVisibleOrigin();
    const engine::Size size = d->getVisibleSize();
    if (c.x < origin.x || c.x > origin.x + size.width || c.y < origin.y || c.y > origin.y + size.height)
        return false;
    for (const engine::Node* p = n->getParent(); p; p = p->getParent())
        if (p->clipsOut(c)) return false;
    return true;
}

bool isShownItem(const engine::Harness& h, const engine::Node* n) {
    return dynamic_cast<const engine::MenuItem*>(n) && !dynamic_cast<const engine::MenuItem*>(n->getParent()) &&
           isShown(h, n);
}

bool isItemEnabled(const engine::MenuItem* item) {
    auto* menu = dynamic_cast<const engine::Menu*>(item->getParent());
    // An item whose parent is not a Menu is judged by its own flag alone.
    return item->isEnabled() && (!menu || menu->isEnabled());
}

engine::MenuItem* findShownItem(const engine::Harness& h, const std::string& frame) {
    // The predicate accepts only menu items, so the cast holds, and a null result stays null.
    return static_cast<engine::MenuItem*>(h.findIf([&](engine::Node* n) {
        auto* item = dynamic_cast<engine::MenuItem*>(n);
        return item && dynamic_cast<engine::Menu*>(n->getParent()) && isItemEnabled(item) &&
               item->normalImageName() == frame && isShown(h, n);
    }));
}

engine::Label* findShownLabel(const engine::Harness& h, const std::string& text) {
    return static_cast<engine::Label*>(h.findIf([&](engine::Node* n) {
        auto* l = dynamic_cast<engine::Label*>(n);
        return l && l->getString() == text && isShown(h, n);
    }));
}

}  // namespace automation
