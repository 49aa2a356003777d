// Measures the search on chosen boards of a file with chosen weights, one
// board per line: index, score, nodes, seconds. Used to choose the method and
// its weights (see README.md beside this file).
//   search_tune FILE RULES (--time S | --nodes N) [--threads T] [--colours W]
//               [--groups W] [--singles W] [--seed N] [--boards 1,2,...]
//   search_tune FILE RULES --greedy 1    the largest group first, for comparison
#include "core/search/Replay.h"
#include "core/search/Search.h"
#include "solve/BoardFile.h"

#include <chrono>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: search_tune FILE RULES [options]\n");
        return 2;
    }
    auto rules = search::parseRuleSet(argv[2]);
    if (!rules) return 2;
    search::Budget budget;
    std::vector<int> picked;
    bool greedy = false;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const char* v = argv[i + 1];
        if (opt == "--time") budget.seconds = std::atof(v);
        else if (opt == "--nodes") budget.nodes = std::strtoull(v, nullptr, 10);
        else if (opt == "--threads") budget.threads = std::atoi(v);
        else if (opt == "--colours") budget.weights.colours = std::atof(v);
        else if (opt == "--groups") budget.weights.groups = std::atof(v);
        else if (opt == "--singles") budget.weights.singles = std::atof(v);
        else if (opt == "--spread") budget.weights.spread = std::atof(v);
        else if (opt == "--greedy") greedy = std::atoi(v) != 0;
        else if (opt == "--keep") budget.weights.keep = std::atof(v);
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
        search::Search s(boards[size_t(k - 1)], *rules, budget);
        const search::Line line = s.run();
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%d %lld %llu %.2f\n", k, (long long)line.score, (unsigned long long)s.nodes(), secs);
        std::fflush(stdout);
    }
    return 0;
}
