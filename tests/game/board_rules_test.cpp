// The board rules on plain arrays: group search, gravity, compaction, the
// move check and the bomb square.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "GameTest.h"

using gametest::BoardRows;
using Grid = int[10][10];

namespace {

// Rows are written as seen on screen, top line first, so the last string is row 0. Cells that the
// strings don't cover count as empty: the tests pass smaller boards, even one without rows.
struct Board {
    Grid cells;
    explicit Board(const BoardRows& rows) { gametest::parseBoard(rows, cells); }
};

std::set<int> asSet(const std::vector<int>& v) { return {v.begin(), v.end()}; }

}  // namespace

// `row` and `col` are the tapped cell, row 0 at the bottom. The spiral, tapped at its inner end
// (2,2), has 5 + 1 + 4 + 2 + 5 = 17 cells over its five lines.
struct GroupCase {
    const char* name;
    BoardRows rows;
    int row, col;
    size_t size;
};

TEST(BoardRulesTest, GroupIsTheWholeOrthogonalComponentOfOneColour) {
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
        Board b(k.rows);
        std::vector<int> group = GameScene::findGroup(b.cells, k.row, k.col);
        EXPECT_EQ(group.size(), k.size) << k.name;
        // The set drops repeats. Without this check, a search that missed one cell and listed
        // another twice would still have the right size.
        EXPECT_EQ(asSet(group).size(), group.size()) << k.name << ": a cell found twice";
        if (!group.empty()) {
            EXPECT_EQ(group.front(), k.row * 10 + k.col) << k.name << ": the tapped star comes first";
        }
        for (int cell : group) EXPECT_EQ(b.cells[cell / 10][cell % 10], b.cells[k.row][k.col]) << k.name;
    }
}

TEST(BoardRulesTest, GroupOrderIsDepthFirstLeftRightUpDown) {
    // Tap at (0,0) of a 2 x 2 block: right arm to (0,1), its up arm to (1,1),
    // that one's left arm to (1,0).
    Board b({"11", "11"});
    // The search goes on from the last star found: 10 lies directly above 0 but comes last,
    // reached through 1 and 11. A breadth-first search would find the same cells in another order
    // and fail here.
    EXPECT_EQ(GameScene::findGroup(b.cells, 0, 0), (std::vector<int>{0, 1, 11, 10}));
    // From (1,1): left to (1,0), its down arm to (0,0), that one's right arm to (0,1).
    EXPECT_EQ(GameScene::findGroup(b.cells, 1, 1), (std::vector<int>{11, 10, 0, 1}));
}

namespace {

// Replays moves on a grid of tile ids; false when a move leaves an empty
// cell, skips a cell or lands on an occupied one.
bool replay(int ids[10][10], const std::vector<GameScene::CellMove>& moves, bool vertical) {
    for (const auto& m : moves) {
        // Both differences are from minus to, so a legal step is +1 one way and 0 the other: one
        // row down or one column left. Row 4 to row 2 gives dr = 2 and is refused.
        int dr = m.fromRow - m.toRow, dc = m.fromCol - m.toCol;
        if (vertical ? (dr != 1 || dc != 0) : (dr != 0 || dc != 1)) return false;
        // Each move is checked against the grid as the earlier ones left it, so order counts: a
        // tile can enter a cell only after the tile there has moved out.
        if (ids[m.fromRow][m.fromCol] == 0 || ids[m.toRow][m.toCol] != 0) return false;
        ids[m.toRow][m.toCol] = ids[m.fromRow][m.fromCol];
        ids[m.fromRow][m.fromCol] = 0;
    }
    return true;
}

}  // namespace

TEST(BoardRulesTest, GravityOnRandomBoardsKeepsEachColumnsOrderAndClosesEveryGap) {
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        Grid b, before;
        // Ids run from 1 to at most 100 because 0 marks an empty cell, hence 101 entries.
        int ids[10][10], typeOfId[101] = {};
        int next = 1;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                b[r][c] = rng() % 3 == 0 ? 0 : int(rng() % 5) + 1;
                before[r][c] = b[r][c];
                ids[r][c] = b[r][c] ? next : 0;
                if (b[r][c]) typeOfId[next++] = b[r][c];
            }
        // `fallMoves` settles `b` in place and returns the steps that lead there. Replaying them
        // on `ids`, which still has the old layout, gives a second result to compare with `b`.
        auto moves = GameScene::fallMoves(b);
        ASSERT_TRUE(replay(ids, moves, true)) << "round " << round;
        for (int c = 0; c < 10; ++c) {
            std::vector<int> was, now;
            for (int r = 0; r < 10; ++r) {
                if (before[r][c]) was.push_back(before[r][c]);
                if (b[r][c]) now.push_back(b[r][c]);
            }
            // Stars are collected from the bottom up with gaps left out, so equal lists mean that
            // none was lost, recoloured or moved past one of another colour.
            ASSERT_EQ(was, now) << "column " << c << " changed its stars";
            for (int r = 0; r < 10; ++r) {
                ASSERT_EQ(b[r][c] != 0, r < int(now.size())) << "gap in column " << c;
                ASSERT_EQ(ids[r][c] ? typeOfId[ids[r][c]] : 0, b[r][c]) << "tiles and array differ";
            }
        }
    }
}

