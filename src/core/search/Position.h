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

// What the evaluation needs to know of a board, found in one pass.
struct Analysis {
    int groupCount = 0;       // groups of two or more, listed in `groups`
    int stones = 0;
    int64_t groupPoints = 0;  // sum of groupScore over those groups
    int singles = 0;          // stones without a neighbour of their colour
    int colourCount[kMaxColours + 1] = {};
    int colourGroups[kMaxColours + 1] = {};  // groups of each colour, single stones included
    Group groups[kMaxCells / 2];
};

// Per-thread scratch for flood fills: a stack, and a copy of the board with
// an empty border (a column more on each side, a row more on top), so that a
// fill needs no bounds checks and marks the stones it has counted by emptying
// them in the copy.
class Scratch {
public:
    static constexpr int kPaddedCells = (kMaxSide + 2) * (kMaxSide + 1);
    uint16_t stack[kPaddedCells];
    uint8_t padded[kPaddedCells];
};

// Copies `board` into column-major `cells`.
void loadCells(const Board& board, uint8_t* cells);
inline int cellOf(const Geometry& g, int row, int col) { return col * g.height + row; }

// Lists the groups of two or more and the counts.
void analyse(const Geometry& g, const uint8_t* cells, Scratch& s, Analysis& out);

// Removes the group at `cell` (which must hold two or more stones), lets the
// stones fall and, when the rules say so, closes empty columns. Returns the
// number of stones removed.
int applyMove(const Geometry& g, uint8_t* cells, int cell, Scratch& s);

uint64_t hashCells(const uint8_t* cells, int count);

}  // namespace lumora::search::detail
