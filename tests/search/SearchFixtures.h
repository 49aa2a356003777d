// Shared by the search tests: seeded random boards of any size, work
// budgets, boards of a table, and the rule sets as test names.
#pragma once

#include "core/search/Board.h"
#include "core/search/Search.h"

#include <cstdint>
#include <random>
#include <string>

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

}  // namespace lumora::search::fixtures
