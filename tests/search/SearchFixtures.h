// Shared by the search tests: seeded random boards of any size, work
// budgets, boards of a table, the rule sets as test names, and the checks
// that a line is sound and that cancel() ends a run.
#pragma once

#include "core/search/Board.h"
#include "core/search/Replay.h"
#include "core/search/Search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <thread>

namespace lumora::search::fixtures {

inline Board randomBoard(int width, int height, int colours, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> colour(1, colours);
    Board b(width, height);
    for (uint8_t& c : b.cells) c = uint8_t(colour(rng));
    return b;
}

inline Budget nodes(uint64_t n, int threads = 1, uint64_t seed = 1) {
    Budget b;
    b.nodes = n;
    b.threads = threads;
    b.seed = seed;
    return b;
}

// A random board of a table of cases, and the budget to search it with.
struct Case {
    int width, height, colours;
    uint64_t nodes;
};

// For INSTANTIATE_TEST_SUITE_P over the rule sets.
inline std::string ruleSetTestName(RuleSet rules) {
    std::string n(ruleSetName(rules));
    for (char& ch : n)
        if (ch == '-') ch = '_';
    return n;
}

// The line is legal, plays the board to its end and scores what it says.
inline void expectSound(const Board& board, RuleSet rules, const Line& line) {
    const ReplayResult r = replayLine(board, rules, line.moves);
    ASSERT_TRUE(r.legal) << "move " << r.illegalMove << " of " << line.moves.size();
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.score, line.score);
}

// A search (Search or Portfolio) with an endless time budget: best() is sound
// while it runs, and cancel() ends run() with a sound line.
template <class Searcher>
void expectCancelEndsAnEndlessRun(int threads) {
    const Board board = randomBoard(15, 15, 5, 11);
    Budget budget;
    budget.seconds = 1e6;  // only cancel() ends it
    budget.threads = threads;
    Searcher search(board, RuleSet::Standard, budget);
    Line result;
    std::thread runner([&] { result = search.run(); });
    while (search.best().moves.empty()) std::this_thread::yield();
    expectSound(board, RuleSet::Standard, search.best());
    search.cancel();
    runner.join();
    expectSound(board, RuleSet::Standard, result);
    EXPECT_GE(result.score, 0);
}

}  // namespace lumora::search::fixtures