TEST(BoardRulesTest, AStarFallsOneMovePerEmptyCellBelowIt) {
    Board b({"2", ".", ".", ".", "1"});  // rows 4..0 of column 0: a 3-deep hole
    auto moves = GameScene::fallMoves(b.cells);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].fromRow, 4);
    EXPECT_EQ(moves[2].toRow, 1);
    EXPECT_EQ(b.cells[1][0], 2);
    EXPECT_EQ(b.cells[4][0], 0);
    Board settled({"1234512345"});
    EXPECT_TRUE(GameScene::fallMoves(settled.cells).empty());
}

TEST(BoardRulesTest, CompactionShiftsColumnsLeftByTheEmptyColumnsBeforeThem) {
    struct Case {
        const char* name;
        BoardRows rows;
        std::map<int, int> shiftOfColumn;  // original column -> places moved
    };
    // In the last case columns 1, 3, 4, 6, 7 and 8 are empty, so column 2 moves 1 place, column 5
    // moves 3 and column 9 moves 6, ending in column 3.
    const Case cases[] = {
        {"column 0 empty", {".123451234", ".123451234"}, {{1, 1}, {5, 1}, {9, 1}}},
        {"columns 3 and 4 empty", {"123..12345", "123..12345"}, {{0, 0}, {2, 0}, {5, 2}, {9, 2}}},
        {"nothing empty", {"1234512345"}, {{0, 0}, {9, 0}}},
        {"uneven heights", {"1....2....", "1.3..2...4"}, {{2, 1}, {5, 3}, {9, 6}}},
    };
    for (const Case& k : cases) {
        Board b(k.rows);
        Grid before;
        int ids[10][10];
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                before[r][c] = b.cells[r][c];
                // Adding 100 keeps the star in cell 0 apart from the 0 that means empty, and the
                // id still tells the original cell: 105 came from row 0, column 5.
                ids[r][c] = b.cells[r][c] ? 100 + r * 10 + c : 0;
            }
        auto moves = GameScene::compactMoves(b.cells);
        ASSERT_TRUE(replay(ids, moves, false)) << k.name;
        for (auto [col, shift] : k.shiftOfColumn)
            for (int r = 0; r < 10 && before[r][col]; ++r) {
                EXPECT_EQ(ids[r][col - shift], 100 + r * 10 + col) << k.name << " column " << col;
                EXPECT_EQ(b.cells[r][col - shift], before[r][col]) << k.name;
            }
        // Non-empty columns are contiguous from column 0.
        bool seenEmpty = false;
        for (int c = 0; c < 10; ++c) {
            // The bottom cell speaks for its whole column, as these boards have no gap under a
            // star. From the first empty column on, everything to the right must be empty too.
            if (b.cells[0][c] == 0) seenEmpty = true;
            for (int r = 0; r < 10 && seenEmpty; ++r) EXPECT_EQ(b.cells[r][c], 0) << k.name << " column " << c;
        }
    }
}

TEST(BoardRulesTest, MoveCheckFindsAnyAdjacentPairAndNothingElse) {
    BoardRows checker;
    for (int r = 0; r < 10; ++r) checker.push_back(r % 2 ? "1212121212" : "2121212121");
    EXPECT_FALSE(GameScene::hasPair(Board(checker).cells));
    EXPECT_FALSE(GameScene::hasPair(Board({}).cells));
    EXPECT_FALSE(GameScene::hasPair(Board({"1.1", ".1."}).cells)) << "diagonal only";

    // A single pair placed anywhere on the checkerboard, with empties around it.
    struct Pair { int r1, c1, r2, c2; };
    for (Pair p : {Pair{0, 0, 0, 1}, Pair{9, 8, 9, 9}, Pair{8, 9, 9, 9}, Pair{4, 4, 5, 4}, Pair{0, 5, 1, 5}}) {
        Board b(checker);
        b.cells[p.r2][p.c2] = b.cells[p.r1][p.c1];
        EXPECT_TRUE(GameScene::hasPair(b.cells)) << p.r1 << "," << p.c1 << " - " << p.r2 << "," << p.c2;
    }
}

TEST(BoardRulesTest, BombSquareIsClippedAtEdgesCornersAndEmptyCells) {
    Board full(BoardRows(10, "1234512345"));
    struct Case { int row, col; size_t size; };
    // Inside the board the square has 3 x 3 = 9 cells; an edge cuts off one line and leaves 6, a
    // corner cuts off two and leaves 4.
    for (Case k : {Case{5, 5, 9}, Case{0, 0, 4}, Case{0, 9, 4}, Case{9, 0, 4}, Case{9, 9, 4}, Case{0, 5, 6},
                   Case{9, 4, 6}, Case{3, 0, 6}, Case{6, 9, 6}}) {
        auto cells = GameScene::bombArea(full.cells, k.row, k.col);
        EXPECT_EQ(cells.size(), k.size) << k.row << "," << k.col;
        EXPECT_EQ(cells.front(), k.row * 10 + k.col);
        for (int cell : cells) {
            EXPECT_LE(std::abs(cell / 10 - k.row), 1);
            EXPECT_LE(std::abs(cell % 10 - k.col), 1);
        }
    }
    // Order of the neighbours: above, above right, above left, below, below right, below left, right, left.
    EXPECT_EQ(GameScene::bombArea(full.cells, 5, 5), (std::vector<int>{55, 65, 66, 64, 45, 46, 44, 56, 54}));
    // Next to empty cells only the occupied ones go.
    Board sparse({"1..", ".2.", "..3"});
    // The three stars differ in colour yet go together, so colour plays no part: 11 is the centre,
    // 20 lies above left and 2 below right.
    EXPECT_EQ(GameScene::bombArea(sparse.cells, 1, 1), (std::vector<int>{11, 20, 2}));
}
