/*
 * Turns touches into callbacks on menu items. A Menu registers one touch listener when it enters
 * the scene and tracks the item under the finger in pressed_; a touch that ends on that item
 * activates it. MenuItemToggle is an item that shows one of several items as its child and steps
 * to the next one before its callback runs.
 */
#include "engine/nodes/Menu.h"

#include "engine/core/Director.h"
#include "engine/input/Touch.h"

namespace engine {

// --- MenuItem -------------------------------------------------------------------

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    Ptr<MenuItem> keep(this);  // the handler may remove the whole menu
    // Called through a copy, so a handler that sets a new callback does not destroy the function
    // it is running in.
    Callback cb = callback_;
    cb(this);
}

// --- MenuItemToggle ---------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithCallback(Callback cb, std::initializer_list<MenuItem*> items) {
    auto* toggle = new MenuItemToggle();
    for (MenuItem* item : items) {
        if (!item) continue;
        // Only the selected item is a child, so the toggle holds its own reference to each item to
        // keep the others alive.
        item->retain();
        toggle->items_.push_back(item);
    }
    toggle->setCallback(std::move(cb));
    toggle->setSelectedIndex(0);
    toggle->autorelease();
    return toggle;
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : items_) item->release();
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size()) return;
    MenuItem* old = getSelectedItem();
    // The parent test skips an item that was never added, as on the first call from
    // createWithCallback. Choosing the item already shown is harmless: it is removed and added
    // again, and the toggle's reference keeps it alive in between.
    if (old && old->getParent() == this) removeChild(old, false);
    index_ = index;
    MenuItem* item = items_[index];
    Size s = item->getContentSize();
    // The toggle takes the size of the item it shows, so its size changes with the selection. The
    // item's anchor is its middle by default, hence the position at half the size.
    setContentSize(s);
    addChild(item);
    item->setPosition(s.width / 2, s.height / 2);
    // A newly shown item takes over the toggle's pressed or released look.
    if (selected_) item->selected();
    else item->unselected();
}

MenuItem* MenuItemToggle::getSelectedItem() const { return index_ < items_.size() ? items_[index_] : nullptr; }

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // The index moves before the callback runs, so the handler sees the new state. With two items
    // it goes 0, 1, 0; this happens even when no callback is set.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

std::string MenuItemToggle::normalImageName() const {
    MenuItem* item = getSelectedItem();
    return item ? item->normalImageName() : "";
}

// --- Menu ----------------------------------------------------------------------------

Menu::Menu() {
    // Fills the screen with its origin at the bottom left once placed at
    // (0, 0), so item positions read as positions in the parent.
    Size visible = Director::getInstance()->getVisibleSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(visible);
    setPosition(visible.width / 2, visible.height / 2);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Menu::~Menu() {
    setPressed(nullptr);
    if (listener_) listener_->release();
}

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    menu->autorelease();
    return menu;
}

void Menu::onEnter() {
    Node::onEnter();
    // The listener is built once and kept when the menu leaves and enters again. Its handlers
    // capture a plain pointer, so they do not keep the menu alive.
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
        listener_->onTouchCancelled = [this](Touch* t, Event*) { touchCancelled(t); };
    }
    if (!listener_->getNode())  // new, or dropped by a reset of the dispatcher
        Director::getInstance()->getTouchDispatcher()->addListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    // The item must get its released look before setPressed drops the reference to it.
    if (pressed_) pressed_->unselected();
    setPressed(nullptr);
    Node::onExit();
}

void Menu::setPressed(MenuItem* item) {
    if (item == pressed_) return;
    // Holding a reference lets the pressed item be removed from the menu during a touch without
    // pressed_ dangling.
    if (item) item->retain();
    if (pressed_) pressed_->release();
    pressed_ = item;
}

bool Menu::canClaim() const {
    if (!enabled_ || !isRunning()) return false;
    // Starts at the menu itself, so a hidden menu is refused as well as one under a hidden
    // ancestor.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(Touch* t) const {
    // The touch is brought into the menu's own space, where the rects of its children are compared
    // with it.
    Vec2 local = convertToNodeSpace(t->getLocation());
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {  // topmost first
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* t) {
    if (pressed_ || !canClaim()) return false;  // one touch at a time
    MenuItem* item = itemForTouch(t);
    // Refusing a touch that hits no item leaves it to the listeners below, although this listener
    // swallows what it claims.
    if (!item) return false;
    setPressed(item);
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* t) {
    MenuItem* item = itemForTouch(t);
    // Sliding off an item releases it and leaves nothing pressed; sliding onto another item, or
    // back, presses that one.
    if (item == pressed_) return;
    if (pressed_) pressed_->unselected();
    setPressed(item);
    if (item) item->selected();
}

void Menu::touchEnded(Touch* t) {
    Ptr<Menu> keep(this);
    // Taken before pressed_ is cleared, which drops the menu's own reference. Clearing it before
    // the callback means the handler finds the menu ready for a new touch.
    Ptr<MenuItem> item(pressed_);
    setPressed(nullptr);
    if (!item) return;
    item->unselected();
    // Everything is checked again at the end: an item that was hidden, disabled or removed during
    // the touch, or that the finger has left, is not activated.
    if (canClaim() && item->getParent() == this && itemForTouch(t) == item.get()) item->activate();
}

void Menu::touchCancelled(Touch*) {
    if (pressed_) pressed_->unselected();
    setPressed(nullptr);
}

}  // namespace engine
