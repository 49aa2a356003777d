#include "modes/TimeMode.h"

#include <string>

#include "engine/core/Director.h"
#include "model/GameModel.h"
#include "modes/Refill.h"
#include "modes/RefillModes.h"

namespace {

std::string timeText(int seconds, bool chinese) {
    return (chinese ? "时间 " : "TIME ") + std::to_string(seconds);
}

}  // namespace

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
    QuickHud hud = buildQuickHud(*this, width, height, {timeText(time, false), timeText(time, true)},
                                 {"BEST " + std::to_string(best), "最高 " + std::to_string(best)});
    scoreLabel = hud.scoreLabel;
    timeLabel = hud.counterLabel;
    if (timeLabel) timeLabel->setName("timeLabel");
    setLabelText(scoreLabel, std::to_string(score));
}

void TimeMode::startAction(float width, float height) {
    runStartBanner(*this, width, height,
                   {"READY GO\n" + std::to_string(kStartSeconds) + " SECONDS LEFT",
                    "准备开始\n限时 " + std::to_string(kStartSeconds) + " 秒"});
}

void TimeMode::updateTime(float) {
    if (time == 0) return;
    time -= 1;
    setLabelText(timeLabel, timeText(time, GameModel::shareModel()->language == 2));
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
