// What each mode shows again after an undo or a redo: its counters and
// labels from the play state, and the model fields its commit keeps.
#include "core/Goals.h"
#include "model/GameModel.h"
#include "modes/LevelMode.h"
#include "modes/MoveMode.h"
#include "modes/TargetMode.h"
#include "modes/TimeMode.h"
#include "screen/ScreenText.h"

using namespace engine;

namespace {


}  // namespace

void TargetMode::showPlayState() {
    isReached = score() >= target();  // the cheer is not played again
    showHud();
    GameModel::shareModel()->stageScore = state.score;
}

void TimeMode::showPlayState() { showHud(); }

void MoveMode::showPlayState() { showHud(); }

void LevelMode::showPlayState() {
    showHud();
    GameModel::shareModel()->levelUsed = state.used;
    showGoalTitle();
}
