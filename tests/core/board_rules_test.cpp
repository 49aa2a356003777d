// The board rules on the board value: group search, gravity, compaction,
// the refill, the move check and the bomb square.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "CoreTest.h"

using coretest::BoardRows;
using coretest::parseBoard;
using core::Board;

namespace {

// Keeps the order of the list, for the tests that pin the order in which cells are found.
std::vector<int> asVector(const core::CellList& l) { return {l.begin(), l.end()}; }
// Drops repeats, so a set smaller than its list means that a cell was listed twice.
std::set<int> asSet(const core::CellList& l) { return {l.begin(), l.end()}; }

}  // namespace

// One board and one tap. The rows are drawn top first, but row counts from the bottom, so row 2 of
// a three-line drawing is its first string.
struct GroupCase {
    const char* name;
    BoardRows rows;
    int row, col;
    int size;
};

// Besides plain blocks, the shapes include arms that turn back on themselves. The spiral is tapped
// at its inner end (2,2), and the search must go left, down, along row 0, up column 4 and back
// across row 4 to count 5 + 2 + 4 + 1 + 5 = 17 stars.
TEST(BoardRules, GroupIsTheWholeOrthogonalComponentOfOneColour) {
    const GroupCase cases[] = {
        {"U shape from the left tip", {"1.1", "1.1", "111"}, 2, 0, 7},
        {"U shape from the right tip", {"1.1", "1.1", "111"}, 2, 2, 7},
        {"upside-down U from the bottom", {"111", "1.1", "1.1"}, 0, 2, 7},
        {"spiral", {"11111", "....1", "111.1", "1...1", "11111"}, 2, 2, 17},
        {"diagonals do not join", {"1.1", ".1.", "1.1"}, 1, 1, 1},
        {"other colours do not join", {"121", "212", "121"}, 1, 1, 1},
        {"lone star", {"12"}, 0, 0, 1},
        {"empty cell", {".1"}, 0, 0, 0},
        {"full board of one colour", BoardRows(10, "1111111111"), 4, 7, 100},
    };
    for (const GroupCase& k : cases) {
        Board b = parseBoard(k.rows);
        core::CellList group = core::findGroup(b, k.row, k.col);
        EXPECT_EQ(group.size(), k.size) << k.name;
        // The size alone could hide one cell counted twice and another missed, so the distinct
        // cells are counted too.
        EXPECT_EQ(int(asSet(group).size()), group.size()) << k.name << ": a cell found twice";
        if (!group.empty()) EXPECT_EQ(group.front(), k.row * 10 + k.col) << k.name << ": the tapped star comes first";
        for (int cell : group) EXPECT_EQ(b.at(cell), b.at(k.row, k.col)) << k.name;
    }
    // Rows run from 0 to 9, so 10 is the first one off the board.
    EXPECT_TRUE(core::findGroup(Board{}, 10, 0).empty()) << "outside the board";
}

// Each arm is followed to its end before the next is tried. A breadth-first search from (0,0)
// would find the same four cells but list them as 0, 1, 10, 11, which this test rejects.
TEST(BoardRules, GroupOrderIsDepthFirstLeftRightUpDown) {
    // Tap at (0,0) of a 2 x 2 block: right arm to (0,1), its up arm to (1,1),
    // that one's left arm to (1,0).
    Board b = parseBoard({"11", "11"});
    EXPECT_EQ(asVector(core::findGroup(b, 0, 0)), (std::vector<int>{0, 1, 11, 10}));
    // From (1,1): left to (1,0), its down arm to (0,0), that one's right arm to (0,1).
    EXPECT_EQ(asVector(core::findGroup(b, 1, 1)), (std::vector<int>{11, 10, 0, 1}));
}

