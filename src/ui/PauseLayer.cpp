#include "ui/PauseLayer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "board/GameScene.h"
#include "core/Progress.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "screen/GameText.h"
#include "screen/ModeTable.h"
#include "screen/Router.h"
#include "screen/ScreenArt.h"
#include "screen/Settings.h"
#include "screen/ButtonRole.h"
#include "ui/PopLayer.h"

using namespace engine;

namespace {


// The panel's text layout is measured in lines as tall as the font size,
// with 48 between lines. The font's line box is taller than its size, so a
// text counts as tall as its lines at the font size when it is placed, and
// its line spacing is set from the pitch its lines must keep, measured on
// the font in use rather than on a fixed ratio.
int lineCount(const Label* l) {
    const std::string& s = l->getString();
    return 1 + int(std::count(s.begin(), s.end(), '\n'));
}
float textHeight(const Label* l, float spacing = 0) {
    const int lines = lineCount(l);
    return lines * l->getTTFConfig().fontSize + (lines - 1) * spacing;
}
// The line box of l's font, measured on the label itself.
float lineBox(const Label* l) {
    const int lines = lineCount(l);
    return (l->getContentSize().height - (lines - 1) * l->getLineSpacing()) / lines;
}
// Lines `pitch` apart, centre to centre.
void setLinePitch(Label* l, float pitch) { l->setLineSpacing(pitch - lineBox(l)); }
// Lines as far apart as if each were as tall as the font size, `spacing` between them.
void setPitchSpacing(Label* l, float spacing) { setLinePitch(l, l->getTTFConfig().fontSize + spacing); }

}  // namespace

PauseLayer* PauseLayer::create() { return initAutoreleased(new PauseLayer()); }

bool PauseLayer::init() {
    if (!initWithColor(Color4B(0, 0, 0, 0))) return false;
    GameModel* model = GameModel::shareModel();
    const Size size = Director::getInstance()->getVisibleSize();
    Sprite* background = imageOrEmpty(Sprite::create("bg_menu.png"));
    stretchToScreen(background, size.width, size.height);
    addChild(background);
    if (!buildButtons(size.width, model->padOffset, model->isPad)) return false;
    if (!buildTexts(size.width, size.height, model->isPad)) return false;
    AdUser::sharedUser()->showIntersAd();
    return true;
}

