#include "modes/TimeMode.h"

#include <string>

#include "core/Counters.h"
#include "core/Progress.h"
#include "engine/core/Director.h"
#include "model/GameModel.h"
#include "modes/RefillModes.h"
#include "screen/ScreenText.h"

TimeMode* TimeMode::createScene() { return engine::initAutoreleased(new TimeMode()); }

bool TimeMode::init() {
    GameModel* model = GameModel::shareModel();
    model->gameMode = 2;  // the shared board code asks which mode runs
    if (!GameScene::init()) return false;
    GameScene::sceneEnable(false);

    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    gameInfo(size.width, size.height);
    startAction(size.width, size.height);
    return true;
}

void TimeMode::gameInfo(float width, float height) {
    if (auto* hud = dynamic_cast<QuickHud*>(addModeHud())) {
        scoreLabel = hud->scoreLabel;
        timeLabel = hud->counterLabel;
    }
    showHud();
}

void TimeMode::startAction(float width, float height) {
    runStartBanner(*this, width, height, TextId::TimedBanner, core::kTimedSeconds);
}

core::PlayState TimeMode::startState() const {
    return core::timedStart(coreBoard(), GameModel::shareModel()->coins);
}

void TimeMode::updateTime(float) {
    const core::MoveResult tick = takeMove(core::Move::tick());
    if (!tick.applied) return;
    showHud();
    if (time() <= 5) GameModel::shareModel()->playEffect("s_beep.mp3");
    if (!state.over) return;
    // The game ends when the clock reaches 0: input goes off at once; a move
    // under way finishes, counts, and ends the game when it has settled.
    gameEnable(false);
    stopUpdateTime();
    if (!isMoving) showOutcome();
}

void TimeMode::scoreAction() {
    showHud();
}

void TimeMode::leftStar() {
    showRefills();
    showOutcome();
}

void TimeMode::showOutcome() {
    if (state.over) stopUpdateTime();
    continueOrEnd(*this, state.over, [this] { isEndGame(); });
}

void TimeMode::commitMove(const core::MoveResult&) {
    if (state.over) recordQuickGame(*currentMode(), state.score);
}

void TimeMode::isEndGame() { showQuickResults(); }
