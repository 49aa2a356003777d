// Menus of sprite items. A menu claims and swallows a touch only when it
// begins on an enabled item of a visible, enabled menu whose ancestors are
// all visible; the item shows its pressed image while the touch is on it and
// is activated when the touch ends on it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void activate();
    // Area that reacts to touches, in the parent's space.
    Rect rect() const { return getBoundingBox(); }
    // Name of the frame shown when not pressed ("btn_pause_n.png").
    virtual std::string normalImageName() const { return ""; }
    // What the button is for, as a number its user gives it (0: none), so
    // that keys find it whatever picture it shows.
    void setRole(int role) { role_ = role; }
    int role() const { return role_; }
    std::string className() const override { return "MenuItem"; }

protected:
    MenuItem();
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    int role_ = 0;
};

class MenuItemSprite : public MenuItem {
public:
    // The sprites become children of the item; the content size is the
    // normal sprite's. `disabled` may be null.
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Callback cb);
    static MenuItemSprite* create(Sprite* normal, Sprite* selected, Sprite* disabled, Callback cb);
    // From two atlas frames; null when a frame is missing.
    static MenuItemSprite* createWithFrames(const std::string& normalFrame,
                                            const std::string& selectedFrame, Callback cb);
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selectedImg_; }
    void setNormalImage(Sprite* s);
    void setSelectedImage(Sprite* s);
    void setDisabledImage(Sprite* s);
    std::string normalImageName() const override;
    std::string className() const override { return "MenuItemSprite"; }

protected:
    MenuItemSprite() = default;
    void updateImages();
    Sprite* normal_ = nullptr;       // children
    Sprite* selectedImg_ = nullptr;
    Sprite* disabled_ = nullptr;
};

// Several items, one shown at a time. Activation first moves to the next
// index (wrapping), then calls the callback.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(Callback cb, std::initializer_list<MenuItem*> items);
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;
    const std::vector<MenuItem*>& getSubItems() const { return items_; }
    void activate() override;
    void selected() override;
    void unselected() override;
    std::string normalImageName() const override;
    std::string className() const override { return "MenuItemToggle"; }

protected:
    MenuItemToggle() = default;
    ~MenuItemToggle() override;
    std::vector<MenuItem*> items_;  // retained; only the selected one is a child
    unsigned index_ = 0;
};

class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_; }
    std::string className() const override { return "Menu"; }
    void onEnter() override;
    void onExit() override;
    ~Menu() override;

protected:
    Menu();
    void setPressed(MenuItem* item);  // retains the item while it is held
    bool touchBegan(Touch* t);
    void touchMoved(Touch* t);
    void touchEnded(Touch* t);
    void touchCancelled(Touch* t);
    MenuItem* itemForTouch(Touch* t) const;
    bool canClaim() const;  // enabled, and visible with every ancestor
    bool enabled_ = true;
    MenuItem* pressed_ = nullptr;  // retained while the touch is held
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};

}  // namespace engine
