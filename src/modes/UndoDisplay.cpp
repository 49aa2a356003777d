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

const Color4B kGreen(1, 253, 126, 255);  // a reached goal
const Color4B kWhite(255, 255, 255, 255);

}  // namespace

void TargetMode::showPlayState() {
    isReached = score() >= target();  // the cheer is not played again
    showHud();
    GameModel::shareModel()->stageScore = state.score;
}

void TimeMode::showPlayState() { showHud(); }

void MoveMode::showPlayState() { showHud(); }

void LevelMode::showPlayState() {
    if (state.limit.kind == core::LimitKind::Moves) showMoves();
    const int type = state.goal.type;
    if (core::goalHasScore(type) && needLabel1) {
        needLabel1->setString(formatText("%d/%d", score(), need1()));
        needLabel1->setTextColor(score() >= need1() ? kGreen : kWhite);
    }
    for (int slot = 1; slot <= 4; ++slot) {
        if (!core::goalReadsSlot(type, slot) || (slot == 1 && core::goalHasScore(type))) continue;
        if (Label* label = *slotLabel(slot)) {
            label->setString(formatText("%d", need(slot)));
            label->setTextColor(need(slot) == 0 ? kGreen : kWhite);
        }
    }
    GameModel::shareModel()->levelUsed = state.used;
    showGoalTitle();
}
