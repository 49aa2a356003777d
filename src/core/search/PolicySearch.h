// Nested rollout policy adaptation over the beam: the beam search first,
// with a share of the budget, then a nested search of random playouts whose
// policy learns from the best lines found, the beam's line the first of them.
//
// A playout plays the board to its end, choosing each move with a weight of
// e^(policy of the move + bias): the policy is a number for each move code
// (the colour and the cells the group covers, so a group met again in
// another line is the same move), the bias leaves the start's most frequent
// colour for last. A search of level L runs `iterations` searches of level
// L - 1, each from a copy of its policy, and after each one moves its policy
// towards the best line it holds (raising the moves that line played, lowering
// the others in proportion to how likely they were); level 0 is one playout.
// The search of the top level begins with the beam's line as its best, so
// its policy learns that line first and the levels below search around it,
// and starts again (the best line kept) while the budget lasts.
//
// Budget: one node is one position a playout or an adaptation reaches (its
// groups listed), so a work budget gives the same line on every run. Memory:
// one table of move codes for each level (2^16 entries of 12 bytes, 768 KiB
// each) and the lines held, bounded by the levels; a code that finds its
// level's table full is played with policy 0 and learnt no further.
#pragma once

#include "core/search/Search.h"

#include <memory>

namespace lumora::search {

struct PolicyOptions {
    int level = 2;
    int iterations = 100;    // searches of the level below, each level
    double alpha = 1;        // the step of each adaptation
    double beamShare = 0.5;  // of the budget, for the beam that gives the first line
    double tabuBias = 3;     // the start's most frequent colour weighs e^-tabuBias while others are left
    bool seedEveryLevel = false;  // every level begins with the best line so far, not only the top
};

class PolicySearch {
public:
    PolicySearch(const Board& board, RuleSet rules, const Budget& budget, const PolicyOptions& options = {});
    ~PolicySearch();
    PolicySearch(const PolicySearch&) = delete;
    PolicySearch& operator=(const PolicySearch&) = delete;

    // Searches until the budget is spent or cancel() is called; the line
    // always plays the board to its end.
    Line run();
    void cancel();
    Line best() const;  // the best whole line so far
    uint64_t nodes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumora::search
