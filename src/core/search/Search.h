// The best-move search: a wide beam search over whole lines of play, run
// again and wider while its budget lasts; under the research scoring the beam
// ranks in four lanes with neighbouring weights, and half the budget then goes
// to searching again from points along the best line, its first moves kept
// (the measurements that chose it are in bench/solver/README.md).
//
// Anytime and bounded: a time budget, a work budget in nodes (one node is one
// position reached and evaluated; the count is the same on every machine) or
// both, whichever ends first; best() gives the best line found so far from
// any thread, cancel() stops run() within one board of the beam. With a work
// budget the same board always gives the same line; threads share each level
// of the beam and keep what one thread keeps (of two ways to one board, or
// two lines of one score, the one met first in one thread's order), and the
// level where the budget runs out is expanded whole, so their line is one
// thread's line, or a better one found in that last level.
//
// Resumable: step() runs a bounded amount of the same search and returns,
// the next step() goes on where it stopped (between two boards of a level,
// two moves of a playout, or two pieces of the work where a pass starts or
// a level ends); a run in steps of any size ends with the same line and
// node count as run(). A page with one thread searches this way between
// its frames.
//
// Memory: the beam's width is capped so that its buffers stay under
// Budget::memoryBytes (512 MiB unless set); at width w on a board of c cells
// with t threads and L lanes it holds about w * (5 c + 170 t L + 140) bytes
// (two boards, the history of moves and the candidates of one level), all
// allocated before a pass of the beam starts; nothing is allocated while it
// runs.
//
// The game's hint: bestLine(board, rules, hintBudget()) run off the main
// thread (in a web page, in steps between frames); its first move is the
// hint. kHintNodes takes about 55 ms of one
// core of the build machine on a 10 x 10 board (under 65 ms at worst).
#pragma once

#include "core/search/Board.h"
#include "core/search/Rules.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace lumora::search {

// How the beam ranks positions: points so far, plus these shares of the
// points the board still holds. Chosen by measurement for each scoring (see
// defaultWeights).
struct Weights {
    double colours = 1;    // as if every colour were cleared in one group
    double groups = 0.5;   // the groups on the board now, each cleared as it is
    double singles = 30;   // points taken off for each stone without a partner
    double spread = 0.5;   // a colour in k pieces counts as 1 / k^spread of one group
    double keep = 0;       // the start's most frequent colour, as if cleared in one group
    double bonus = 0;      // the end bonus as if only the colours down to one stone stayed
    // Tabu colour: 1 = the start's most frequent colour, 2 = the board's most
    // frequent colour now; its groups are left alone while any other group is
    // left, so that it ends as one large group. 0 = every colour alike.
    int tabu = 0;
    // The share of the budget spent after the first search on searching
    // again from positions along the best line (its first moves kept).
    double suffix = 0;
    int suffixSearches = 4;  // how many, at evenly spaced points of the line
    // Lanes of the beam: each ranks the children by its own weights (these
    // and neighbours of them), and the next level takes the lanes' best in
    // turns, so that one beam follows the lines that several weights find.
    int lanes = 1;
    double laneDistance = 1;  // how far the lanes' weights lie from these (0: all alike)
};

Weights defaultWeights(RuleSet rules);

// With neither seconds nor nodes set, the hint's budget applies.
struct Budget {
    double seconds = 0;   // > 0: stop after this much wall-clock time
    uint64_t nodes = 0;   // > 0: stop after this many nodes
    int threads = 1;
    uint64_t seed = 1;    // breaks ties between equally ranked positions
    size_t memoryBytes = size_t(512) << 20;
    std::optional<Weights> weights;  // defaultWeights(rules) unless set
};

// The hint's work budget: one thread, a fixed number of nodes.
inline constexpr uint64_t kHintNodes = 150000;
inline Budget hintBudget() {
    Budget b;
    b.nodes = kHintNodes;
    return b;
}

class Search {
public:
    // The board must have no stone above an empty cell.
    Search(const Board& board, RuleSet rules, const Budget& budget);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Searches until the budget is spent or cancel() is called; returns the
    // best line, which always plays the board to its end. Goes on from the
    // steps run before, if any.
    Line run();
    // Searches on for about `work` units (at least one): a unit is a node,
    // a board expanded or built, a position a cut-short pass plays through,
    // or a piece of what lies between boards (a KiB of the beam allocated,
    // 64 candidates partitioned or 16 refound, one ranked). With one thread
    // a step runs over by at most one board's children; with threads the
    // merge where a level ends is done at once. True once the search has
    // ended; best() is then what run() would return. Call step(), run(),
    // done() and work() from one thread.
    bool step(uint64_t work);
    uint64_t work() const;  // the units done so far
    bool done() const;
    void cancel();
    Line best() const;
    uint64_t nodes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Runs a whole search and returns its line.
Line bestLine(const Board& board, RuleSet rules, const Budget& budget);

// The move the hint shows, or false when no group of two is left.
bool hintMove(const Board& board, RuleSet rules, Move& out);

}  // namespace lumora::search
