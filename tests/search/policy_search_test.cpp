// The nested policy search over the beam: its lines are whole, legal and
// score what they say, never below the beam's line it starts from; a work
// budget gives the same line every run, on one thread or many; cancel() ends it.
#include "SearchFixtures.h"
#include "core/search/PolicySearch.h"

#include <gtest/gtest.h>

using namespace lumora::search;

namespace {

using fixtures::expectSound;
using fixtures::nodes;

Line policyLine(const Board& board, RuleSet rules, const Budget& budget, const PolicyOptions& options = {}) {
    PolicySearch search(board, rules, budget, options);
    return search.run();
}

class PolicySearchRules : public ::testing::TestWithParam<RuleSet> {};

TEST_P(PolicySearchRules, LinesAreSoundAndNeverBelowTheBeamTheyStartFrom) {
    const RuleSet rules = GetParam();
    for (const fixtures::Case c : {fixtures::Case{10, 10, 5, 40000}, {12, 12, 4, 60000}, {15, 15, 5, 80000}})
        for (unsigned seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " seed " + std::to_string(seed));
            const Board board = fixtures::randomBoard(c.width, c.height, c.colours, seed);
            PolicyOptions options;
            options.beamShare = 0.5;
            // The beam's share of the budget alone gives the line the nested search starts from.
            const Line beam = bestLine(board, rules, nodes(c.nodes / 2));
            PolicySearch search(board, rules, nodes(c.nodes), options);
            const Line line = search.run();
            expectSound(board, rules, line);
            EXPECT_GE(line.score, beam.score);
            // The whole budget is spent, and overrun by at most one playout and its adaptations.
            EXPECT_GE(search.nodes(), c.nodes);
            EXPECT_LE(search.nodes(), c.nodes + uint64_t(c.width * c.height));
        }
}

TEST_P(PolicySearchRules, WithoutTheBeamThePoliciesAloneFindWholeLines) {
    const RuleSet rules = GetParam();
    const Board board = fixtures::randomBoard(10, 10, 4, 7);
    PolicyOptions options;
    options.beamShare = 0;
    for (const int level : {1, 2, 3}) {
        options.level = level;
        options.iterations = 10;
        expectSound(board, rules, policyLine(board, rules, nodes(30000), options));
    }
}

INSTANTIATE_TEST_SUITE_P(AllRules, PolicySearchRules,
                         ::testing::Values(RuleSet::Standard, RuleSet::Lumora, RuleSet::LumoraRefill),
                         [](const auto& info) { return fixtures::ruleSetTestName(info.param); });

TEST(PolicySearch, TinyBoardsAndBudgets) {
    Board none(3, 2);  // a checkerboard: no group at all
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) none.at(r, c) = uint8_t(1 + (r + c) % 2);
    const Line empty = policyLine(none, RuleSet::Lumora, nodes(1000));
    EXPECT_TRUE(empty.moves.empty());
    EXPECT_EQ(empty.score, endBonus(RuleSet::Lumora, 6));  // no move: the bonus for 6 stars left is the line
    const Board one = fixtures::randomBoard(1, 6, 2, 3);
    expectSound(one, RuleSet::Standard, policyLine(one, RuleSet::Standard, nodes(1)));
    const Board big = fixtures::randomBoard(32, 32, 9, 5);
    expectSound(big, RuleSet::LumoraRefill, policyLine(big, RuleSet::LumoraRefill, nodes(20)));
}

TEST(PolicySearch, AWorkBudgetGivesTheSameLineEveryRun) {
    const Board board = fixtures::randomBoard(15, 15, 5, 42);
    const Line first = policyLine(board, RuleSet::Standard, nodes(60000));
    const Line again = policyLine(board, RuleSet::Standard, nodes(60000));
    EXPECT_EQ(again.moves, first.moves);
    EXPECT_EQ(again.score, first.score);
}

TEST(PolicySearchThreads, AWorkBudgetGivesTheSameLineEveryRun) {
    const Board board = fixtures::randomBoard(15, 15, 5, 43);
    const Line first = policyLine(board, RuleSet::Standard, nodes(90000, 3));
    expectSound(board, RuleSet::Standard, first);
    for (int k = 0; k < 2; ++k) {
        const Line again = policyLine(board, RuleSet::Standard, nodes(90000, 3));
        EXPECT_EQ(again.moves, first.moves);
        EXPECT_EQ(again.score, first.score);
    }
}

TEST(PolicySearchThreads, CancelStopsAnEndlessRunWithASoundLine) {
    fixtures::expectCancelEndsAnEndlessRun<PolicySearch>(1);
    fixtures::expectCancelEndsAnEndlessRun<PolicySearch>(3);
}

}  // namespace
