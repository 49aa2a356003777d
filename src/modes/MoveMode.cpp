#include "modes/MoveMode.h"

#include <string>

#include "core/Counters.h"
#include "core/Progress.h"
#include "engine/core/Director.h"
#include "model/GameModel.h"
#include "modes/RefillModes.h"
#include "screen/ScreenText.h"

MoveMode* MoveMode::createScene() { return engine::initAutoreleased(new MoveMode()); }

bool MoveMode::init() {
    GameModel* model = GameModel::shareModel();
    model->gameMode = 3;  // the shared board code asks which mode runs
    if (!GameScene::init()) return false;
    GameScene::sceneEnable(false);

    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    gameInfo(size.width, size.height);
    startAction(size.width, size.height);
    return true;
}

void MoveMode::gameInfo(float width, float height) {
    if (auto* hud = dynamic_cast<QuickHud*>(addModeHud())) {
        scoreLabel = hud->scoreLabel;
        movesLabel = hud->counterLabel;
    }
    showHud();
}

void MoveMode::startAction(float width, float height) {
    runStartBanner(*this, width, height, TextId::MovesBanner, core::kMovesGameMoves);
}

core::PlayState MoveMode::startState() const {
    return core::movesStart(coreBoard(), GameModel::shareModel()->coins);
}

void MoveMode::updateMoves() {
    if (shown.limitBefore == moves()) return;  // the move used none
    showHud();
    if (moves() <= 3) GameModel::shareModel()->playEffect("s_beep.mp3");
}

void MoveMode::scoreAction() {
    showHud();
}

void MoveMode::leftStar() {
    showRefills();
    showOutcome();
}

void MoveMode::showOutcome() { continueOrEnd(*this, state.over, [this] { isEndGame(); }); }

void MoveMode::commitMove(const core::MoveResult&) {
    if (state.over) recordQuickGame(*currentMode(), state.score);
}

void MoveMode::isEndGame() { showQuickResults(); }
