#include "ui/MenuScene.h"

#include "core/Counters.h"
#include "core/Progress.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "screen/ModeTable.h"
#include "screen/ScreenArt.h"
#include "screen/ScreenText.h"
#include "screen/Settings.h"
#include "screen/StorePages.h"
#include "screen/ButtonRole.h"
#include "ui/PopLayer.h"

using namespace engine;

namespace {

// A toggle of two states: 0 the chosen look ("_n"), 1 the other ("_c"); each
// state shows the same frame pressed or not.
MenuItemToggle* makeToggle(const std::string& stem, MenuItem::Callback cb) {
    auto* on = MenuItemSprite::createWithFrames(stem + "_n.png", stem + "_n.png", nullptr);
    auto* off = MenuItemSprite::createWithFrames(stem + "_c.png", stem + "_c.png", nullptr);
    if (!on || !off) return nullptr;
    return MenuItemToggle::createWithCallback(std::move(cb), {on, off});
}

}  // namespace

MenuScene* MenuScene::createScene() { return initAutoreleased(new MenuScene()); }

Action* MenuScene::labelAction() { return Sequence::create({DelayTime::create(3), FadeOut::create(1)}); }

bool MenuScene::init() {
    if (!Scene::init()) return false;
    GameModel* model = GameModel::shareModel();
    loadAtlas("stars.plist");
    const Size size = Director::getInstance()->getVisibleSize();
    const float w = size.width, h = size.height, p = model->padOffset;
    const bool wide = model->isPad;
    const bool zh = model->language == 2;

    const std::string playN = formatText("btn_play_%d_n.png", model->language);
    const std::string playC = formatText("btn_play_%d_c.png", model->language);

    Sprite* background = imageOrEmpty(Sprite::create("bg_menu.png"));
    Sprite* shine = imageOrEmpty(Sprite::create("bg_shine.png"));
    Sprite* logo = imageOrEmpty(Sprite::create("f_logo.png"));
    auto* play = MenuItemSprite::createWithFrames(playN, playC, [this](Ref* s) { menuStartCallback(s); });
    setRole(play, ButtonRole::Play);
    modeToggles.clear();
    const std::span<const ModeRow> rows = modeRows();
    if (rows.empty()) return false;
    for (const ModeRow& row : rows) {
        const int mode = row.gameMode;
        modeToggles.push_back(makeToggle(row.toggleFrames, [this, mode](Ref*) { chooseMode(mode); }));
        if (!modeToggles.back()) return false;
    }
    // The toggles of the first four modes under their own names.
    MenuItemToggle** named[] = {&targetToggle, &timeToggle, &stepToggle, &levelToggle};
    for (size_t i = 0; i < std::size(named) && i < modeToggles.size(); ++i) *named[i] = modeToggles[i];
    showItem = MenuItemSprite::createWithFrames("btn_show_n.png", "btn_show_c.png", [this](Ref* s) { menuShowCallback(s); });
    setPanel = Sprite::create("bg_set.png");
    auto* center = MenuItemSprite::createWithFrames("btn_center_n.png", "btn_center_c.png",
                                                    [this](Ref* s) { menuCenterCallback(s); });
    soundItem = MenuItemSprite::createWithFrames(soundFrame(), "btn_sound_c.png", [this](Ref* s) { menuSoundCallback(s); });
    setRole(soundItem, ButtonRole::Sound);
    // "More games" only where the build names the maker's page.
    const bool hasMore = !storePages().developer.empty();
    auto* more = hasMore ? MenuItemSprite::createWithFrames("btn_more_n.png", "btn_more_c.png",
                                                            [this](Ref* s) { menuMoreCallback(s); })
                         : nullptr;
    hintItem = MenuItemSprite::createWithFrames(hintFrame(), "btn_hint_c.png", [this](Ref* s) { menuHintCallback(s); });
    modeLabel = centredLabel(modeTitle(rows.front()), 56);
    descLabel = centredLabel(modeDescription(rows.front()), 56);
    if (!play || !showItem || !setPanel || !center || !soundItem || (hasMore && !more) || !hintItem || !modeLabel ||
        !descLabel)
        return false;

    stretchToScreen(background, w, h);
    addChild(background, 0);

    shine->setPosition(w / 2, h / 2 + 500 - p);
    shine->setScale(0.75f * shine->getContentSize().height / w);
    shine->runAction(RepeatForever::create(RotateBy::create(36, 360)));
    addChild(shine, 0);

    logo->setPosition(w / 2, h / 2 + 532 - p);
    logo->setScale(0.8f);
    addChild(logo, 0);

    const float playScale = wide ? 0.5f : 0.6f;
    play->setPosition(w / 2, 512 - 2 * p);
    play->setScale(playScale);
    play->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(1, playScale), ScaleTo::create(1, playScale + 0.05f)})));

    const float rowY = logo->getPositionY() - 696 + 0.9f * p;
    // The toggles stand evenly across the width; more than four are drawn
    // smaller so that they keep the gaps of four.
    const float count = float(modeToggles.size());
    const float toggleScale = (wide ? 0.7f : 0.75f) * std::min(1.0f, 5.0f / (count + 1));
    for (size_t i = 0; i < modeToggles.size(); ++i) {
        modeToggles[i]->setPosition(float(i + 1) / (count + 1) * w, rowY);
        modeToggles[i]->setScale(toggleScale);
        modeToggles[i]->setSelectedIndex(i == 0 ? 0 : 1);
    }

    const Size showSize = showItem->getContentSize();
    if (wide) {
        showItem->setPosition(0.1f * showSize.width - 12, 0.1f * showSize.height - 12);
        showItem->setScale(0.65f);
    } else {
        showItem->setPosition(0.16f * showSize.width, 0.16f * showSize.height);
        showItem->setScale(0.75f);
    }

    std::vector<MenuItem*> items = {play};
    items.insert(items.end(), modeToggles.begin(), modeToggles.end());
    items.push_back(showItem);
    Menu* itemMenu = Menu::createWithArray(items);
    itemMenu->setPosition(0, 0);
    addChild(itemMenu, 1, "mainMenu");

    const Size panelSize = setPanel->getContentSize();
    setPanel->setPosition(-0.325f * panelSize.width, -0.325f * panelSize.height);
    setPanel->setScale(0.65f);
    setPanel->setOpacity(180);
    addChild(setPanel, 0);
    // The buttons on the fan's arc, evenly from the leaderboard at (338, 86)
    // to (86, 338): sound, the hints switch, then more games where there is one.
    std::vector<MenuItem*> fan = {center, soundItem, hintItem};
    if (more) fan.push_back(more);
    const float radius = std::hypot(338.0f, 86.0f), first = std::atan2(86.0f, 338.0f);
    const float step = (float(M_PI) / 2 - 2 * first) / float(fan.size() - 1);
    for (size_t i = 0; i < fan.size(); ++i) {
        const float a = first + step * float(i);
        fan[i]->setPosition(radius * std::cos(a), radius * std::sin(a));
        fan[i]->setScale(0.9f);
    }
    Menu* panelMenu = Menu::createWithArray(fan);
    panelMenu->setPosition(0, 0);
    setPanel->addChild(panelMenu);

    modeLabel->setPosition(w / 2, rowY + 236);
    modeLabel->setScale(wide ? 0.85f : 1.0f);
    addChild(modeLabel, 0);
    descLabel->setPosition(w / 2, rowY + 156);
    descLabel->setScale(wide ? 0.6f : (zh ? 0.75f : 0.7f));
    addChild(descLabel, 0);

    modeLabel->runAction(labelAction());
    descLabel->runAction(labelAction());
    selectMode = 1;
    isSetShown = false;
    core::countMenuVisit(*model);
    model->commitSave();
    // The rating request only where the build names the game's store page.
    if (core::ratingRequestDue(*model) && !storePages().store.empty()) {
        if (PopLayer* pop = PopLayer::create(PopLayer::kRating)) {
            addChild(pop, 99);
            itemMenu->setEnabled(false);
        }
    }
    AdUser::sharedUser()->hideBannerAd();
    return true;
}

