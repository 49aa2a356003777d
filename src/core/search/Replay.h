// Plays a line of moves on a board by the rules and scores it: a plain
// implementation that shares nothing with the search, so that each checks
// the other.
#pragma once

#include "core/search/Board.h"
#include "core/search/Rules.h"

#include <vector>

namespace lumora::search {

struct ReplayResult {
    bool legal = true;
    int illegalMove = -1;  // index of the first move that is not a group of two or more
    int64_t score = 0;     // points of the moves played, the end bonus when the board ended
    bool ended = false;    // no group of two is left
    int stonesLeft = 0;
    Board board;           // as the moves leave it
};

ReplayResult replayLine(const Board& board, RuleSet rules, const std::vector<Move>& moves);

// Whether any two neighbouring stones share a colour.
bool hasGroup(const Board& board);

}  // namespace lumora::search
