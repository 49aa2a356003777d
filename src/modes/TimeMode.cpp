#include "modes/TimeMode.h"

#include <string>

#include "engine/core/Director.h"
#include "model/GameModel.h"
#include "modes/Refill.h"
#include "modes/RefillModes.h"
#include "ui/ScreenText.h"

TimeMode* TimeMode::createScene() { return engine::initAutoreleased(new TimeMode()); }

bool TimeMode::init() {
    GameModel* model = GameModel::shareModel();
    model->gameMode = 2;  // the shared board code asks which mode runs
    if (!GameScene::init()) return false;
    time = kStartSeconds;
    score = 0;
    GameScene::sceneEnable(false);

    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    gameInfo(size.width, size.height);
    startAction(size.width, size.height);
    return true;
}

void TimeMode::gameInfo(float width, float height) {
    const int best = GameModel::shareModel()->bestTimeScore;
    QuickHud hud = buildQuickHud(*this, width, height, TextId::TimeHud, time, best);
    scoreLabel = hud.scoreLabel;
    timeLabel = hud.counterLabel;
    if (timeLabel) timeLabel->setName("timeLabel");
    setLabelText(scoreLabel, std::to_string(score));
}

void TimeMode::startAction(float width, float height) {
    runStartBanner(*this, width, height, TextId::TimedBanner, kStartSeconds);
}

void TimeMode::updateTime(float) {
    if (time == 0) return;
    time -= 1;
    setLabelText(timeLabel, formatText(TextId::TimeHud, time));
    if (time <= 5) GameModel::shareModel()->playEffect("s_beep.mp3");
}

void TimeMode::scoreAction() {
    score += starScore;
    setLabelText(scoreLabel, std::to_string(score));
}

void TimeMode::leftStar() {
    refillEmptyCells(*this);
    const bool outOfTime = time == 0;
    if (outOfTime) stopUpdateTime();
    continueOrEnd(*this, outOfTime, [this] { isEndGame(); });
}

void TimeMode::isEndGame() {
    GameModel* model = GameModel::shareModel();
    recordQuickScore(score, model->bestTimeScore, model->lastTimeScore);
    showQuickResults();
}