bool PauseLayer::buildButtons(float w, float p, bool wide) {
    const ModeRow* mode = currentMode();
    const std::string back = mode ? mode->backFrames : "btn_exit";
    auto* resume = MenuItemSprite::createWithFrames("btn_continue_n.png", "btn_continue_c.png",
                                                    [this](Ref* s) { menuResumeCallback(s); });
    auto* backItem = MenuItemSprite::createWithFrames(back + "_n.png", back + "_c.png",
                                                      [this](Ref* s) { menuBackCallback(s); });
    auto* replay = MenuItemSprite::createWithFrames("btn_replay_n.png", "btn_replay_c.png",
                                                    [this](Ref* s) { menuReplayCallback(s); });
    soundItem = MenuItemSprite::createWithFrames(soundFrame(), "btn_sound_c.png", [this](Ref* s) { menuSoundCallback(s); });
    if (!resume || !backItem || !replay || !soundItem) return false;
    setRole(resume, ButtonRole::Resume);
    setRole(backItem, ButtonRole::Back);
    setRole(replay, ButtonRole::Replay);
    setRole(soundItem, ButtonRole::Sound);

    const float row = 2.4f * heightOf(resume) - 1.2f * p;
    const float scale = wide ? 0.7f : 0.75f;
    MenuItemSprite* items[4] = {resume, backItem, replay, soundItem};
    const float xs[4] = {0.17f, 0.39f, 0.61f, 0.83f};
    for (int i = 0; i < 4; ++i) {
        items[i]->setPosition(xs[i] * w, row);
        items[i]->setScale(scale);
    }
    Menu* menu = Menu::create({resume, backItem, replay, soundItem});
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

bool PauseLayer::buildTexts(float w, float h, bool wide) {
    const float headSize = wide ? 48 : 54, bodySize = wide ? 36 : 40;
    auto label = [](const char* english, float size, TextHAlignment align) {
        return Label::createWithTTF(english, settings::kFontFile, size, align);
    };
    Label* rulesHead = label(englishText(TextId::RulesHead), headSize, TextHAlignment::CENTER);
    Label* rules = label(englishText(TextId::Rules), bodySize, TextHAlignment::LEFT);
    Sprite* connected = imageOrEmpty(Sprite::create("connected.png"));
    Label* connectedCaption = label(englishText(TextId::Connected), bodySize, TextHAlignment::CENTER);
    Sprite* apart = imageOrEmpty(Sprite::create("dis_connected.png"));
    Label* apartCaption = label(englishText(TextId::NotConnected), bodySize, TextHAlignment::CENTER);
    Label* itemsHead = label(englishText(TextId::ItemsHead), headSize, TextHAlignment::CENTER);
    // The prices in the order the list names them.
    auto itemList = [](const char* pattern) {
        return formatText(pattern, core::kBombCost, core::kPaintCost, core::kAddedMoves, core::kLimitItemCost,
                          core::kAddedSeconds, core::kLimitItemCost, core::kUndoPrice);
    };
    const std::string englishItems = itemList(englishText(TextId::Items));
    Label* items = label(englishItems.c_str(), bodySize, TextHAlignment::LEFT);
    Sprite* bomb = imageOrEmpty(Sprite::createWithSpriteFrameName("btn_bomb_n.png"));
    Sprite* paint = imageOrEmpty(Sprite::createWithSpriteFrameName("btn_paint_n.png"));
    Sprite* addMove = imageOrEmpty(Sprite::createWithSpriteFrameName("btn_addMove_n.png"));
    Sprite* addTime = imageOrEmpty(Sprite::createWithSpriteFrameName("btn_addTime_n.png"));
    Sprite* undo = imageOrEmpty(Sprite::createWithSpriteFrameName("btn_undo_n.png"));
    if (!rulesHead || !rules || !connectedCaption || !apartCaption || !itemsHead || !items)
        return false;

    const Vec2 left(0, 0.5f);
    rulesHead->setAnchorPoint(left);
    rulesHead->setPosition(20, wide ? h - 0.5f * textHeight(rulesHead) - 8 : h - 0.75f * textHeight(rulesHead) - 24);
    addChild(rulesHead);

    // Placed by its height before the line spacing is set.
    rules->setAnchorPoint(left);
    rules->setPosition(20, rulesHead->getPositionY() - textHeight(rules) - textHeight(rulesHead));
    setPitchSpacing(rules, 48);
    addChild(rules);

    connected->setScale(0.8f);
    connected->setPosition(0.85f * widthOf(connected),
                           rules->getPositionY() - 0.7f * heightOf(connected) - 0.5f * textHeight(rules, 48) + 28);
    addChild(connected);
    connectedCaption->setPosition(0.85f * widthOf(connected), connected->getPositionY() - 0.5f * heightOf(connected) - 12);
    addChild(connectedCaption);

    apart->setScale(0.8f);
    apart->setPosition(w - 0.85f * widthOf(connected), connected->getPositionY());
    addChild(apart);
    apartCaption->setPosition(w - 0.85f * widthOf(connected), connectedCaption->getPositionY());
    addChild(apartCaption);

    itemsHead->setAnchorPoint(left);
    itemsHead->setPosition(20, connectedCaption->getPositionY() - textHeight(connectedCaption) - 72);
    addChild(itemsHead);

    // The icons keep the layout's steps (84, 86, 88 between them, 88 to the
    // undo line); on a tablet the five lines share the room of four and a
    // half, so the list still ends above the buttons. The items text takes
    // their mean step as its line pitch and is centred between the first and
    // the last icon, so each line stands beside its own icon whatever the
    // line box of the font is.
    const float bombY = itemsHead->getPositionY() - textHeight(itemsHead) - (wide ? 32 : 48);
    constexpr int kLines = 5;
    const float tabletStep = (84 + 86 + 88 + 40) / 4.0f;
    const float steps[kLines - 1] = {wide ? tabletStep : 84, wide ? tabletStep : 86, wide ? tabletStep : 88,
                                     wide ? tabletStep : 88};
    float iconY[kLines] = {bombY};
    for (int i = 1; i < kLines; ++i) iconY[i] = iconY[i - 1] - steps[i - 1];
    items->setAnchorPoint(left);
    items->setPosition(110, (iconY[0] + iconY[kLines - 1]) / 2);
    setLinePitch(items, (iconY[0] - iconY[kLines - 1]) / (kLines - 1));
    addChild(items);

    Sprite* icons[kLines] = {bomb, paint, addMove, addTime, undo};
    const float iconScale[kLines] = {0.45f, 0.42f, 0.38f, 0.38f, 0.4f};
    for (int i = 0; i < kLines; ++i) {
        icons[i]->setScale(iconScale[i]);
        icons[i]->setPosition(i == 0 ? 58 : 54, iconY[i]);
        addChild(icons[i]);
    }

    // The texts of the game's language keep the places measured from the English ones.
    const std::pair<Label*, TextId> shown[] = {
        {rulesHead, TextId::RulesHead}, {rules, TextId::Rules},         {connectedCaption, TextId::Connected},
        {apartCaption, TextId::NotConnected}, {itemsHead, TextId::ItemsHead},
    };
    for (const auto& [label, id] : shown) label->setString(text(id));
    items->setString(itemList(text(TextId::Items)));
    return true;
}

void PauseLayer::menuResumeCallback(Ref*) {
    playClick();
    removeFromParent();
    GameScene::sceneEnable(true);
}

void PauseLayer::menuBackCallback(Ref*) {
    playClick();
    const ModeRow* mode = currentMode();
    fadeToScene(mode ? mode->leave() : router().menu());
}

void PauseLayer::menuReplayCallback(Ref*) {
    playClick();
    PopLayer::askNewGame();  // a game with a score is not thrown away unasked
}

void PauseLayer::menuSoundCallback(Ref*) {
    playClick();
    toggleSound(soundItem);
}