void MenuScene::chooseMode(int mode) {
    playClick();
    const ModeRow* row = findMode(mode);
    if (!row) return;
    for (size_t i = 0; i < modeToggles.size(); ++i) modeToggles[i]->setSelectedIndex(&modeRows()[i] == row ? 0 : 1);
    modeLabel->setString(modeTitle(*row));
    descLabel->setString(modeDescription(*row));
    for (Label* label : {modeLabel, descLabel}) {
        label->stopAllActions();
        label->setOpacity(255);
        label->runAction(labelAction());
    }
    selectMode = mode;
}

void MenuScene::menuTargetCallback(Ref*) { chooseMode(1); }
void MenuScene::menuTimeCallback(Ref*) { chooseMode(2); }
void MenuScene::menuStepCallback(Ref*) { chooseMode(3); }
void MenuScene::menuLevelCallback(Ref*) { chooseMode(4); }

void MenuScene::menuStartCallback(Ref*) {
    playClick();
    GameModel* model = GameModel::shareModel();
    model->gameMode = selectMode;
    const ModeRow* row = findMode(selectMode);
    if (!row) return;
    if (row->resumable && model->isContinue) {  // a saved game: ask first
        if (PopLayer* pop = PopLayer::create(PopLayer::kQuestion)) {
            addChild(pop, 99);
            if (auto* menu = dynamic_cast<Menu*>(getChildByName("mainMenu"))) menu->setEnabled(false);
        }
        return;
    }
    fadeToScene(row->menuEntry());
}

void MenuScene::menuShowCallback(Ref*) {
    playClick();
    const bool wasShown = isSetShown;
    isSetShown = !wasShown;
    const Size ps = setPanel->getContentSize();
    const float k = wasShown ? -0.325f : 0.325f;
    const char* normal = wasShown ? "btn_show_n.png" : "btn_hide_n.png";
    const char* pressed = wasShown ? "btn_show_c.png" : "btn_hide_c.png";
    setPanel->stopAllActions();
    setPanel->runAction(Sequence::create({
        MoveTo::create(0.25f, Vec2(k * ps.width, k * ps.height)),
        CallFunc::create([this, normal, pressed]() { setItemFrames(showItem, normal, pressed); }),
    }));
}

void MenuScene::menuCenterCallback(Ref*) {
    playClick();
    AdUser::sharedUser()->showLeaderboard();
}

void MenuScene::menuSoundCallback(Ref*) {
    playClick();
    toggleSound(soundItem);
}

void MenuScene::menuHintCallback(Ref*) {
    playClick();
    GameModel* model = GameModel::shareModel();
    model->hints = !model->hints;
    model->commitSave();  // a switch is kept the moment it is changed
    if (Sprite* image = Sprite::createWithSpriteFrameName(hintFrame())) hintItem->setNormalImage(image);
}

void MenuScene::menuMoreCallback(Ref*) {
    playClick();
    AdUser::sharedUser()->openURL(storePages().developer.c_str());
}
