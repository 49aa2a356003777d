#include "ui/MenuScene.h"

#include <string>

#include "app/AdUser.h"
#include "app/Settings.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "model/GameModel.h"
#include "modes/MoveMode.h"
#include "modes/TargetMode.h"
#include "modes/TimeMode.h"
#include "ui/LevelScene.h"
#include "ui/PopLayer.h"
#include "ui/ScreenArt.h"
#include "ui/ScreenText.h"

using namespace engine;

namespace {

struct ModeTexts {
    TextId title;
    TextId desc;
};

// Indexed by mode number - 1.
const ModeTexts kModes[4] = {
    {TextId::ModeClassic, TextId::DescClassic},
    {TextId::ModeTimed, TextId::DescQuick},
    {TextId::ModeMoves, TextId::DescQuick},
    {TextId::ModeAdventure, TextId::DescAdventure},
};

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
    targetToggle = makeToggle("btn_target_mode", [this](Ref* s) { menuTargetCallback(s); });
    timeToggle = makeToggle("btn_time_mode", [this](Ref* s) { menuTimeCallback(s); });
    stepToggle = makeToggle("btn_step_mode", [this](Ref* s) { menuStepCallback(s); });
    levelToggle = makeToggle("btn_level_mode", [this](Ref* s) { menuLevelCallback(s); });
    showItem = MenuItemSprite::createWithFrames("btn_show_n.png", "btn_show_c.png", [this](Ref* s) { menuShowCallback(s); });
    setPanel = Sprite::create("bg_set.png");
    auto* center = MenuItemSprite::createWithFrames("btn_center_n.png", "btn_center_c.png",
                                                    [this](Ref* s) { menuCenterCallback(s); });
    soundItem = MenuItemSprite::createWithFrames(soundFrame(), "btn_sound_c.png", [this](Ref* s) { menuSoundCallback(s); });
    auto* more = MenuItemSprite::createWithFrames("btn_more_n.png", "btn_more_c.png", [this](Ref* s) { menuMoreCallback(s); });
    modeLabel = centredLabel(text(kModes[0].title), 56);
    descLabel = centredLabel(text(kModes[0].desc), 56);
    if (!play || !targetToggle || !timeToggle || !stepToggle || !levelToggle ||
        !showItem || !setPanel || !center || !soundItem || !more || !modeLabel || !descLabel)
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
    const float toggleScale = wide ? 0.7f : 0.75f;
    MenuItemToggle* toggles[4] = {targetToggle, timeToggle, stepToggle, levelToggle};
    for (int i = 0; i < 4; ++i) {
        toggles[i]->setPosition(0.2f * (i + 1) * w, rowY);
        toggles[i]->setScale(toggleScale);
        toggles[i]->setSelectedIndex(i == 0 ? 0 : 1);
    }

    const Size showSize = showItem->getContentSize();
    if (wide) {
        showItem->setPosition(0.1f * showSize.width - 12, 0.1f * showSize.height - 12);
        showItem->setScale(0.65f);
    } else {
        showItem->setPosition(0.16f * showSize.width, 0.16f * showSize.height);
        showItem->setScale(0.75f);
    }

    Menu* itemMenu = Menu::create({play, targetToggle, timeToggle, stepToggle, levelToggle, showItem});
    itemMenu->setPosition(0, 0);
    addChild(itemMenu, 1, "mainMenu");

    const Size panelSize = setPanel->getContentSize();
    setPanel->setPosition(-0.325f * panelSize.width, -0.325f * panelSize.height);
    setPanel->setScale(0.65f);
    setPanel->setOpacity(180);
    addChild(setPanel, 0);
    center->setPosition(338, 86);
    center->setScale(0.9f);
    soundItem->setPosition(panelSize.width / 2, panelSize.height / 2);
    soundItem->setScale(0.9f);
    more->setPosition(86, 338);
    more->setScale(0.9f);
    Menu* panelMenu = Menu::create({center, soundItem, more});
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
    model->playCount += 1;
    if (!model->isReview && model->playCount >= 4) {
        model->popType = 2;
        if (PopLayer* pop = PopLayer::create()) {
            addChild(pop, 99);
            itemMenu->setEnabled(false);
        }
    }
    AdUser::sharedUser()->hideBannerAd();
    return true;
}

void MenuScene::chooseMode(int mode) {
    playClick();
    MenuItemToggle* toggles[4] = {targetToggle, timeToggle, stepToggle, levelToggle};
    for (int i = 0; i < 4; ++i) toggles[i]->setSelectedIndex(i == mode - 1 ? 0 : 1);
    const ModeTexts& texts = kModes[mode - 1];
    modeLabel->setString(text(texts.title));
    descLabel->setString(text(texts.desc));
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
    Scene* next = nullptr;
    switch (selectMode) {
        case 1:
            model->isNewStart = true;
            if (model->isContinue) {  // a saved classic game: ask first
                model->popType = 1;
                if (PopLayer* pop = PopLayer::create()) {
                    addChild(pop, 99);
                    if (auto* menu = dynamic_cast<Menu*>(getChildByName("mainMenu"))) menu->setEnabled(false);
                }
                return;
            }
            next = TargetMode::createScene();
            break;
        case 2: next = TimeMode::createScene(); break;
        case 3: next = MoveMode::createScene(); break;
        case 4: next = LevelScene::createScene(); break;
        default: return;
    }
    fadeToScene(next);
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

void MenuScene::menuMoreCallback(Ref*) {
    playClick();
    AdUser::sharedUser()->openURL(settings::kDeveloperUrl);
}
