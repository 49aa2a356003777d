// The 10 x 10 board of stars as a plain value, and the rules that act on
// it: the group search, gravity, column compaction, the refill, the move
// check and the bomb square. Row 0 is the bottom row, column 0 the left
// column; cells are [row][col] and hold a colour 1 to 5, or 0 when empty.
#pragma once

#include <array>
#include <cstdint>

namespace core {

constexpr int kSize = 10;
constexpr int kCellCount = kSize * kSize;
constexpr int kColours = 5;

// A cell as one number: row * 10 + col.
constexpr int cellOf(int row, int col) { return row * kSize + col; }
constexpr int rowOf(int cell) { return cell / kSize; }
constexpr int colOf(int cell) { return cell % kSize; }

// A list of at most N plain values, kept in place (no allocation), so that
// a whole move's result is one copyable value.
template <class T, int N>
class FixedList {
public:
    void push(const T& v) { items_[size_++] = v; }
    void clear() { size_ = 0; }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](int i) const { return items_[i]; }
    T& operator[](int i) { return items_[i]; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    const T& front() const { return items_[0]; }
    const T& back() const { return items_[size_ - 1]; }
    bool contains(const T& v) const {
        for (const T& x : *this)
            if (x == v) return true;
        return false;
    }
    bool operator==(const FixedList& o) const {
        if (size_ != o.size_) return false;
        for (int i = 0; i < size_; ++i)
            if (!(items_[i] == o.items_[i])) return false;
        return true;
    }

private:
    std::array<T, N> items_{};
    int size_ = 0;
};

using CellList = FixedList<uint8_t, kCellCount>;

// A star falling in its column from one row to a lower one.
struct Fall {
    int8_t col, fromRow, toRow;
    bool operator==(const Fall&) const = default;
};
// A column of `height` stars (from row 0) moving left from one column to another.
struct Shift {
    int8_t fromCol, toCol, height;
    bool operator==(const Shift&) const = default;
};
// A new star placed in an empty cell.
struct Refill {
    int8_t row, col, type;
    bool operator==(const Refill&) const = default;
};

using FallList = FixedList<Fall, kCellCount>;
using ShiftList = FixedList<Shift, kSize>;
using RefillList = FixedList<Refill, kCellCount>;

// Where new stars' colours come from: the game hands in its own generator
// (seeded in tests and automation); the core never picks one itself.
class StarSource {
public:
    virtual ~StarSource() = default;
    virtual uint32_t next32() = 0;
    // A new star's colour: (32-bit number mod 5) + 1.
    int nextColour() { return int(next32() % kColours) + 1; }
};

// A reproducible source for tests and searches (SplitMix64).
class SeededSource : public StarSource {
public:
    explicit SeededSource(uint64_t seed) : state_(seed) {}
    uint32_t next32() override;

private:
    uint64_t state_;
};

struct Board {
    std::array<std::array<int8_t, kSize>, kSize> cells{};

    int at(int row, int col) const { return cells[row][col]; }
    int at(int cell) const { return cells[rowOf(cell)][colOf(cell)]; }
    void set(int row, int col, int type) { cells[row][col] = int8_t(type); }
    bool isEmpty(int row, int col) const { return cells[row][col] == 0; }
    static bool inside(int row, int col) { return row >= 0 && row < kSize && col >= 0 && col < kSize; }
    int starCount() const;

    // From and to the saved snapshot: 100 ints, element row * 10 + col.
    // Values outside 0..5 read as empty.
    static Board fromSnapshot(const int* cells);
    void toSnapshot(int* cells) const;
    static Board fromArray(const int (&types)[kSize][kSize]);
    void toArray(int (&types)[kSize][kSize]) const;

    bool operator==(const Board&) const = default;
};

// The tapped cell first, then the rest of its 4-connected group of one
// colour, in the order the play scene clears it: each arm (left, right, up,
// down) looks at one neighbour and goes on from there without looking back
// the way it came. Empty for an empty cell.
CellList findGroup(const Board& board, int row, int col);

// Whether two orthogonally adjacent cells hold the same colour: a move is left.
bool hasPair(const Board& board);

// The 3 x 3 square a bomb on (row, col) removes, clipped to the board and to
// occupied cells: the centre first, then above, above right, above left,
// below, below right, below left, right, left.
CellList bombArea(const Board& board, int row, int col);

// Empties the listed cells.
void clearCells(Board& board, const CellList& cells);

// Gravity: every star falls onto the one below it. One entry per star that
// moves, column by column from the left, each column bottom up.
FallList applyGravity(Board& board);

// Column compaction on a settled board: the non-empty columns close up to
// the left. One entry per column that moves, from the left.
ShiftList compactColumns(Board& board);

// Fills every empty cell in place with a new star from `stars`, visiting the
// rows from the top (9) down and each row from column 0.
RefillList refill(Board& board, StarSource& stars);

// A board of new stars, dealt row by row from the bottom, column 0 first.
Board dealBoard(StarSource& stars);

// The stars left on a board, in reading order from the bottom left.
CellList starsInReadingOrder(const Board& board);

// True when no star has an empty cell below it.
bool noStarFloats(const Board& board);
// True when no empty column has a star column to its right.
bool noColumnGap(const Board& board);

}  // namespace core
