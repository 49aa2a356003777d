// The play scene's buttons: the bomb, the paint brush and its colour
// panel, the store and the pause button.
#include <algorithm>
#include <cstdio>

#include "board/GameScene.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "screen/ButtonRole.h"
#include "screen/Router.h"
#include "screen/ScreenArt.h"

using namespace engine;

namespace {

constexpr int kPulseTag = 0x5041;  // the pulse of the star picked for repainting
using core::kBombCost;
using core::kPaintCost;

}  // namespace

void GameScene::menuBombCallback(Ref*) {
    playClick();
    if (coinCount() < kBombCost) {
        AdUser::sharedUser()->showRewardedAd();
        return;
    }
    isPaint = false;
    isBomb = !isBomb;
    if (isBomb)
        setTip(TextId::BombTip);
    else
        clearTip();
}

void GameScene::findBombStar(ChessSprite* t) {
    selectCells(core::bombArea(coreBoard(), t->row, t->col));
}

void GameScene::useBomb(ChessSprite* t) {
    isBomb = false;
    const core::MoveResult result = takeMove(core::Move::bomb(t->row, t->col));
    if (!result.applied) {  // coins spent elsewhere since it was armed: never go below zero
        clearTip();
        AdUser::sharedUser()->showRewardedAd();
        return;
    }
    shown = result;
    isMoving = true;
    releaseSelected();
    selectCells(result.cleared);
    GameModel::shareModel()->playEffect("s_clear.mp3");
    for (ChessSprite* s : selectedStars) {
        createParticle(s->getPosition(), s->type);
        s->type = 0;
        removeStar(s);
    }
    // No tap may start a clear while the stars fall; leftStar switches input back on.
    gameEnable(false);
    dropStar();
    releaseSelected();
    setTipText(formatText(TextId::BombCost, kBombCost));
}

void GameScene::menuPaintCallback(Ref*) {
    playClick();
    if (coinCount() < kPaintCost) {
        AdUser::sharedUser()->showRewardedAd();
        return;
    }
    isBomb = false;
    isPaint = !isPaint;
    if (isPaint)
        setTip(TextId::PaintTip);
    else
        paintCancel();
}

void GameScene::pickPaintStar(ChessSprite* t) {
    if (coinCount() < kPaintCost) {  // spent elsewhere since it was armed (the limit item)
        isPaint = false;
        paintCancel();
        AdUser::sharedUser()->showRewardedAd();
        return;
    }
    playClick();
    paintStar = t;
    auto* pulse = RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5f, 0.6f), ScaleTo::create(0.5f, tileScale())}));
    pulse->setTag(kPulseTag);
    t->runAction(pulse);
    const float W = Director::getInstance()->getVisibleSize().width;
    const float lift = 1.5f * t->getContentSize().height;
    Vec2 at(W / 2, t->getPositionY() + lift);
    // Above the star as a rule; where that would reach into the heads-up
    // display (the top rows, more of them on a tablet), below it.
    if (Sprite* probe = Sprite::create("bg_paint.png");
        probe && at.y + probe->getContentSize().height / 2 > hudBottom())
        at.y = t->getPositionY() - lift;
    paint(at, t->getPosition());
}

float GameScene::hudBottom() const {
    float top = 0;  // the board's top edge
    for (ChessSprite* s : starVector) top = std::max(top, s->getBoundingBox().maxY());
    float bottom = Director::getInstance()->getVisibleSize().height;
    for (Node* n : getChildren()) {
        if (!n->isVisible() || n == paintPanel || dynamic_cast<ChessSprite*>(n)) continue;
        auto lowest = [&](Node* shown) {
            const Rect box = shown->getBoundingBox();
            const float y = n == shown ? box.minY() : n->convertToWorldSpace(box.origin).y;
            if (y > top) bottom = std::min(bottom, y);
        };
        if (dynamic_cast<Menu*>(n) || dynamic_cast<ModeHud*>(n)) {
            for (Node* item : n->getChildren()) lowest(item);
        } else if (auto* label = dynamic_cast<Label*>(n); !label || !label->getString().empty()) {
            lowest(n);
        }
    }
    return bottom;
}

