#include "modes/OverScene.h"

#include <algorithm>

#include "core/Counters.h"
#include "core/Rewards.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "screen/ModeTable.h"
#include "screen/Router.h"
#include "screen/ScreenArt.h"
#include "screen/ScreenText.h"
#include "screen/Settings.h"
#include "screen/ButtonRole.h"

using namespace engine;

namespace {

const Color4B kGold(255, 214, 74, 255);  // what was won

}  // namespace

OverScene* OverScene::createScene() { return initAutoreleased(new OverScene()); }

int OverScene::getTimeCoins(int score) { return core::timedRewardCoins(score); }

int OverScene::getMoveCoins(int score) { return core::movesRewardCoins(score); }

bool OverScene::init() {
    if (!Scene::init()) return false;
    GameModel* model = GameModel::shareModel();
    const Size size = Director::getInstance()->getVisibleSize();
    const float w = size.width, h = size.height, p = model->padOffset;
    const bool wide = model->isPad;
    const float small = wide ? 38 : 46, large = wide ? 52 : 58;

    Sprite* background = imageOrEmpty(Sprite::create("bg_menu.png"));
    Sprite* shine = imageOrEmpty(Sprite::create("bg_shine.png"));
    Sprite* logo = imageOrEmpty(Sprite::create("f_logo.png"));
    auto* back = MenuItemSprite::createWithFrames("btn_exit_n.png", "btn_exit_c.png",
                                                  [this](Ref* s) { menuBackCallback(s); });
    auto* replay = MenuItemSprite::createWithFrames("btn_replay_n.png", "btn_replay_c.png",
                                                    [this](Ref* s) { menuReplayCallback(s); });
    auto* center = MenuItemSprite::createWithFrames("btn_center_n.png", "btn_center_c.png",
                                                    [this](Ref* s) { menuCenterCallback(s); });
    soundItem = MenuItemSprite::createWithFrames(soundFrame(), "btn_sound_c.png",
                                                 [this](Ref* s) { menuSoundCallback(s); });
    storeItem = MenuItemSprite::createWithFrames("btn_store_n.png", "btn_store_c.png", nullptr);
    setRole(back, ButtonRole::Back);
    setRole(replay, ButtonRole::Replay);
    setRole(soundItem, ButtonRole::Sound);
    coinsLabel = centredLabel(formatText("%d", model->coins), small);
    titleLabel = centredLabel(englishText(TextId::ModeClassic), large);
    scoreLabel = centredLabel("0", large);
    if (!back || !replay || !center || !soundItem || !storeItem ||
        !coinsLabel || !titleLabel || !scoreLabel)
        return false;

    stretchToScreen(background, w, h);
    addChild(background);

    shine->setPosition(w / 2, h / 2 + 500 - p);
    shine->setScale(0.75f * shine->getContentSize().height / w);
    shine->setOpacity(200);
    shine->runAction(RepeatForever::create(RotateBy::create(36, 360)));
    addChild(shine);

    logo->setPosition(w / 2, h / 2 + 532 - p);
    logo->setScale(0.85f);
    addChild(logo);

    const float backHeight = back->getContentSize().height;
    const float y = 2.4f * backHeight - 0.5f * p;
    coinY = 2.4f * backHeight;
    const float buttonScale = wide ? 0.75f : 0.8f;
    back->setPosition(0.17f * w, y);
    back->setScale(buttonScale);
    replay->setPosition(0.39f * w, y);
    replay->setScale(buttonScale);
    center->setPosition(0.61f * w, y);
    center->setScale(buttonScale);
    soundItem->setPosition(0.83f * w, y);
    soundItem->setScale(0.8f);
    overMenu = Menu::create({back, replay, center, soundItem});
    overMenu->setPosition(0, 0);
    overMenu->setVisible(false);
    addChild(overMenu);

    const Size storeSize = storeItem->getContentSize();
    storeItem->setPosition(w - 0.45f * storeSize.width, h - 0.45f * storeSize.height);
    storeItem->setScale(wide ? 0.68f : 0.8f);
    Menu* storeMenu = Menu::create({storeItem});
    storeMenu->setPosition(0, 0);
    storeMenu->setEnabled(false);  // only a target for the coins here
    addChild(storeMenu);

    coinsLabel->setAnchorPoint(Vec2(1, 0.5f));
    coinsLabel->setPosition(storeItem->getPositionX() - 0.5f * storeSize.width + 8, storeItem->getPositionY() - 5);
    addChild(coinsLabel);

    titleLabel->setPosition(w / 2, logo->getPositionY() - 0.5f * logo->getContentSize().height - 128);
    addChild(titleLabel);

    scoreLabel->setPosition(w / 2, coinY + (titleLabel->getPositionY() - coinY) / 2);
    scoreLabel->setScale(2);
    scoreLabel->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(1, 1.8f), ScaleTo::create(1, 2)})));
    addChild(scoreLabel);

    if (const ModeRow* mode = currentMode(); mode && mode->scores.last) showResults(*mode);
    AdUser::sharedUser()->showIntersAd();
    return true;
}