TEST(BoardRules, GravityOnRandomBoardsKeepsEachColumnsOrderAndClosesEveryGap) {
    // The fixed seed gives the same 200 boards on every run, so a failing round can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        Board b;
        // About a third of the cells stay empty, and the others take a colour from 1 to 5.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) b.set(r, c, rng() % 3 == 0 ? 0 : int(rng() % 5) + 1);
        const Board before = b;
        // Tiles as ids, moved the way the scene replays the falls.
        int ids[10][10];
        // Each star gets an id made from its starting cell: row 2, column 3 becomes 123. The added
        // 100 keeps cell 0 apart from the 0 that marks an empty place.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) ids[r][c] = before.at(r, c) ? 100 + r * 10 + c : 0;
        const core::FallList falls = core::applyGravity(b);
        // The falls are replayed in list order, which therefore matters. With stars in rows 1 and
        // 2 over an empty row 0, the fall from 1 to 0 must come before the one from 2 to 1, or the
        // second would land on a star.
        for (const core::Fall& f : falls) {
            ASSERT_LT(f.toRow, f.fromRow);
            ASSERT_NE(ids[f.fromRow][f.col], 0) << "round " << round << ": a fall from an empty cell";
            ASSERT_EQ(ids[f.toRow][f.col], 0) << "round " << round << ": a fall onto a star";
            ids[f.toRow][f.col] = ids[f.fromRow][f.col];
            ids[f.fromRow][f.col] = 0;
        }
        for (int c = 0; c < 10; ++c) {
            // Both lists are read from the bottom up, so equal lists mean that no star was lost,
            // recoloured or moved past another.
            std::vector<int> was, now;
            for (int r = 0; r < 10; ++r) {
                if (before.at(r, c)) was.push_back(before.at(r, c));
                if (b.at(r, c)) now.push_back(b.at(r, c));
            }
            ASSERT_EQ(was, now) << "column " << c << " changed its stars";
            for (int r = 0; r < 10; ++r) {
                // A column of n stars must fill rows 0 to n - 1 and nothing above them.
                ASSERT_EQ(b.at(r, c) != 0, r < int(now.size())) << "gap in column " << c;
                const int id = ids[r][c];
                // Taking 100 off the id gives the star's starting cell, whose colour must match
                // the board here. This ties the list of falls to the board that applyGravity left
                // behind.
                ASSERT_EQ(id ? before.at(id - 100) : 0, b.at(r, c)) << "tiles and board differ";
            }
        }
        ASSERT_TRUE(core::noStarFloats(b));
    }
}

TEST(BoardRules, AStarFallsAsFarAsTheHoleBelowItIsDeep) {
    Board b = parseBoard({"2", ".", ".", ".", "1"});  // rows 4..0 of column 0: a 3-deep hole
    const core::FallList falls = core::applyGravity(b);
    ASSERT_EQ(falls.size(), 1);
    // The fields are column, starting row and landing row. The drop of three rows is one entry,
    // not one for each row passed.
    EXPECT_EQ(falls[0], (core::Fall{0, 4, 1}));
    EXPECT_EQ(b.at(1, 0), 2);
    EXPECT_EQ(b.at(4, 0), 0);
    Board settled = parseBoard({"1234512345"});
    EXPECT_TRUE(core::applyGravity(settled).empty());
}

TEST(BoardRules, CompactionShiftsColumnsLeftByTheEmptyColumnsBeforeThem) {
    struct Case {
        const char* name;
        BoardRows rows;
        std::map<int, int> shiftOfColumn;  // original column -> places moved
    };
    // In the uneven case columns 1, 3, 4, 6, 7 and 8 are empty. Column 2 has one of them before
    // it, column 5 has three and column 9 has all six, hence the shifts 1, 3 and 6.
    const Case cases[] = {
        {"column 0 empty", {".123451234", ".123451234"}, {{1, 1}, {5, 1}, {9, 1}}},
        {"columns 3 and 4 empty", {"123..12345", "123..12345"}, {{0, 0}, {2, 0}, {5, 2}, {9, 2}}},
        {"nothing empty", {"1234512345"}, {{0, 0}, {9, 0}}},
        {"uneven heights", {"1....2....", "1.3..2...4"}, {{2, 1}, {5, 3}, {9, 6}}},
    };
    for (const Case& k : cases) {
        Board b = parseBoard(k.rows);
        const Board before = b;
        const core::ShiftList shifts = core::compactColumns(b);
        std::map<int, int> moved;
        for (const core::Shift& s : shifts) {
            // Counted on the copy taken before the call, since the columns of b have already
            // moved.
            int height = 0;
            while (height < 10 && before.at(height, s.fromCol)) ++height;
            EXPECT_EQ(s.height, height) << k.name;
            moved[s.fromCol] = s.fromCol - s.toCol;
        }
        for (auto [col, shift] : k.shiftOfColumn) {
            // A column without an entry in the shift list counts as not moved.
            EXPECT_EQ(moved.count(col) ? moved[col] : 0, shift) << k.name << " column " << col;
            for (int r = 0; r < 10 && before.at(r, col); ++r)
                EXPECT_EQ(b.at(r, col - shift), before.at(r, col)) << k.name;
        }
        EXPECT_TRUE(core::noColumnGap(b)) << k.name;
    }
}

