// Measures the search on chosen boards of a file with chosen weights, one
// board per line: index, score, nodes, seconds. Used to choose the method and
// its weights (see README.md beside this file).
//   search_tune FILE RULES (--time S | --nodes N) [--threads T] [--colours W]
//               [--groups W] [--singles W] [--seed N] [--boards 1,2,...]
//   search_tune FILE RULES --greedy 1    the largest group first, for comparison
//   search_tune --lumora100 SECONDS FIRST LAST   seeded 10 x 10 boards, 5 colours, lumora
//       rules: per board the hint's line, the line of SECONDS, the player who always takes
//       the hint, the player who always takes the largest group, the hint's processor
//       milliseconds (slowest); with a sixth argument HINT_NODES only the hint's line at that budget
#include "core/search/PolicySearch.h"
#include "core/search/Portfolio.h"
#include "core/search/Replay.h"
#include "core/search/Search.h"
#include "solve/BoardFile.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <time.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace lumora;

namespace {

// Always the largest group (the first of equal ones in reading order from the bottom left).
int64_t greedyScore(const search::Board& start, search::RuleSet rules) {
    std::vector<search::Move> line;
    search::ReplayResult now = search::replayLine(start, rules, line);
    for (;;) {
        int bestRemoved = 0;
        search::Move best;
        for (int r = 0; r < start.height; ++r)
            for (int c = 0; c < start.width; ++c) {
                line.push_back({r, c});
                const search::ReplayResult after = search::replayLine(now.board, rules, {line.back()});
                line.pop_back();
                const int removed = now.board.stones() - after.board.stones();
                if (after.legal && removed > bestRemoved) bestRemoved = removed, best = {r, c};
            }
        if (bestRemoved == 0) return search::replayLine(start, rules, line).score;
        line.push_back(best);
        now = search::replayLine(start, rules, line);
    }
}

// Processor time of this thread: the hint's cost without the machine's other load.
double cpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The largest group's first cell in reading order from the bottom left.
bool largestGroup(const search::Board& board, search::RuleSet rules, search::Move& out) {
    int bestRemoved = 0;
    for (int r = 0; r < board.height; ++r)
        for (int c = 0; c < board.width; ++c) {
            const search::ReplayResult after = search::replayLine(board, rules, {search::Move{r, c}});
            const int removed = board.stones() - after.board.stones();
            if (after.legal && removed > bestRemoved) bestRemoved = removed, out = {r, c};
        }
    return bestRemoved > 0;
}

int64_t playAlways(const search::Board& start, search::RuleSet rules, bool hint, double& slowestMs) {
    std::vector<search::Move> line;
    search::Board board = start;
    for (;;) {
        search::Move m;
        const double cpu0 = cpuMs();
        const bool any = hint ? search::hintMove(board, rules, m) : largestGroup(board, rules, m);
        const double ms = cpuMs() - cpu0;
        if (hint) slowestMs = std::max(slowestMs, ms);
        if (!any) return search::replayLine(start, rules, line).score;
        line.push_back(m);
        board = search::replayLine(board, rules, {m}).board;
    }
}

int lumora100(double seconds, int first, int last, uint64_t hintNodes) {
    const auto rules = search::RuleSet::Lumora;
    for (int k = first; k <= last; ++k) {
        std::mt19937 rng{unsigned(k)};
        search::Board board(10, 10);
        for (uint8_t& c : board.cells) c = uint8_t(1 + rng() % 5);
        search::Budget timed;
        timed.seconds = seconds;
        search::Budget hint = search::hintBudget();
        if (hintNodes > 0) hint.nodes = hintNodes;
        // Other weights for a trial: LUMORA_TUNE_WEIGHTS=colours,groups,singles,spread
        if (const char* w = std::getenv("LUMORA_TUNE_WEIGHTS")) {
            hint.weights = search::defaultWeights(rules);
            std::sscanf(w, "%lf,%lf,%lf,%lf", &hint.weights->colours, &hint.weights->groups,
                        &hint.weights->singles, &hint.weights->spread);
        }
        const double cpu0 = cpuMs();
        // LUMORA_TUNE_POLICY=1: the hint's line from the nested policy search
        // at the same budget of nodes, to compare with the beam's.
        const char* policyEnv = std::getenv("LUMORA_TUNE_POLICY");
        const bool policyHint = policyEnv && std::string(policyEnv) == "1";
        const int64_t hintLine = policyHint ? search::PolicySearch(board, rules, hint).run().score
                                            : search::bestLine(board, rules, hint).score;
        double slowest = cpuMs() - cpu0;
        const int64_t timedLine = seconds > 0 ? search::bestLine(board, rules, timed).score : 0;
        const bool players = hintNodes == 0;
        const int64_t hintPlayer = players ? playAlways(board, rules, true, slowest) : 0;
        const int64_t greedyPlayer = players ? playAlways(board, rules, false, slowest) : 0;
        std::printf("%d %lld %lld %lld %lld %.1f\n", k, (long long)hintLine, (long long)timedLine,
                    (long long)hintPlayer, (long long)greedyPlayer, slowest);
        std::fflush(stdout);
    }
    return 0;
}

// One stone of each group of two or more, in reading order from the bottom left.
std::vector<search::Move> groupsOf(const search::Board& b) {
    std::vector<search::Move> out;
    std::vector<int> mark(b.cells.size(), 0);
    for (int r = 0; r < b.height; ++r)
        for (int c = 0; c < b.width; ++c) {
            if (mark[size_t(r) * b.width + c] || b.at(r, c) == 0) continue;
            std::vector<search::Move> open{{r, c}};
            mark[size_t(r) * b.width + c] = 1;
            size_t n = 0;
            while (!open.empty()) {
                const search::Move m = open.back();
                open.pop_back();
                ++n;
                const search::Move around[4] = {{m.row + 1, m.col}, {m.row - 1, m.col}, {m.row, m.col + 1}, {m.row, m.col - 1}};
                for (const search::Move& x : around) {
                    if (x.row < 0 || x.row >= b.height || x.col < 0 || x.col >= b.width) continue;
                    const size_t at = size_t(x.row) * b.width + x.col;
                    if (mark[at] || b.at(x.row, x.col) != b.at(r, c)) continue;
                    mark[at] = int(out.size()) + 2;
                    open.push_back(x);
                }
            }
            mark[size_t(r) * b.width + c] = int(out.size()) + 2;
            if (n >= 2) out.push_back({r, c});
            else mark[size_t(r) * b.width + c] = 1;
        }
    return out;
}

// Nested Monte-Carlo search, level 1, with the beam as the playout: a first
// beam gives the line; then at each position along the best line every other
// move is tried with a beam of its own, and the best line so far followed.
search::Line nestedBeam(const search::Board& start, search::RuleSet rules, uint64_t nodes, double seedShare,
                        const search::Weights& childWeights, uint64_t& used) {
    search::Budget b;
    b.nodes = std::max<uint64_t>(1, uint64_t(double(nodes) * seedShare));
    search::Search first(start, rules, b);
    search::Line best = first.run();
    used = first.nodes();
    for (size_t d = 0; d < best.moves.size() && used < nodes; ++d) {
        const std::vector<search::Move> prefix(best.moves.begin(), best.moves.begin() + long(d));
        const search::ReplayResult at = search::replayLine(start, rules, prefix);
        const std::vector<search::Move> moves = groupsOf(at.board);
        const search::ReplayResult own = search::replayLine(at.board, rules, {best.moves[d]});
        std::vector<search::Move> others;
        for (const search::Move& m : moves) {
            const search::ReplayResult r = search::replayLine(at.board, rules, {m});
            if (r.board.cells != own.board.cells) others.push_back(m);
        }
        if (others.empty()) continue;
        const uint64_t perChild = std::max<uint64_t>(1, (nodes - used) / (best.moves.size() - d) / others.size());
        for (const search::Move& m : others) {
            const search::ReplayResult after = search::replayLine(at.board, rules, {m});
            search::Budget cb;
            cb.nodes = perChild;
            cb.weights = childWeights;
            search::Search child(after.board, rules, cb);
            const search::Line l = child.run();
            used += child.nodes();
            const int64_t total = at.score + after.score + l.score;
            if (total > best.score) {
                search::Line whole;
                whole.moves = prefix;
                whole.moves.push_back(m);
                whole.moves.insert(whole.moves.end(), l.moves.begin(), l.moves.end());
                whole.score = total;
                best = whole;
            }
        }
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 5 || argc == 6) && std::string(argv[1]) == "--lumora100")
        return lumora100(std::atof(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                         argc == 6 ? std::strtoull(argv[5], nullptr, 10) : 0);
    if (argc < 3) {
        std::fprintf(stderr, "usage: search_tune FILE RULES [options]\n");
        return 2;
    }
    auto rules = search::parseRuleSet(argv[2]);
    if (!rules) return 2;
    search::Budget budget;
    budget.weights = search::defaultWeights(*rules);
    std::vector<int> picked;
    bool greedy = false;
    bool portfolio = false;
    double firstShare = 0.7;
    int laterRounds = 2;
    int searches = 0, firstSearches = 0;
    double nested = 0;  // > 0: nestedBeam with this share for the first beam
    bool policy = false;
    search::PolicyOptions policyOptions;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const char* v = argv[i + 1];
        if (opt == "--time") budget.seconds = std::atof(v);
        else if (opt == "--nodes") budget.nodes = std::strtoull(v, nullptr, 10);
        else if (opt == "--threads") budget.threads = std::atoi(v);
        else if (opt == "--colours") budget.weights->colours = std::atof(v);
        else if (opt == "--groups") budget.weights->groups = std::atof(v);
        else if (opt == "--singles") budget.weights->singles = std::atof(v);
        else if (opt == "--spread") budget.weights->spread = std::atof(v);
        else if (opt == "--portfolio") portfolio = std::atoi(v) != 0;
        else if (opt == "--first") firstShare = std::atof(v);
        else if (opt == "--rounds") laterRounds = std::atoi(v);
        else if (opt == "--searches-a-round") searches = std::atoi(v);
        else if (opt == "--first-searches") firstSearches = std::atoi(v);
        else if (opt == "--nested") nested = std::atof(v);
        else if (opt == "--policy") policy = std::atoi(v) != 0;
        else if (opt == "--policy-level") policyOptions.level = std::atoi(v);
        else if (opt == "--policy-iterations") policyOptions.iterations = std::atoi(v);
        else if (opt == "--policy-share") policyOptions.beamShare = std::atof(v);
        else if (opt == "--policy-alpha") policyOptions.alpha = std::atof(v);
        else if (opt == "--policy-tabu") policyOptions.tabuBias = std::atof(v);
        else if (opt == "--policy-seed-all") policyOptions.seedEveryLevel = std::atoi(v) != 0;
        else if (opt == "--greedy") greedy = std::atoi(v) != 0;
        else if (opt == "--bonus") budget.weights->bonus = std::atof(v);
        else if (opt == "--keep") budget.weights->keep = std::atof(v);
        else if (opt == "--tabu") budget.weights->tabu = std::atoi(v);
        else if (opt == "--suffix") budget.weights->suffix = std::atof(v);
        else if (opt == "--searches") budget.weights->suffixSearches = std::atoi(v);
        else if (opt == "--lanes") budget.weights->lanes = std::atoi(v);
        else if (opt == "--seed") budget.seed = std::strtoull(v, nullptr, 10);
        else if (opt == "--boards") {
            std::stringstream list(v);
            for (std::string n; std::getline(list, n, ',');) picked.push_back(std::atoi(n.c_str()));
        } else {
            std::fprintf(stderr, "unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    std::ifstream in(argv[1]);
    std::vector<search::Board> boards;
    std::string error;
    if (!solve::readBoards(in, *rules, boards, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (picked.empty())
        for (size_t k = 0; k < boards.size(); ++k) picked.push_back(int(k) + 1);
    for (int k : picked) {
        if (k < 1 || k > int(boards.size())) continue;
        if (greedy) {
            std::printf("%d %lld 0 0\n", k, (long long)greedyScore(boards[size_t(k - 1)], *rules));
            continue;
        }
        const auto t0 = std::chrono::steady_clock::now();
        search::Line line;
        uint64_t nodes = 0;
        if (policy) {
            search::PolicySearch p(boards[size_t(k - 1)], *rules, budget, policyOptions);
            line = p.run();
            nodes = p.nodes();
        } else if (nested > 0) {
            line = nestedBeam(boards[size_t(k - 1)], *rules, budget.nodes, nested, *budget.weights, nodes);
        } else if (portfolio) {
            search::Portfolio p(boards[size_t(k - 1)], *rules, budget);
            p.setRounds(firstShare, laterRounds);
            p.setSearches(searches, firstSearches);
            line = p.run();
            nodes = p.nodes();
        } else {
            search::Search s(boards[size_t(k - 1)], *rules, budget);
            line = s.run();
            nodes = s.nodes();
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%d %lld %llu %.2f\n", k, (long long)line.score, (unsigned long long)nodes, secs);
        std::fflush(stdout);
    }
    return 0;
}