void OverScene::showResults(const ModeRow& mode) {
    GameModel* model = GameModel::shareModel();
    const int score = model->*mode.scores.last;
    // The classic title names the stage that was failed; the others name no number.
    titleLabel->setString(modeResultsTitle(mode, model->tempStage));
    scoreLabel->setString(formatText("%d", score));
    const int reward = rewardOf(mode, score);
    if (reward > 0 && model->lastIsNewBest) showNewBest();
    if (reward > 0)
        startCoins(reward);
    else
        overMenu->setVisible(true);  // nothing to collect: the buttons at once
    AdUser::sharedUser()->upLoadScore(score, mode.leaderboard);
}

// The reward was the player's when the game ended; the counter starts
// without it and counts up to the saved purse as the coins land.
void OverScene::startCoins(int reward) {
    coinIndex = -1;
    rewardCoins = reward;
    shownCoins = std::max(0, GameModel::shareModel()->coins - reward);
    coinsLabel->setString(formatText("%d", shownCoins));
    schedule("createCoins", [this](float dt) { createCoins(dt); }, 0.2f, rewardCoins + 1, 0.5f);
}

void OverScene::showNewBest() {
    const GameModel* model = GameModel::shareModel();
    bestLabel = centredLabel(text(TextId::ResultsNewBest), model->isPad ? 44 : 50);
    if (!bestLabel) return;
    bestLabel->setTextColor(kGold);
    bestLabel->setPosition(titleLabel->getPositionX(),
                           titleLabel->getPositionY() - titleLabel->getContentSize().height - 8);
    addChild(bestLabel);
}

void OverScene::showReward() {
    // Under the counter, right-aligned with the store icon the coins fly to.
    rewardLabel = centredLabel(formatText(TextId::ResultsCoins, rewardCoins), GameModel::shareModel()->isPad ? 38 : 46);
    if (!rewardLabel) return;
    rewardLabel->setTextColor(kGold);
    rewardLabel->setAnchorPoint(Vec2(1, 0.5f));
    const Rect store = storeItem->getBoundingBox();
    rewardLabel->setPosition(store.maxX() - 8, store.minY() - 0.6f * rewardLabel->getContentSize().height);
    rewardLabel->setOpacity(0);
    rewardLabel->runAction(FadeIn::create(0.2f));
    addChild(rewardLabel);
}

void OverScene::createCoins(float) {
    coinIndex += 1;
    if (coinIndex == rewardCoins) {
        coinIndex = -1;
        showReward();  // as the coins take off
        schedule("addCoins", [this](float dt) { addCoins(dt); }, 0.05f, rewardCoins + 1, 0.1f);
        return;
    }
    GameModel::shareModel()->playEffect("s_createcoin.mp3");
    // Without its image the coin still flies (unseen) and is credited.
    Sprite* coin = imageOrEmpty(Sprite::create("coin.png"));
    const float w = Director::getInstance()->getVisibleSize().width;
    const float c = coin->getContentSize().width;
    coin->setPosition((w - c * (rewardCoins - 1)) / 2 + c * coinIndex, coinY);
    coin->setScale(0.75f);
    addChild(coin);
    coinSprites[coinIndex] = coin;
}

void OverScene::addCoins(float) {
    coinIndex += 1;
    if (coinIndex == rewardCoins) {
        GameModel::shareModel()->playEffect("s_addcoin.mp3");
        overMenu->setVisible(true);
        return;
    }
    if (Sprite* coin = coinSprites[coinIndex]) coin->runAction(getCoinAction(coinIndex));
}

Action* OverScene::getCoinAction(int index) {
    return Sequence::create({
        MoveTo::create(0.5f, storeItem->getPosition()),
        CallFunc::create([this, index]() {
            shownCoins = std::min(core::saturatingAdd(shownCoins, 1), GameModel::shareModel()->coins);
            coinsLabel->setString(formatText("%d", shownCoins));
            Sprite* coin = coinSprites[index];
            coinSprites[index] = nullptr;
            coin->removeFromParent();
        }),
    });
}

void OverScene::menuBackCallback(Ref*) {
    playClick();
    fadeToScene(router().menu());
}

void OverScene::menuReplayCallback(Ref*) {
    playClick();
    // The same mode again; a classic game starts afresh at stage 1.
    if (const ModeRow* mode = currentMode(); mode && mode->scores.last) fadeToScene(mode->newGame());
}

void OverScene::menuCenterCallback(Ref*) {
    playClick();
    AdUser::sharedUser()->showLeaderboard();
}

void OverScene::menuSoundCallback(Ref*) {
    playClick();
    toggleSound(soundItem);
}
