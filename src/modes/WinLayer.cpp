#include "modes/WinLayer.h"

#include <vector>

#include "core/Progress.h"
#include "engine/nodes/Menu.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "modes/LevelMode.h"
#include "screen/Router.h"
#include "screen/ScreenArt.h"
#include "screen/ScreenText.h"
#include "screen/ButtonRole.h"

using namespace engine;

WinLayer* WinLayer::create(bool noGroupsLeft) { return initAutoreleased(new WinLayer(noGroupsLeft)); }

bool WinLayer::init() {
    if (!initWithColor(kDialogDim)) return false;
    GameModel* model = GameModel::shareModel();
    // The rating frames live in the level atlas, which the level selection
    // loads; a level opened another way loads it here.
    loadAtlas("levels.plist");

    panelSprite = imageOrEmpty(Sprite::create("bg_win.png"));  // keeps the buttons usable without the image
    addDialogPanel(this, panelSprite, 200);
    const Size panel = panelSprite->getContentSize();

    const int stars = model->levelStars < 0 || model->levelStars > 3 ? 0 : model->levelStars;
    if (Sprite* rating = Sprite::createWithSpriteFrameName(formatText("bStar%d.png", stars))) {
        rating->setPosition(panel.width * 0.5f, panel.height * 0.5f + 72);
        panelSprite->addChild(rating);
    }

    const float fontSize = model->isPad ? 64 : 70;
    titleLabel = centredLabel(englishText(TextId::YouWon), fontSize);
    if (titleLabel) {
        titleLabel->setPosition(panel.width * 0.5f, panel.height - 1.8f * titleLabel->getContentSize().height);
        panelSprite->addChild(titleLabel);
    }
    infoLabel = centredLabel(englishText(TextId::UsedMovesMeasure), fontSize);
    if (infoLabel) {
        infoLabel->setPosition(panel.width * 0.5f, panel.height * 0.5f - 86);
        infoLabel->setScale(0.7f);
        panelSprite->addChild(infoLabel);
    }

    if (model->levelStars != 0)
        initWin();
    else
        initLose();
    return true;
}

void WinLayer::initWin() {
    GameModel* model = GameModel::shareModel();
    setLabelText(titleLabel, text(TextId::YouWon));
    addButtons(true);
    const bool one = model->levelUsed == 1;
    const TextId used = model->levelLimitType != 0 ? (one ? TextId::UsedOneSecond : TextId::UsedSeconds)
                                                   : (one ? TextId::UsedOneMove : TextId::UsedMoves);
    setLabelText(infoLabel, formatText(used, model->levelUsed));
    if (core::advertAfterLevelWin(model->currLevel)) AdUser::sharedUser()->showIntersAd();
}

void WinLayer::initLose() {
    GameModel* model = GameModel::shareModel();
    setLabelText(titleLabel, text(TextId::TryAgain));
    const TextId why = noGroupsLeft_ ? TextId::NoGroupsLeft
                       : model->levelLimitType != 0 ? TextId::OutOfTime
                                                    : TextId::OutOfMoves;
    setLabelText(infoLabel, text(why));
    addButtons(false);
    AdUser::sharedUser()->showIntersAd();
}

void WinLayer::addButtons(bool withNext) {
    const float pw = panelSprite->getContentSize().width;
    std::vector<MenuItem*> items;
    auto add = [&](const char* normal, const char* pressed, ButtonRole role, float x, MenuItem::Callback cb) {
        MenuItemSprite* item = MenuItemSprite::createWithFrames(normal, pressed, std::move(cb));
        if (!item) return;
        setRole(item, role);
        item->setPosition(x, 136);
        item->setScale(0.8f);
        items.push_back(item);
    };
    add("btn_stage_n.png", "btn_stage_c.png", ButtonRole::Back, pw * (withNext ? 0.25f : 0.35f),
        [this](Ref* s) { menuBackCallback(s); });
    if (withNext)
        add("btn_next_n.png", "btn_next_c.png", ButtonRole::Next, pw * 0.5f, [this](Ref* s) { menuNextCallback(s); });
    add("btn_replay_n.png", "btn_replay_c.png", ButtonRole::Replay, pw * (withNext ? 0.75f : 0.65f),
        [this](Ref* s) { menuReplayCallback(s); });
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    panelSprite->addChild(menu);
}

void WinLayer::menuBackCallback(Ref*) {
    playClick();
    fadeToScene(router().levelSelection());
}

void WinLayer::menuNextCallback(Ref*) {
    GameModel* model = GameModel::shareModel();
    playClick();
    model->currLevel = core::levelAfter(model->currLevel);
    model->commitSave();
    fadeToScene(LevelMode::createScene());
}

void WinLayer::menuReplayCallback(Ref*) {
    playClick();
    fadeToScene(LevelMode::createScene());
}
