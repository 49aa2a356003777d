// The search in steps: whatever the size of its steps, even a unit at a
// time, it ends with the line and node count of one call of run(), and each
// step stays within its work (to a board's children), the work between two
// levels counted in.
#include "SearchFixtures.h"
#include "core/search/Replay.h"
#include "core/search/Search.h"

#include <gtest/gtest.h>

#include <string>

using namespace lumora::search;

namespace {

using fixtures::Case;
using fixtures::nodes;

class SearchSteps : public ::testing::TestWithParam<RuleSet> {};

TEST_P(SearchSteps, EndWithTheLineAndNodesOfOneRun) {
    const RuleSet rules = GetParam();
    // A pass cut short mid-level, several passes, the game's hint (under
    // the standard scoring also rounds of searching again), a board small
    // enough to be searched to the end.
    const Case cases[] = {{15, 15, 5, 400}, {15, 15, 5, 30000}, {10, 10, 5, kHintNodes}, {6, 3, 2, 10000}};
    unsigned seed = 3;
    for (const Case& c : cases) {
        const Board board = fixtures::randomBoard(c.width, c.height, c.colours, seed++);
        Search whole(board, rules, nodes(c.nodes));
        const Line expected = whole.run();
        const uint64_t childrenOfABoard = uint64_t(c.width * c.height / 2);
        for (uint64_t work : {1ull, 7ull, 300ull, 5000ull}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " budget " +
                         std::to_string(c.nodes) + ", steps of " + std::to_string(work));
            Search stepped(board, rules, nodes(c.nodes));
            uint64_t steps = 0, before = 0, widest = 0;
            while (!stepped.step(work)) {
                ++steps;
                widest = std::max(widest, stepped.work() - before);
                before = stepped.work();
            }
            EXPECT_TRUE(stepped.done());
            // Also where a pass starts or a level ends: a step never does a
            // whole beam's buffers, ranking or boards at once.
            EXPECT_LE(widest, work + childrenOfABoard);
            const Line line = stepped.best();
            EXPECT_EQ(line.moves, expected.moves);
            EXPECT_EQ(line.score, expected.score);
            EXPECT_EQ(stepped.nodes(), whole.nodes());
            // Tiny steps really are that small: many steps, not a few levels.
            if (work == 1) {
                EXPECT_GE(steps, stepped.work() / (childrenOfABoard + 1));
            }
            EXPECT_TRUE(stepped.step(work));  // an ended search stays ended
            EXPECT_EQ(stepped.nodes(), whole.nodes());
        }
    }
}

TEST_P(SearchSteps, RunGoesOnFromTheStepsBefore) {
    const RuleSet rules = GetParam();
    const Board board = fixtures::randomBoard(12, 12, 4, 8);
    const Line expected = bestLine(board, rules, nodes(20000));
    Search search(board, rules, nodes(20000));
    for (int i = 0; i < 40; ++i) search.step(97);
    EXPECT_FALSE(search.done());
    const Line line = search.run();
    EXPECT_EQ(line.moves, expected.moves);
    EXPECT_EQ(line.score, expected.score);
}

INSTANTIATE_TEST_SUITE_P(AllRules, SearchSteps,
                         ::testing::Values(RuleSet::Standard, RuleSet::Lumora, RuleSet::LumoraRefill),
                         [](const auto& info) { return fixtures::ruleSetTestName(info.param); });

TEST(SearchSteps, CancelEndsASearchInStepsWithASoundLine) {
    const Board board = fixtures::randomBoard(15, 15, 5, 2);
    Budget endless;
    endless.seconds = 1e6;
    Search search(board, RuleSet::Lumora, endless);
    for (int i = 0; i < 50; ++i) ASSERT_FALSE(search.step(200));
    search.cancel();
    int more = 0;
    while (!search.step(200)) ASSERT_LT(++more, 1000);  // the playout of the pass it stopped in
    const Line line = search.best();
    const ReplayResult r = replayLine(board, RuleSet::Lumora, line.moves);
    EXPECT_TRUE(r.legal && r.ended);
    EXPECT_EQ(r.score, line.score);
}

TEST(SearchStepThreads, ManyThreadsInStepsGiveSoundLinesWithinTheBudget) {
    for (RuleSet rules : {RuleSet::Standard, RuleSet::Lumora, RuleSet::LumoraRefill}) {
        const Board board = fixtures::randomBoard(15, 15, 5, 6);
        Search search(board, rules, nodes(40000, 4));
        while (!search.step(50)) {
        }
        const Line line = search.best();
        const ReplayResult r = replayLine(board, rules, line.moves);
        EXPECT_TRUE(r.legal && r.ended) << ruleSetName(rules);
        EXPECT_EQ(r.score, line.score);
        EXPECT_LT(search.nodes(), 40000u + 4 * 15 * 15 / 2 + 1);
    }
}

}  // namespace
