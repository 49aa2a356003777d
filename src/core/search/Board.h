// A board as the search and its callers exchange it: any width and height up
// to kMaxSide, colours 1..kMaxColours (larger values read as kMaxColours), 0
// for an empty cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora::search {

inline constexpr int kMaxSide = 32;
inline constexpr int kMaxCells = kMaxSide * kMaxSide;
inline constexpr int kMaxColours = 15;

struct Board {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cells;  // [row * width + col], row 0 at the bottom

    Board() = default;
    Board(int w, int h) : width(w), height(h), cells(size_t(w) * h, 0) {}
    uint8_t at(int row, int col) const { return cells[size_t(row) * width + col]; }
    uint8_t& at(int row, int col) { return cells[size_t(row) * width + col]; }
    int stones() const;
};

// One click: the cell of the group as the board stands before the move,
// row 0 at the bottom, column 0 at the left.
struct Move {
    int row = 0;
    int col = 0;
    bool operator==(const Move&) const = default;
};

// A line of moves and the score it reaches under the rules it was found for
// (the end-of-board bonus included when the line ends the board).
struct Line {
    std::vector<Move> moves;
    int64_t score = 0;
};

}  // namespace lumora::search
