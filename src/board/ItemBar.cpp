#include "board/ItemBar.h"

#include "board/GameScene.h"
#include "engine/core/Director.h"
#include "screen/ScreenArt.h"

using namespace engine;

namespace {

constexpr uint8_t kDimmed = 110;  // a button that starts off, while it cannot be used

using Place = BarButton::Place;

const BarButton kBar[] = {
    {ButtonRole::Pause, "btn_pause", Place::Left, 0.5f, 0.62f, 0.56f, &GameScene::menuPauseCallback},
    {ButtonRole::Bomb, "btn_bomb", Place::Right, 1.3f, 0.75f, 0.68f, &GameScene::menuBombCallback},
    {ButtonRole::Paint, "btn_paint", Place::Right, 0.5f, 0.7f, 0.63f, &GameScene::menuPaintCallback},
    {ButtonRole::Store, "btn_store", Place::Corner, 0, 0.8f, 0.68f, &GameScene::menuStoreCallback},
    {ButtonRole::Undo, "btn_undo", Place::Right, 2.1f, 0.75f, 0.68f, &GameScene::menuUndoCallback, true},
};

MenuItemSprite* makeButton(GameScene& scene, const BarButton& row) {
    const std::string stem = row.frames;
    auto tap = row.tap;
    auto* item = MenuItemSprite::createWithFrames(stem + "_n.png", stem + "_c.png",
                                                  [&scene, tap](Ref* s) { (scene.*tap)(s); });
    if (!item) return nullptr;  // the missing frame has been reported
    setRole(item, row.role);
    if (row.startsOff) {
        if (Sprite* dimmed = Sprite::createWithSpriteFrameName(stem + "_n.png")) {
            dimmed->setOpacity(kDimmed);
            item->setDisabledImage(dimmed);
        }
        item->setEnabled(false);
    }
    return item;
}

// The pause button's width: the unit of the row's places.
float pauseWidth() {
    Sprite* probe = Sprite::createWithSpriteFrameName("btn_pause_n.png");
    return probe ? probe->getContentSize().width : 0;
}

}  // namespace

std::span<const BarButton> barButtons() { return kBar; }

Menu* buildItemBar(GameScene& scene, float rowY, bool pad) {
    const Size visible = Director::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;
    const float unit = pauseWidth();
    std::vector<MenuItem*> items;
    for (const BarButton& row : kBar) {
        MenuItemSprite* item = makeButton(scene, row);
        if (!item) continue;
        switch (row.place) {
            case Place::Left: item->setPosition(row.slot * unit, rowY); break;
            case Place::Right: item->setPosition(W - row.slot * unit, rowY); break;
            case Place::Corner:
                item->setPosition(W - 0.45f * widthOf(item), H - 0.45f * heightOf(item));
                break;
        }
        item->setScale(pad ? row.padScale : row.scale);
        items.push_back(item);
    }
    Menu* bar = Menu::createWithArray(items);
    bar->setPosition(0, 0);
    bar->setName("gameMenu");
    return bar;
}

MenuItemSprite* barButton(Menu* bar, ButtonRole role) {
    if (!bar) return nullptr;
    for (Node* n : bar->getChildren())
        if (auto* item = dynamic_cast<MenuItemSprite*>(n); item && roleOf(*item) == role) return item;
    return nullptr;
}
