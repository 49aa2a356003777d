#include "ui/LevelScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "screen/Router.h"
#include "screen/ScreenArt.h"
#include "screen/ScreenText.h"
#include "screen/ButtonRole.h"
#include "ui/LevelSprite.h"

using namespace engine;

namespace {
// kRows * kColumns has to stay equal to the 120 slots of levelTiles, which initLevel fills by
// index without a check.
constexpr int kRows = 30;
constexpr int kColumns = 4;
}  // namespace

LevelScene* LevelScene::createScene() { return initAutoreleased(new LevelScene()); }

bool LevelScene::init() {
    if (!Scene::init()) return false;
    GameModel* model = GameModel::shareModel();
    loadAtlas("levels.plist");

    const Size visible = Director::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;
    const float fontSize = model->isPad ? 56 : 64;

    if (Sprite* background = Sprite::create("bg_menu.png")) {
        const Size s = background->getContentSize();
        background->setPosition(W / 2, H / 2);
        if (s.width > 0 && s.height > 0) background->setScale(W / s.width, H / s.height);
        addChild(background);
    }

    float titleY = H;
    if (Label* title = centredLabel(englishText(TextId::SelectStage), fontSize)) {
        titleY = H - 1.8f * title->getContentSize().height;
        title->setPosition(W / 2, titleY);
        addChild(title);
        title->setString(text(TextId::SelectStage));
    }

    float totalX = W / 2 + 48, totalY = titleY, totalWidth = 0;
    if (Label* total = centredLabel(formatText("%d/360", model->totalStars), fontSize)) {
        totalY = titleY - 2 * total->getContentSize().height + 18;
        totalWidth = total->getContentSize().width;
        total->setPosition(totalX, totalY);
        total->setScale(0.75f);
        addChild(total);
    }

    starIconY = totalY + 6;
    if (Sprite* icon = Sprite::createWithSpriteFrameName("levelstar.png")) {
        icon->setPosition(totalX - totalWidth / 2 - 24, starIconY);
        icon->setScale(0.5f);
        addChild(icon);
    }

    if (MenuItemSprite* exit = MenuItemSprite::createWithFrames("btn_exit_n.png", "btn_exit_c.png",
                                                                [this](Ref* s) { menuBackCallback(s); })) {
        setRole(exit, ButtonRole::Back);
        exit->setPosition(exit->getContentSize().width / 2, titleY + 6);
        exit->setScale(model->isPad ? 0.7f : 0.75f);
        Menu* menu = Menu::create({exit});
        menu->setPosition(0, 0);
        addChild(menu);
    }

    initLevel(visible);
    AdUser::sharedUser()->showBannerAd();
    return true;
}

void LevelScene::initLevel(const Size& visible) {
    GameModel* model = GameModel::shareModel();
    const float W = visible.width;
    const float p = model->padOffset;

    Layer* container = Layer::create();
    float h = 0;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int i = r * kColumns + c;
            LevelSprite* tile = LevelSprite::create();
            levelTiles[i] = tile;
            if (!tile) continue;
            tile->initLevelSprite(i);  // a tile without its image stays empty, in its place
            tile->setCascadeOpacityEnabled(true);  // its number, lock and stars fade with it
            const Size s = tile->getContentSize();
            h = s.height;
            tile->setPosition(c * (s.width + 42) + (W - 3 * (s.width + 42)) / 2,
                              (r + 1) * (s.height + 84) - (s.height + 84) / 2);
            container->addChild(tile);
        }
    }
    const float pitch = h + 84;
    tilePitch = pitch;
    container->setContentSize(Size(W, kRows * pitch));

    const Size viewSize(W, starIconY - 312 + 0.5f * p);
    scrollView = ScrollView::create(viewSize, container);
    scrollView->setDirection(ScrollView::Direction::VERTICAL);
    scrollView->setPosition(0, 256 - 0.5f * p);
    scrollView->setTouchEnabled(true);
    addChild(scrollView);

    // Tiles scrolled out of the window must not take taps meant for the
    // title, the exit button or the advert below.
    const Rect window(0, 256 - 0.5f * p, viewSize.width, viewSize.height);
    for (LevelSprite* tile : levelTiles)
        if (tile) tile->setVisibleArea(window);

    // Three rows per twelve unlocked levels, so the row of the highest one is
    // in view; from level 108 on that would pass the top row, which is then
    // where the grid stops, rather than springing back from beyond it.
    const int L = model->level;
    if (L > 11) {
        const float rows = -3 * pitch * float(L / 12);
        scrollView->setContentOffset(Vec2(0, std::max(rows, scrollView->minContainerOffset().y)), false);
    }
}

void LevelScene::fadeEdgeTiles() {
    if (!scrollView || tilePitch <= 0) return;
    // Full strength while a tile's centre is half a row or more inside the
    // window; from there to the edge it fades to nothing.
    const float bottom = scrollView->getPositionY(), top = bottom + scrollView->getViewSize().height;
    const float offset = scrollView->getContentOffset().y, band = tilePitch / 2;
    for (LevelSprite* tile : levelTiles) {
        if (!tile) continue;
        const float y = bottom + offset + tile->getPositionY();
        const float inside = std::clamp(std::min(y - bottom, top - y) / band, 0.0f, 1.0f);
        tile->setOpacity(uint8_t(std::lround(255 * inside)));
    }
}

void LevelScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity,
                       const Color3B& parentColor) {
    fadeEdgeTiles();  // wherever the grid has scrolled to since the last frame
    Scene::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

void LevelScene::menuBackCallback(Ref*) {
    playClick();
    fadeToScene(router().menu());
}
