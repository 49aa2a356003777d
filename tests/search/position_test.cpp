// The search's own board against the plain replay: the same moves leave the
// same board and score the same under every rule set.
#include "SearchFixtures.h"
#include "core/search/Position.h"
#include "core/search/Replay.h"

#include <gtest/gtest.h>

#include <random>

using namespace lumora::search;
using namespace lumora::search::detail;

namespace {

// Plays random games to their end on the search's cells and checks every position against slower
// counts and the plain replay. Each move is made twice, on the compact cells and on the bordered
// ones, and both must leave the same board; the bordered result then becomes the next position.
// The counts kept up from the move are compared with a full recount. The compact cells run column
// by column, so toBoard reads row r of column c at c * height + r. Smaller tests below pin down
// column closing, the score tables and refused moves with fixed numbers.
Board toBoard(const Geometry& g, const uint8_t* cells) {
    Board b(g.width, g.height);
    for (int c = 0; c < g.width; ++c)
        for (int r = 0; r < g.height; ++r) b.at(r, c) = cells[c * g.height + r];
    return b;
}

// The counts the estimate uses, found the slow way: stones, stones without a
// neighbour of their colour, and the groups (single stones included) of each colour.
void expectCountsOf(const Board& b, const Analysis& a) {
    int stones = 0, singles = 0, groups = 0;
    int colourCount[kMaxColours + 1] = {}, colourGroups[kMaxColours + 1] = {};
    // A label of -1 marks a cell no flood fill has reached yet; empty cells keep it.
    std::vector<int> label(b.cells.size(), -1);
    for (int r = 0; r < b.height; ++r)
        for (int c = 0; c < b.width; ++c) {
            const uint8_t v = b.at(r, c);
            if (v == 0) continue;
            ++stones;
            ++colourCount[v];
            // The bounds are tested before the cell is read, so callers may pass positions just
            // outside the board.
            const auto same = [&](int rr, int cc) {
                return rr >= 0 && cc >= 0 && rr < b.height && cc < b.width && b.at(rr, cc) == v;
            };
            singles += !same(r + 1, c) && !same(r - 1, c) && !same(r, c + 1) && !same(r, c - 1);
            // Stones, colours and singles are counted above this check because they are per stone;
            // only the group count must skip a stone that an earlier fill has reached.
            if (label[size_t(r * b.width + c)] >= 0) continue;
            ++colourGroups[v];
            std::vector<std::pair<int, int>> todo{{r, c}};
            label[size_t(r * b.width + c)] = groups++;
            while (!todo.empty()) {
                const auto [pr, pc] = todo.back();
                todo.pop_back();
                for (const auto& [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (same(pr + dr, pc + dc) && label[size_t((pr + dr) * b.width + pc + dc)] < 0) {
                        // Labelling a cell when it is queued, not when it is taken out, keeps it
                        // from being queued twice.
                        label[size_t((pr + dr) * b.width + pc + dc)] = label[size_t(r * b.width + c)];
                        todo.push_back({pr + dr, pc + dc});
                    }
            }
        }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on.
    ASSERT_EQ(a.stones, stones);
    ASSERT_EQ(a.singles, singles);
    for (int v = 1; v <= kMaxColours; ++v) {
        ASSERT_EQ(a.colourCount[v], colourCount[v]) << "colour " << v;
        ASSERT_EQ(a.colourGroups[v], colourGroups[v]) << "colour " << v;
    }
}

class PositionRules : public ::testing::TestWithParam<RuleSet> {};

// The generator and the board seeds are fixed, so each rule set starts from the same 60 boards and
// a failure can be repeated.
TEST_P(PositionRules, RandomGamesMatchTheReplay) {
    const RuleSet rules = GetParam();
    std::mt19937 rng(7);
    // One scratch serves all calls and games, so anything left over from an earlier, larger board
    // would show up as a mismatch.
    Scratch scratch;
    Analysis analysis;
    const int sizes[][3] = {{15, 15, 5}, {10, 10, 5}, {7, 4, 3}, {1, 9, 2}, {12, 1, 2}, {20, 13, 7}};
    for (int game = 0; game < 60; ++game) {
        const auto* s = sizes[game % 6];
        // The column emptied below is 1 + game % (width - 2), never the first or last: game 5 is
        // 20 wide and empties column 6.
        Board start = fixtures::randomBoard(s[0], s[1], s[2], unsigned(game));
        // Some boards hold an empty column between others, which the first
        // move closes under the closing rules.
        if (game % 4 == 1 && start.width >= 3)
            for (int r = 0; r < start.height; ++r) start.at(r, 1 + game % (start.width - 2)) = 0;
        Geometry g{start.width, start.height, start.width * start.height, rules, closesColumns(rules)};
        std::vector<uint8_t> cells(size_t(g.cells));
        loadCells(start, cells.data());
        std::vector<Move> moves;
        int64_t score = 0;
        for (;;) {
            analyse(g, cells.data(), scratch, analysis);
            expectCountsOf(toBoard(g, cells.data()), analysis);
            // Leaving right after analyse means that analysis describes the final board, which the
            // checks after the loop rely on. Stones may still be left.
            if (analysis.groupCount == 0) break;
            const Group pick = analysis.groups[rng() % unsigned(analysis.groupCount)];
            // Undoes the column order: with a height of 15, cell 47 is row 2 of column 3.
            moves.push_back(Move{pick.cell % g.height, pick.cell / g.height});
            std::vector<uint8_t> compact = cells;
            ASSERT_EQ(applyMove(g, compact.data(), pick.cell, scratch), pick.size);
            // The bordered board's move gives the same board.
            std::vector<uint8_t> beforePad(static_cast<size_t>(kPaddedCells), 0), childPad;
            // beforePad stays as it was before the move, since the recount needs both boards; only
            // its copy is played on.
            padCells(g, cells.data(), beforePad.data());
            childPad = beforePad;
            ColumnSpan span;
            ASSERT_EQ(applyPaddedMove(g, childPad.data(), paddedCell(g, pick.cell), scratch, span), pick.size);
            // From here cells holds the board after the move, while analysis still describes the
            // one before it, as analyseAfterMove expects. The span it takes was filled by
            // applyPaddedMove.
            unpadCells(g, childPad.data(), cells.data());
            ASSERT_EQ(cells, compact);
            // Counting again only beside the move gives the counts of the whole board.
            Analysis after;
            analyseAfterMove(g, beforePad.data(), analysis, childPad.data(), span, scratch, after);
            expectCountsOf(toBoard(g, cells.data()), after);
            Analysis whole;
            analyse(g, cells.data(), scratch, whole);
            // expectCountsOf does not look at these two totals, so they are compared with a full
            // analysis.
            ASSERT_EQ(after.groupCount, whole.groupCount);
            ASSERT_EQ(after.groupPoints, whole.groupPoints);
            score += groupScore(rules, pick.size);
            // Replaying from the start after every move makes a mismatch name the first move that
            // went wrong.
            const ReplayResult r = replayLine(start, rules, moves);
            ASSERT_TRUE(r.legal);
            ASSERT_EQ(toBoard(g, cells.data()).cells, r.board.cells) << "game " << game << " move " << moves.size();
        }
        const ReplayResult r = replayLine(start, rules, moves);
        EXPECT_TRUE(r.ended);
        // The running score holds group points only; the replay's score also includes the end
        // bonus.
        EXPECT_EQ(r.score, score + endBonus(rules, analysis.stones));
        EXPECT_EQ(r.stonesLeft, analysis.stones);
    }
}

INSTANTIATE_TEST_SUITE_P(AllRules, PositionRules,
                         ::testing::Values(RuleSet::Standard, RuleSet::Lumora, RuleSet::LumoraRefill));

TEST(Position, ColumnsCloseOnlyUnderTheClosingRules) {
    // Column 1 is one group of two: clearing it leaves column 1 empty.
    Board b(3, 2);
    b.at(0, 0) = 1; b.at(1, 0) = 2;
    b.at(0, 1) = 3; b.at(1, 1) = 3;
    b.at(0, 2) = 4; b.at(1, 2) = 5;
    for (RuleSet rules : {RuleSet::Lumora, RuleSet::LumoraRefill}) {
        const ReplayResult r = replayLine(b, rules, {Move{0, 1}});
        ASSERT_TRUE(r.legal);
        // Under Lumora column 2 slides into the gap, so the 4 moves to column 1; under
        // LumoraRefill the gap stays and the 4 keeps its place.
        EXPECT_EQ(r.board.at(0, 1), rules == RuleSet::Lumora ? 4 : 0);
        EXPECT_EQ(r.board.at(0, 2), rules == RuleSet::Lumora ? 0 : 4);
    }
}

TEST(Rules, GroupScoresAndEndBonuses) {
    // These values fit (n - 2) squared for Standard, 10 * 10 = 100 for twelve stones, and 5 * n *
    // n for the other two, 5 * 100 = 500 for ten.
    EXPECT_EQ(groupScore(RuleSet::Standard, 2), 0);
    EXPECT_EQ(groupScore(RuleSet::Standard, 12), 100);
    EXPECT_EQ(groupScore(RuleSet::Lumora, 2), 20);
    EXPECT_EQ(groupScore(RuleSet::LumoraRefill, 10), 500);
    // The Lumora rows follow 2000 - 20 * left * left: 5 stones give 2000 - 500 = 1500, 9 give 380,
    // and 10 reach exactly 0.
    const struct { RuleSet rules; int left; int64_t bonus; } ends[] = {
        {RuleSet::Standard, 0, 1000}, {RuleSet::Standard, 1, 0},   {RuleSet::Lumora, 0, 2000},
        {RuleSet::Lumora, 5, 1500},   {RuleSet::Lumora, 9, 380},   {RuleSet::Lumora, 10, 0},
        {RuleSet::LumoraRefill, 0, 0}};
    for (const auto& e : ends) EXPECT_EQ(endBonus(e.rules, e.left), e.bonus) << e.left;
    for (const char* name : {"standard", "lumora", "lumora-refill"}) EXPECT_EQ(ruleSetName(*parseRuleSet(name)), name);
    EXPECT_FALSE(parseRuleSet("classic"));
}

TEST(Replay, RefusesMovesThatAreNoGroup) {
    Board b(2, 2);
    b.at(0, 0) = 1; b.at(0, 1) = 1; b.at(1, 0) = 2; b.at(1, 1) = 3;
    // Only the first move touches the pair; the next two hit single stones, and the last two lie
    // outside the board.
    const struct { Move move; bool legal; } cases[] = {
        {{0, 0}, true}, {{1, 0}, false}, {{1, 1}, false}, {{2, 0}, false}, {{0, -1}, false}};
    for (const auto& c : cases) {
        const ReplayResult r = replayLine(b, RuleSet::Lumora, {c.move});
        EXPECT_EQ(r.legal, c.legal) << c.move.row << "," << c.move.col;
        if (!c.legal) {
            // illegalMove is an index into the line, so a refused first move gives 0.
            EXPECT_EQ(r.illegalMove, 0);
        }
    }
    // After the pair is gone the two single stones end the board: 20 + 2000 - 20 * 4.
    EXPECT_EQ(replayLine(b, RuleSet::Lumora, {Move{0, 0}}).score, 20 + 1920);
    // A move on the emptied cell is refused.
    EXPECT_FALSE(replayLine(b, RuleSet::Lumora, {Move{0, 0}, Move{1, 1}}).legal);
}

}  // namespace
