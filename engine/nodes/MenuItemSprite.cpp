/*
 * Gives a menu item up to three child sprites, for the normal, selected and disabled states, and
 * shows at most one at a time. Each setter, of an image or of a state, ends in updateImages, which
 * picks the visible sprite afresh from enabled_ and selected_, so images and states may be set in
 * any order.
 */
#include "engine/nodes/Menu.h"

namespace engine {

// --- MenuItemSprite -------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, Callback cb) {
    return create(normal, selected, nullptr, std::move(cb));
}

MenuItemSprite* MenuItemSprite::create(Sprite* normal, Sprite* selected, Sprite* disabled, Callback cb) {
    auto* item = new MenuItemSprite();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(cb));
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                                 Callback cb) {
    // A sprite comes back even when its frame is missing, so the test below also asks each sprite
    // for its frame.
    Sprite* normal = Sprite::createWithSpriteFrameName(normalFrame);
    Sprite* selected = Sprite::createWithSpriteFrameName(selectedFrame);
    // The frame cache has named a missing frame already.
    if (!normal || !selected || !normal->getSpriteFrame() || !selected->getSpriteFrame()) return nullptr;
    return create(normal, selected, std::move(cb));
}

namespace {
// Puts an image into the item: one of its children, filling its content box.
void replaceImage(MenuItem* item, Sprite*& slot, Sprite* image) {
    // Setting the image already in place must not go on to removeChild, which could free the very
    // sprite to be added again.
    if (slot == image) return;
    if (slot) item->removeChild(slot, true);
    slot = image;
    if (!image) return;
    item->addChild(image);
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
}
}  // namespace

void MenuItemSprite::setNormalImage(Sprite* s) {
    replaceImage(this, normal_, s);
    // The normal image alone sizes the item, and with it the touch area; setting null keeps the
    // last size.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImages();
}

void MenuItemSprite::setSelectedImage(Sprite* s) {
    replaceImage(this, selectedImg_, s);
    updateImages();
}

void MenuItemSprite::setDisabledImage(Sprite* s) {
    replaceImage(this, disabled_, s);
    updateImages();
}

void MenuItemSprite::updateImages() {
    // Disabled beats selected, but only with an image of its own: without one, a disabled item
    // shows the selected image while selected_ is set, else the normal one.
    Sprite* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (selected_ && selectedImg_) shown = selectedImg_;
    for (Sprite* s : {normal_, selectedImg_, disabled_})
        if (s) s->setVisible(s == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImages();
}

std::string MenuItemSprite::normalImageName() const { return normal_ ? normal_->getImageName() : ""; }

}  // namespace engine