void GameScene::paint(const Vec2& panelPosition, const Vec2& starPosition) {
    Sprite* panel = Sprite::create("bg_paint.png");
    if (!panel) {  // reported by the texture cache; leave the item unarmed, input as it was
        closePaintPanel();
        isPaint = false;
        paintCancel();
        return;
    }
    if (GameScene* scene = currentGameScene) {
        scene->gameEnable(false);
        if (scene->usesClock()) scene->stopUpdateTime();
    }
    paintPanel = panel;
    panel->setPosition(panelPosition);
    panel->setName("paintPanel");
    addChild(panel, 2);
    const Size size = panel->getContentSize();

    if (Sprite* pointer = Sprite::create("delta.png")) {
        // Towards the chosen star: its x in the panel's own coordinates, under
        // the panel, or turned over above it when the panel lies below the star.
        float x = panel->convertToNodeSpace(starPosition).x;
        const float gap = 0.3f * pointer->getContentSize().height + 3.5f;
        if (panelPosition.y < starPosition.y) {
            pointer->setPosition(x, size.height + gap);
            pointer->setRotation(180);
        } else {
            pointer->setPosition(x, -gap);
        }
        pointer->setScaleX(0.85f);
        panel->addChild(pointer);
    }

    for (int i = 0; i < 5; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "star%d.png", i + 1);
        Sprite* normal = Sprite::createWithSpriteFrameName(frame);
        Sprite* pressed = Sprite::createWithSpriteFrameName(frame);
        if (!normal || !pressed) continue;
        auto* item = MenuItemSprite::create(normal, pressed, [this](Ref* s) { menuStarCallback(s); });
        item->setTag(i);
        item->setPosition(starSize + starSize * i * 1.35f + 32, size.height / 2);
        item->setScale(tileScale());
        Menu* menu = Menu::create({item});
        menu->setPosition(0, 0);
        panel->addChild(menu);
    }
    if (auto* back = MenuItemSprite::createWithFrames("btn_back_n.png", "btn_back_c.png",
                                                      [this](Ref* s) { menuCancelCallback(s); })) {
        setRole(back, ButtonRole::Back);
        back->setPosition(size.width - back->getContentSize().width + 16, size.height / 2);
        back->setScale(0.85f);
        Menu* menu = Menu::create({back});
        menu->setPosition(0, 0);
        panel->addChild(menu);
    }
}

void GameScene::closePaintPanel() {
    if (paintStar) {
        paintStar->stopActionByTag(kPulseTag);
        paintStar->setScale(tileScale());
    }
    if (paintPanel) {
        paintPanel->removeFromParent();
        paintPanel = nullptr;
    }
}

void GameScene::menuStarCallback(Ref* sender) {
    playClick();
    auto* item = dynamic_cast<Node*>(sender);
    if (!item || !paintStar) return;
    const int type = item->getTag() + 1;
    if (type == paintStar->type) {  // its own colour changes nothing: nothing is charged
        menuCancelCallback(sender);
        return;
    }
    const core::MoveResult result = takeMove(core::Move::paint(paintStar->row, paintStar->col, type));
    if (!result.applied) {  // the coins went elsewhere while the panel was open
        menuCancelCallback(sender);
        AdUser::sharedUser()->showRewardedAd();
        return;
    }
    shown = result;
    paintStar->changeType(type);
    isPaint = false;
    setTipText(formatText(TextId::PaintCost, kPaintCost));
    if (GameScene* scene = currentGameScene) {
        scene->gameEnable(true);
        if (scene->usesClock()) scene->startUpdateTime();
    }
    closePaintPanel();
    // A paint can leave the board without a move: it ends as any board does.
    if (state.over) {
        gameEnable(false);
        if (usesClock()) stopUpdateTime();
        showOutcome();
    }
}

void GameScene::showOutcome() { isEndGame(); }

void GameScene::menuCancelCallback(Ref*) {
    playClick();
    closePaintPanel();
    isPaint = false;
    paintCancel();
    if (GameScene* scene = currentGameScene) {
        scene->gameEnable(true);
        if (scene->usesClock()) scene->startUpdateTime();
    }
}

void GameScene::menuStoreCallback(Ref*) {
    playClick();
    undoOnRewardAt = -1;  // these coins are for the store, not for an undo asked before
    AdUser::sharedUser()->showRewardedAd();
}

void GameScene::menuPauseCallback(Ref*) {
    playClick();
    GameScene* scene = currentGameScene ? currentGameScene : this;
    scene->gameEnable(false);
    if (scene->usesClock()) scene->stopUpdateTime();
    if (engine::Layer* layer = router().pausePanel()) scene->addChild(layer, 10);
}
