#include "modes/DailyResults.h"

#include <algorithm>
#include <vector>

#include "host/AdUser.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "model/GameModel.h"
#include "modes/DailyChart.h"
#include "core/DailyDay.h"
#include "modes/DailyReplay.h"
#include "modes/DailySession.h"
#include "modes/DailyShare.h"
#include "screen/ModeTable.h"
#include "screen/Router.h"
#include "screen/ScreenArt.h"
#include "screen/ScreenText.h"
#include "screen/ButtonRole.h"

using namespace engine;

DailyResults* DailyResults::createScene() { return initAutoreleased(new DailyResults()); }

bool DailyResults::init() {
    if (!Scene::init()) return false;
    GameModel* model = GameModel::shareModel();
    daily::Session& session = daily::Session::current();
    if (!session.result()) return false;  // nothing was played
    const daily::Result result = *session.result();
    loadAtlas("levels.plist");
    const Size size = Director::getInstance()->getVisibleSize();
    const float w = size.width, h = size.height, p = model->padOffset;
    const bool wide = model->isPad;
    const float small = wide ? 34 : 42, large = wide ? 52 : 58;
    const core::daily::Date date = session.date();

    Sprite* background = imageOrEmpty(Sprite::create("bg_menu.png"));
    Sprite* shine = imageOrEmpty(Sprite::create("bg_shine.png"));
    auto button = [this](const char* stem, void (DailyResults::*handler)(Ref*)) {
        return MenuItemSprite::createWithFrames(std::string(stem) + "_n.png", std::string(stem) + "_c.png",
                                                [this, handler](Ref* s) { (this->*handler)(s); });
    };
    auto* back = button("btn_exit", &DailyResults::menuBackCallback);
    auto* replay = button("btn_replay", &DailyResults::menuReplayCallback);
    auto* center = button("btn_center", &DailyResults::menuCenterCallback);
    soundItem = MenuItemSprite::createWithFrames(soundFrame(), "btn_sound_c.png",
                                                 [this](Ref* s) { menuSoundCallback(s); });
    setRole(back, ButtonRole::Back);
    setRole(replay, ButtonRole::Replay);
    setRole(soundItem, ButtonRole::Sound);
    auto* watch = button("btn_watch", &DailyResults::menuWatchCallback);
    auto* share = button("btn_share", &DailyResults::menuShareCallback);
    titleLabel = centredLabel(formatText(TextId::DailyResultsTitle, date.year, date.month, date.day), large);
    scoreLabel = centredLabel(formatText("%d", result.score), large);
    parLabel = centredLabel(formatText(TextId::DailyParLine, result.par, result.percent), small);
    Label* watchLabel = centredLabel(text(TextId::DailyWatch), small);
    Label* shareLabel = centredLabel(text(TextId::DailyShare), small);
    const int today = core::daily::dayNumber(core::daily::today());
    Label* streakLabel = centredLabel(formatText(TextId::DailyStreak, model->daily.streakOn(today), model->daily.best), small);
    Label* chartLabel = centredLabel(formatText(TextId::DailyChartTitle, core::daily::kChartDays), small);
    Label* practiceLabel = result.counted ? nullptr : centredLabel(text(TextId::DailyPractice), small);
    sharedLabel = centredLabel(text(TextId::DailyShared), small);
    if (!back || !replay || !center || !soundItem || !watch || !share || !titleLabel || !scoreLabel || !parLabel ||
        !watchLabel || !shareLabel || !streakLabel || !chartLabel || !sharedLabel || (!result.counted && !practiceLabel))
        return false;

    stretchToScreen(background, w, h);
    addChild(background);
    shine->setScale(0.75f * shine->getContentSize().height / w);
    shine->setOpacity(160);
    shine->runAction(RepeatForever::create(RotateBy::create(36, 360)));
    addChild(shine);

    // The two rows of buttons at the bottom, as on the other results.
    const float rowY = 2.4f * back->getContentSize().height - 0.5f * p;
    const float buttonScale = wide ? 0.75f : 0.8f;
    MenuItemSprite* row[] = {back, replay, center, soundItem};
    const float rowX[] = {0.17f, 0.39f, 0.61f, 0.83f};
    for (int i = 0; i < 4; ++i) {
        row[i]->setPosition(rowX[i] * w, rowY);
        row[i]->setScale(i == 3 ? 0.8f : buttonScale);
    }
    const float shareRowY = rowY + (wide ? 140 : 175);
    const float shareScale = wide ? 0.62f : 0.7f;
    watch->setPosition(0.12f * w, shareRowY);
    watch->setScale(shareScale);
    share->setPosition(0.6f * w, shareRowY);
    share->setScale(shareScale);
    for (auto [label, item] : {std::pair{watchLabel, watch}, std::pair{shareLabel, share}}) {
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(item->getPositionX() + 0.5f * shareScale * item->getContentSize().width + 16, shareRowY);
        addChild(label);
    }
    Menu* menu = Menu::create({back, replay, center, soundItem, watch, share});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    // Above them, from the bottom: the chart, the record, the rating, the
    // par, the score and the title, spread over the height there is.
    const float chartW = 0.84f * w, chartH = wide ? 170 : 250;
    struct Slot { Node* node; float height; };
    Sprite* stars = Sprite::createWithSpriteFrameName(formatText("bStar%d.png", result.stars));
    if (stars) stars->setScale(wide ? 0.5f : 0.6f);
    DailyChart* chart = DailyChart::create(model->daily.chart(today), chartW, chartH);
    std::vector<Slot> slots = {{chart, chartH}, {chartLabel, 50}, {streakLabel, 60}};
    if (practiceLabel) slots.push_back({practiceLabel, 55});
    slots.push_back({stars, stars ? 150 * stars->getScale() : 0});
    slots.push_back({parLabel, 60});
    slots.push_back({scoreLabel, 140});
    slots.push_back({titleLabel, 80});
    const float bottom = shareRowY + (wide ? 70 : 95), top = h - (wide ? 40 : 110);
    float used = 0;
    for (const Slot& s : slots) used += s.height;
    const float gap = std::clamp((top - bottom - used) / float(slots.size() - 1), 0.0f, wide ? 40.0f : 70.0f);
    float y = bottom + std::max(0.0f, (top - bottom - used - gap * float(slots.size() - 1)) / 2);
    for (const Slot& s : slots) {
        if (s.node == chart) {
            chart->setPosition((w - chartW) / 2, y);
        } else if (s.node) {
            s.node->setPosition(w / 2, y + s.height / 2);
        }
        if (s.node) addChild(s.node);
        y += s.height + gap;
    }
    shine->setPosition(w / 2, scoreLabel->getPositionY());
    scoreLabel->setScale(2);
    scoreLabel->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(1, 1.8f), ScaleTo::create(1, 2)})));

    sharedLabel->setPosition(w / 2, shareRowY + (wide ? 62 : 80));
    sharedLabel->setOpacity(0);
    addChild(sharedLabel, 2);

    if (result.counted) AdUser::sharedUser()->upLoadScore(result.score, daily::kLeaderboard);
    AdUser::sharedUser()->showIntersAd();
    return true;
}

void DailyResults::menuBackCallback(Ref*) {
    playClick();
    fadeToScene(router().menu());
}

void DailyResults::menuReplayCallback(Ref*) {
    playClick();
    if (const ModeRow* mode = currentMode()) fadeToScene(mode->newGame());  // practice on the same board
}

void DailyResults::menuCenterCallback(Ref*) {
    playClick();
    AdUser::sharedUser()->showLeaderboard();
}

void DailyResults::menuSoundCallback(Ref*) {
    playClick();
    toggleSound(soundItem);
}

void DailyResults::menuWatchCallback(Ref*) {
    playClick();
    fadeToScene(DailyReplay::createScene());
}

void DailyResults::menuShareCallback(Ref*) {
    playClick();
    daily::Session& session = daily::Session::current();
    daily::shareText(daily::shareLine(session.date(), *session.result()));
    sharedLabel->stopAllActions();
    sharedLabel->setOpacity(255);
    sharedLabel->runAction(Sequence::create({DelayTime::create(1.5f), FadeOut::create(0.5f)}));
}
