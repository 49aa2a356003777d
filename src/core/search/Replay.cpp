/*
 * Plays each move on the board the earlier moves left. The cell named by a move is grown into its
 * group, which is emptied and scored, and the board settles before the next move is read. The
 * first illegal move ends the replay, and the final counts describe the board at that point.
 */
#include "core/search/Replay.h"

#include <deque>

namespace lumora::search {

namespace {

// The connected cells of the stone at (row, col), breadth first.
std::vector<Move> groupAt(const Board& b, int row, int col) {
    std::vector<Move> group;
    const int colour = b.at(row, col);
    // An empty cell gives no group and a lone stone a group of one; replayLine rejects both by
    // size.
    if (colour == 0) return group;
    std::vector<bool> taken(b.cells.size(), false);
    std::deque<Move> open{{row, col}};
    taken[size_t(row) * b.width + col] = true;
    while (!open.empty()) {
        const Move m = open.front();
        open.pop_front();
        group.push_back(m);
        const Move around[4] = {{m.row + 1, m.col}, {m.row - 1, m.col}, {m.row, m.col + 1}, {m.row, m.col - 1}};
        for (const Move& n : around) {
            if (n.row < 0 || n.row >= b.height || n.col < 0 || n.col >= b.width) continue;
            const size_t at = size_t(n.row) * b.width + n.col;
            if (taken[at] || b.at(n.row, n.col) != colour) continue;
            // Marked when queued, so a cell reached from two sides is listed once.
            taken[at] = true;
            open.push_back(n);
        }
    }
    return group;
}

// Reads each column bottom up, so 0 2 0 1 settles to 2 1 in the lowest rows.
void settle(Board& b, bool closeColumns) {
    std::vector<std::vector<uint8_t>> columns;
    for (int c = 0; c < b.width; ++c) {
        std::vector<uint8_t> stones;
        for (int r = 0; r < b.height; ++r)
            if (b.at(r, c) != 0) stones.push_back(b.at(r, c));
        // When columns stay, an empty one is kept as an empty list, so those to its right keep
        // their index.
        if (closeColumns && stones.empty()) continue;
        columns.push_back(stones);
    }
    Board settled(b.width, b.height);
    for (size_t c = 0; c < columns.size(); ++c)
        for (size_t r = 0; r < columns[c].size(); ++r) settled.at(int(r), int(c)) = columns[c][r];
    b = settled;
}

}  // namespace

bool hasGroup(const Board& b) {
    for (int r = 0; r < b.height; ++r)
        for (int c = 0; c < b.width; ++c) {
            const uint8_t v = b.at(r, c);
            if (v == 0) continue;
            // Up and right suffice: each pair is met from its lower or left stone.
            if (r + 1 < b.height && b.at(r + 1, c) == v) return true;
            if (c + 1 < b.width && b.at(r, c + 1) == v) return true;
        }
    return false;
}

ReplayResult replayLine(const Board& board, RuleSet rules, const std::vector<Move>& moves) {
    ReplayResult result;
    result.board = board;
    Board& b = result.board;
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move& m = moves[i];
        const bool inside = m.row >= 0 && m.row < b.height && m.col >= 0 && m.col < b.width;
        const std::vector<Move> group = inside ? groupAt(b, m.row, m.col) : std::vector<Move>{};
        if (group.size() < 2) {
            result.legal = false;
            result.illegalMove = int(i);
            break;
        }
        for (const Move& g : group) b.at(g.row, g.col) = 0;
        result.score += groupScore(rules, int(group.size()));
        settle(b, closesColumns(rules));
    }
    result.stonesLeft = b.stones();
    result.ended = !hasGroup(b);
    // An illegal line keeps the points earned before the bad move but gets no bonus.
    if (result.legal && result.ended) result.score += endBonus(rules, result.stonesLeft);
    return result;
}

}  // namespace lumora::search
