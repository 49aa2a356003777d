// The moves of one board that can be taken back and replayed: each board
// move (a cleared group, a bomb, a paint) with the play state before and
// after it. Taking a move back gives the board, the score, the goals and the
// moves it used back; the clock, the coins and anything bought since stay as
// they are now. A new move drops the moves that were taken back.
#pragma once

#include <vector>

#include "core/PlayState.h"

class UndoHistory {
public:
    // A board move was taken: `before` and `after` are the play states around it.
    void record(const core::PlayState& before, const core::PlayState& after);
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }
    // What `current` becomes when the last move is taken back (or the last
    // one taken back is made again).
    core::PlayState undo(const core::PlayState& current);
    core::PlayState redo(const core::PlayState& current);
    int size() const { return int(done_.size()); }

private:
    struct Step { core::PlayState before, after; };
    // `current` with `from`'s changes turned into `to`'s.
    static core::PlayState moveBetween(const core::PlayState& current, const core::PlayState& from,
                                       const core::PlayState& to);
    std::vector<Step> done_, undone_;
};
