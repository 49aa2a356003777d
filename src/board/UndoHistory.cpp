/*
 * Keeps before and after states of moves on two stacks, done and undone. Undo and redo pass a step
 * from one to the other and return the state for the caller to install, or the current one if
 * there is no step.
 */
#include "board/UndoHistory.h"

void UndoHistory::record(const core::PlayState& before, const core::PlayState& after) {
    done_.push_back({before, after});
    undone_.clear();
}

core::PlayState UndoHistory::moveBetween(const core::PlayState& current, const core::PlayState& from,
                                         const core::PlayState& to) {
    core::PlayState s = current;
    s.board = to.board;
    s.score = to.score;
    s.goal = to.goal;
    s.reached = to.reached;
    s.over = to.over;
    if (s.limit.kind == core::LimitKind::Moves) {  // a clock never turns back
        // Applies only the step's difference: with 7 left now and a step from 10 to 9, undo gives
        // 8, so moves gained since are kept.
        s.limit.left += to.limit.left - from.limit.left;
        s.used += to.used - from.used;
    }
    return s;
}

core::PlayState UndoHistory::undo(const core::PlayState& current) {
    if (done_.empty()) return current;
    const Step step = done_.back();
    done_.pop_back();
    undone_.push_back(step);
    return moveBetween(current, step.after, step.before);
}

core::PlayState UndoHistory::redo(const core::PlayState& current) {
    if (undone_.empty()) return current;
    const Step step = undone_.back();
    undone_.pop_back();
    done_.push_back(step);
    return moveBetween(current, step.before, step.after);
}
