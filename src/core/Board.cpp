#include "core/Board.h"

namespace core {

uint32_t SeededSource::next32() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

int Board::starCount() const {
    int n = 0;
    for (const auto& row : cells)
        for (int8_t v : row) n += v != 0;
    return n;
}

Board Board::fromSnapshot(const int* saved) {
    Board b;
    for (int i = 0; i < kCellCount; ++i) {
        const int v = saved[i];
        b.cells[rowOf(i)][colOf(i)] = int8_t(v >= 1 && v <= kColours ? v : 0);
    }
    return b;
}

void Board::toSnapshot(int* saved) const {
    for (int i = 0; i < kCellCount; ++i) saved[i] = at(i);
}

Board Board::fromArray(const int (&types)[kSize][kSize]) {
    Board b;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            const int v = types[r][c];
            b.cells[r][c] = int8_t(v >= 1 && v <= kColours ? v : 0);
        }
    return b;
}

void Board::toArray(int (&types)[kSize][kSize]) const {
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) types[r][c] = cells[r][c];
}

namespace {

enum class Arm { Left, Right, Up, Down };

struct GroupSearch {
    const Board& board;
    CellList& cells;
    bool in[kCellCount] = {};

    void arm(int row, int col, Arm arm) {
        int r = row, c = col;
        switch (arm) {
            case Arm::Left: if (col < 1) return; c = col - 1; break;
            case Arm::Right: if (col + 1 > 9) return; c = col + 1; break;
            case Arm::Up: if (row + 1 > 9) return; r = row + 1; break;
            case Arm::Down: if (row < 1) return; r = row - 1; break;
        }
        const int v = board.cells[r][c];
        if (v == 0 || v != board.cells[row][col]) return;
        const int cell = cellOf(r, c);
        if (in[cell]) return;
        in[cell] = true;
        cells.push(uint8_t(cell));
        // Never back the way it came.
        switch (arm) {
            case Arm::Left: this->arm(r, c, Arm::Left); this->arm(r, c, Arm::Up); this->arm(r, c, Arm::Down); break;
            case Arm::Right: this->arm(r, c, Arm::Right); this->arm(r, c, Arm::Up); this->arm(r, c, Arm::Down); break;
            case Arm::Up: this->arm(r, c, Arm::Left); this->arm(r, c, Arm::Right); this->arm(r, c, Arm::Up); break;
            case Arm::Down: this->arm(r, c, Arm::Left); this->arm(r, c, Arm::Right); this->arm(r, c, Arm::Down); break;
        }
    }
};

}  // namespace

CellList findGroup(const Board& board, int row, int col) {
    CellList cells;
    if (!Board::inside(row, col) || board.isEmpty(row, col)) return cells;
    GroupSearch search{board, cells};
    const int start = cellOf(row, col);
    search.in[start] = true;
    cells.push(uint8_t(start));
    for (Arm a : {Arm::Left, Arm::Right, Arm::Up, Arm::Down}) search.arm(row, col, a);
    return cells;
}

bool hasPair(const Board& board) {
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            const int v = board.cells[r][c];
            if (v == 0) continue;
            if (c < 9 && board.cells[r][c + 1] == v) return true;
            if (r < 9 && board.cells[r + 1][c] == v) return true;
        }
    return false;
}

CellList bombArea(const Board& board, int row, int col) {
    CellList cells;
    if (!Board::inside(row, col)) return cells;
    if (!board.isEmpty(row, col)) cells.push(uint8_t(cellOf(row, col)));
    static const int offsets[8][2] = {{1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};
    for (const auto& o : offsets) {
        const int r = row + o[0], c = col + o[1];
        if (!Board::inside(r, c) || board.isEmpty(r, c)) continue;
        cells.push(uint8_t(cellOf(r, c)));
    }
    return cells;
}

void clearCells(Board& board, const CellList& cells) {
    for (uint8_t cell : cells) board.cells[rowOf(cell)][colOf(cell)] = 0;
}

FallList applyGravity(Board& board) {
    FallList falls;
    for (int c = 0; c < kSize; ++c) {
        int target = 0;  // the lowest free row of the column
        for (int r = 0; r < kSize; ++r) {
            const int8_t v = board.cells[r][c];
            if (v == 0) continue;
            if (r != target) {
                falls.push({int8_t(c), int8_t(r), int8_t(target)});
                board.cells[target][c] = v;
                board.cells[r][c] = 0;
            }
            ++target;
        }
    }
    return falls;
}

ShiftList compactColumns(Board& board) {
    ShiftList shifts;
    int target = 0;  // the leftmost free column
    for (int c = 0; c < kSize; ++c) {
        if (board.cells[0][c] == 0) continue;  // settled, so the whole column is empty
        if (c != target) {
            int height = 0;
            for (; height < kSize && board.cells[height][c] != 0; ++height) {
                board.cells[height][target] = board.cells[height][c];
                board.cells[height][c] = 0;
            }
            shifts.push({int8_t(c), int8_t(target), int8_t(height)});
        }
        ++target;
    }
    return shifts;
}

RefillList refill(Board& board, StarSource& stars) {
    RefillList added;
    for (int r = kSize - 1; r >= 0; --r)
        for (int c = 0; c < kSize; ++c) {
            if (board.cells[r][c] != 0) continue;
            const int type = stars.nextColour();
            board.cells[r][c] = int8_t(type);
            added.push({int8_t(r), int8_t(c), int8_t(type)});
        }
    return added;
}

Board dealBoard(StarSource& stars) {
    Board b;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) b.cells[r][c] = int8_t(stars.nextColour());
    return b;
}

CellList starsInReadingOrder(const Board& board) {
    CellList cells;
    for (int i = 0; i < kCellCount; ++i)
        if (board.at(i) != 0) cells.push(uint8_t(i));
    return cells;
}

bool noStarFloats(const Board& board) {
    for (int r = 1; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (board.cells[r][c] != 0 && board.cells[r - 1][c] == 0) return false;
    return true;
}

bool noColumnGap(const Board& board) {
    bool seenEmpty = false;
    for (int c = 0; c < kSize; ++c) {
        if (board.cells[0][c] == 0) {
            seenEmpty = true;
        } else if (seenEmpty) {
            return false;
        }
    }
    return true;
}

}  // namespace core