TEST(BoardRules, RefillFillsEveryEmptyCellFromTheTopRowDown) {
    Board b = parseBoard({"1.........", "1..2......"});
    core::SeededSource stars(3);
    const core::RefillList added = core::refill(b, stars);
    // The two rows drawn hold three stars, which leaves 97 of the 100 cells to fill.
    EXPECT_EQ(added.size(), 97);
    EXPECT_EQ(b.starCount(), 100);
    // The expected entry borrows the actual type, so only the place is pinned: row 9, column 0.
    // The next entry, at column 1, shows that a row is filled from left to right.
    EXPECT_EQ(added.front(), (core::Refill{9, 0, added.front().type}));
    EXPECT_EQ(added[1].row, 9);
    EXPECT_EQ(added[1].col, 1);
    EXPECT_EQ(added.back().row, 0);
    EXPECT_EQ(added.back().col, 9);
    for (const core::Refill& r : added) {
        EXPECT_GE(r.type, 1);
        EXPECT_LE(r.type, 5);
        EXPECT_EQ(b.at(r.row, r.col), r.type);
    }
    // The same numbers give the same stars.
    Board again = parseBoard({"1.........", "1..2......"});
    core::SeededSource same(3);
    core::refill(again, same);
    EXPECT_EQ(again, b);
}

TEST(BoardRules, MoveCheckFindsAnyAdjacentPairAndNothingElse) {
    BoardRows checker;
    // Neighbours differ both along a row and between rows, so even this full board holds no pair.
    for (int r = 0; r < 10; ++r) checker.push_back(r % 2 ? "1212121212" : "2121212121");
    EXPECT_FALSE(core::hasPair(parseBoard(checker)));
    EXPECT_FALSE(core::hasPair(Board{}));
    EXPECT_FALSE(core::hasPair(parseBoard({"1.1", ".1."}))) << "diagonal only";

    // A single pair placed anywhere on the checkerboard.
    struct Pair { int r1, c1, r2, c2; };
    for (Pair p : {Pair{0, 0, 0, 1}, Pair{9, 8, 9, 9}, Pair{8, 9, 9, 9}, Pair{4, 4, 5, 4}, Pair{0, 5, 1, 5}}) {
        Board b = parseBoard(checker);
        // On a checkerboard the repainted cell matches each of its neighbours, not just the first
        // of the pair: (5,4) then belongs to four pairs and the corner (9,9) to two.
        b.set(p.r2, p.c2, b.at(p.r1, p.c1));
        EXPECT_TRUE(core::hasPair(b)) << p.r1 << "," << p.c1 << " - " << p.r2 << "," << p.c2;
    }
}

TEST(BoardRules, BombSquareIsClippedAtEdgesCornersAndEmptyCells) {
    // Colours differ along each row, so a full square of nine also shows that the bomb does not
    // keep to one colour.
    Board full = parseBoard(BoardRows(10, "1234512345"));
    struct Case { int row, col, size; };
    // The 3 x 3 square keeps nine cells inside the board, six at an edge and four in a corner.
    for (Case k : {Case{5, 5, 9}, Case{0, 0, 4}, Case{0, 9, 4}, Case{9, 0, 4}, Case{9, 9, 4}, Case{0, 5, 6},
                   Case{9, 4, 6}, Case{3, 0, 6}, Case{6, 9, 6}}) {
        core::CellList cells = core::bombArea(full, k.row, k.col);
        EXPECT_EQ(cells.size(), k.size) << k.row << "," << k.col;
        EXPECT_EQ(cells.front(), k.row * 10 + k.col);
        for (int cell : cells) {
            EXPECT_LE(std::abs(cell / 10 - k.row), 1);
            EXPECT_LE(std::abs(cell % 10 - k.col), 1);
        }
    }
    // Order of the neighbours: above, above right, above left, below, below right, below left, right, left.
    EXPECT_EQ(asVector(core::bombArea(full, 5, 5)), (std::vector<int>{55, 65, 66, 64, 45, 46, 44, 56, 54}));
    // Next to empty cells only the occupied ones go.
    EXPECT_EQ(asVector(core::bombArea(parseBoard({"1..", ".2.", "..3"}), 1, 1)), (std::vector<int>{11, 20, 2}));
}

TEST(BoardRules, SnapshotKeepsEveryCellAndReadsImpossibleValuesAsEmpty) {
    Board b = coretest::randomBoard(9);
    // The random board is full, so one cell is emptied to have a zero make the round trip as well.
    b.set(3, 4, 0);
    int saved[100];
    b.toSnapshot(saved);
    EXPECT_EQ(saved[3 * 10 + 4], 0);
    EXPECT_EQ(saved[9], b.at(0, 9)) << "element 9 is the bottom row's rightmost cell";
    EXPECT_EQ(saved[90], b.at(9, 0)) << "element 90 is the top row's leftmost cell";
    EXPECT_EQ(Board::fromSnapshot(saved), b);
    // 7 lies above the highest colour, 5, and -1 below zero, so both sides of the valid range are
    // tried.
    saved[0] = 7;
    saved[1] = -1;
    Board odd = Board::fromSnapshot(saved);
    EXPECT_EQ(odd.at(0, 0), 0);
    EXPECT_EQ(odd.at(0, 1), 0);
}
