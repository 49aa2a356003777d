// The search's own board: column-major, row 0 at the bottom, a fixed scratch
// area and no allocation, so that a move and its evaluation touch only
// preallocated memory.
#pragma once

#include "core/search/Board.h"
#include "core/search/Rules.h"

#include <cstdint>

namespace lumora::search::detail {

struct Geometry {
    int width = 0;
    int height = 0;
    int cells = 0;
    RuleSet rules = RuleSet::Standard;
    bool closeColumns = true;
};

struct Group {
    uint16_t cell;  // a cell of the group: col * height + row
    uint16_t size;
    uint8_t colour;
};

// Cells of the bordered copy of a board (see Scratch).
inline constexpr int kPaddedCells = (kMaxSide + 2) * (kMaxSide + 1);

// What the evaluation needs to know of a board, found in one pass.
struct Analysis {
    int groupCount = 0;       // groups of two or more, listed in `groups`
    int stones = 0;
    int64_t groupPoints = 0;  // sum of groupScore over those groups
    int singles = 0;          // stones without a neighbour of their colour
    int colourCount[kMaxColours + 1] = {};
    int colourGroups[kMaxColours + 1] = {};  // groups of each colour, single stones included
    Group groups[kMaxCells / 2];
    // Every group, single stones included, and the group of each stone (by
    // its cell in the bordered copy): what analyseAfterMove starts from.
    // Filled by analyse only.
    int componentCount = 0;
    uint16_t componentSize[kMaxCells];
    uint8_t componentColour[kMaxCells];
    uint16_t label[kPaddedCells];
};

// The columns a move changed (see applyPaddedMove).
struct ColumnSpan {
    int first = 0, last = -1;  // the group's columns
    int lowest = 0;            // the group's lowest row: no stone below it moved
    int closed = 0;            // columns it emptied and closed
    bool shiftedLeft = false;  // a column outside the group's closed too: all may have moved
};

// Per-thread scratch for flood fills: a stack, and a copy of the board in
// the bordered layout (see padCells), so that a fill needs no bounds checks
// and marks the stones it has counted by emptying them in the copy.
class Scratch {
public:
    uint16_t stack[kPaddedCells];
    uint8_t padded[kPaddedCells];
    // Stamps for analyseAfterMove: stones it has counted (by bordered cell),
    // groups it has taken off.
    uint32_t seen[kPaddedCells] = {};
    uint32_t taken[kMaxCells] = {};
    uint32_t stamp = 0;
    uint32_t nextStamp() {
        if (++stamp == 0) {  // wrapped: clear once every 4 billion boards
            for (uint32_t& v : seen) v = 0;
            for (uint32_t& v : taken) v = 0;
            stamp = 1;
        }
        return stamp;
    }
};

// Copies `board` into column-major `cells`.
void loadCells(const Board& board, uint8_t* cells);
inline int cellOf(const Geometry& g, int row, int col) { return col * g.height + row; }

// The bordered layout: column c's row r at paddedCell(c, r), with an empty
// cell above every column and an empty column on each side, so that a fill
// or a move needs no bounds checks.
inline int paddedBytes(const Geometry& g) { return (g.width + 2) * (g.height + 1); }
inline int paddedCell(const Geometry& g, int cell) {
    return (cell / g.height + 1) * (g.height + 1) + cell % g.height;
}
void padCells(const Geometry& g, const uint8_t* cells, uint8_t* pad);
void unpadCells(const Geometry& g, const uint8_t* pad, uint8_t* cells);

// Lists the groups of two or more and the counts.
void analyse(const Geometry& g, const uint8_t* cells, Scratch& s, Analysis& out);

// Removes the group at `cell` (which must hold two or more stones), lets the
// stones fall and, when the rules say so, closes empty columns. Returns the
// number of stones removed.
int applyMove(const Geometry& g, uint8_t* cells, int cell, Scratch& s);
// The same on a bordered board, `padCell` a bordered cell.
int applyPaddedMove(const Geometry& g, uint8_t* pad, int padCell, Scratch& s, ColumnSpan& span);

// The counts of analyse (not the list of groups: `groupCount` only) for
// `child`, the board `parent` (analysed into `before`) after a move that
// changed `span`, both bordered: only the groups that reach into the move's
// columns and their neighbours, from the row below the move's lowest up, are
// counted again.
void analyseAfterMove(const Geometry& g, const uint8_t* parentPad, const Analysis& before, const uint8_t* childPad,
                      const ColumnSpan& span, Scratch& s, Analysis& out);

uint64_t hashCells(const uint8_t* cells, int count);

}  // namespace lumora::search::detail
