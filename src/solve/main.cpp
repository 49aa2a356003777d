// lumora-solve: the best lines the search finds for a file of boards, and
// the replay that checks a file of lines against them.
#include "core/search/PolicySearch.h"
#include "core/search/Portfolio.h"
#include "core/search/Replay.h"
#include "core/search/Search.h"
#include "engine/core/QuotedText.h"
#include "solve/BoardFile.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using namespace lumora;

namespace {

const char* kUsage =
    "usage: lumora-solve [--rules standard|lumora|lumora-refill] [--time SECONDS | --nodes N]\n"
    "                    [--threads N] [--seed N] [--method beam|policy] FILE\n"
    "       lumora-solve --check [--rules R] FILE MOVEFILE\n";

struct Options {
    search::RuleSet rules = search::RuleSet::Standard;
    double seconds = 10;
    uint64_t nodes = 0;
    bool timeGiven = false, nodesGiven = false;
    int threads = 1;
    uint64_t seed = 1;
    bool check = false;
    bool policy = false;  // the nested policy search over the beam, not the beam alone
    std::vector<std::string> files;
};

int fail(const std::string& message) {
    std::cerr << "lumora-solve: " << message << "\n";
    return 2;
}


// The cores this process may run on (its affinity mask, as taskset sets it).
int usableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

template <class T>
bool parseInteger(const std::string& text, T& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

// False with `error` set when the command line is not one lumora-solve takes.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        const bool takesValue = arg == "--rules" || arg == "--time" || arg == "--nodes" || arg == "--threads" ||
                                arg == "--seed" || arg == "--method" || arg.rfind("--method=", 0) == 0 || arg.rfind("--rules=", 0) == 0 || arg.rfind("--time=", 0) == 0 ||
                                arg.rfind("--nodes=", 0) == 0 || arg.rfind("--threads=", 0) == 0 ||
                                arg.rfind("--seed=", 0) == 0;
        if (takesValue) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                error = arg + " needs a value";
                return false;
            }
        }
        if (arg == "--rules") {
            auto rules = search::parseRuleSet(value);
            if (!rules) {
                error = "unknown rules " + engine::quoted(value) + " (standard, lumora or lumora-refill)";
                return false;
            }
            o.rules = *rules;
        } else if (arg == "--time") {
            char* end = nullptr;
            const double s = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(s) || s <= 0 || s > 1e6) {
                error = "--time wants a number of seconds above 0, not " + engine::quoted(value);
                return false;
            }
            o.seconds = s;
            o.timeGiven = true;
        } else if (arg == "--nodes") {
            if (!parseInteger(value, o.nodes) || o.nodes == 0) {
                error = "--nodes wants a whole number above 0, not " + engine::quoted(value);
                return false;
            }
            o.nodesGiven = true;
        } else if (arg == "--threads") {
            if (!parseInteger(value, o.threads) || o.threads < 0 || o.threads > 1024) {
                error = "--threads wants a whole number from 0 (all cores) to 1024, not " + engine::quoted(value);
                return false;
            }
        } else if (arg == "--seed") {
            if (!parseInteger(value, o.seed)) {
                error = "--seed wants a whole number, not " + engine::quoted(value);
                return false;
            }
        } else if (arg == "--method") {
            if (value != "beam" && value != "policy") {
                error = "unknown method " + engine::quoted(value) + " (beam or policy)";
                return false;
            }
            o.policy = value == "policy";
        } else if (arg == "--check") {
            o.check = true;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + engine::quoted(arg);
            return false;
        } else {
            o.files.push_back(arg);
        }
    }
    if (o.timeGiven && o.nodesGiven) {
        error = "give --time or --nodes, not both";
        return false;
    }
    if (o.check && (o.timeGiven || o.nodesGiven)) {
        error = "--check replays lines and takes no --time or --nodes";
        return false;
    }
    const size_t wanted = o.check ? 2 : 1;
    if (o.files.size() != wanted) {
        error = o.check ? "--check wants a board file and a move file" : "wants one board file";
        return false;
    }
    // More threads than cores to run them would share the cores and each
    // check its clock less often: the budget would overrun.
    o.threads = o.threads == 0 ? usableCores() : std::min(o.threads, usableCores());
    return true;
}

bool loadBoards(const Options& o, std::vector<search::Board>& boards, std::string& error) {
    std::ifstream in(o.files[0]);
    if (!in) {
        error = "cannot read " + engine::quoted(o.files[0]);
        return false;
    }
    if (!solve::readBoards(in, o.rules, boards, error)) {
        error = engine::quoted(o.files[0]) + ": " + error;
        return false;
    }
    return true;
}

int solveAll(const Options& o, const std::vector<search::Board>& boards) {
    int64_t total = 0;
    for (size_t k = 0; k < boards.size(); ++k) {
        search::Budget budget;
        if (o.nodesGiven) budget.nodes = o.nodes;
        else budget.seconds = o.seconds;
        budget.threads = o.threads;
        budget.seed = o.seed;
        // Under a clock each thread searches on its own (see Portfolio.h), with a
        // work budget each keeps its own candidates of one beam: 128 MiB for
        // each, enough for the widest beam a minute of one core reaches, and
        // never more than 2 GiB in all.
        budget.memoryBytes =
            std::max(budget.memoryBytes, std::min(size_t(o.threads) * (size_t(128) << 20), size_t(2048) << 20));
        const search::Line line = o.policy ? search::PolicySearch(boards[k], o.rules, budget).run()
                                           : search::solve(boards[k], o.rules, budget);
        total += line.score;
        std::cout << "board " << k + 1 << " score " << line.score << " moves " << line.moves.size() << "\n"
                  << solve::formatMoves(line.moves, boards[k].height) << "\n"
                  << std::flush;
    }
    std::cout << "total " << total << "\n";
    return 0;
}

int checkAll(const Options& o, const std::vector<search::Board>& boards) {
    std::vector<std::string> lines;
    std::string error;
    std::ifstream in(o.files[1]);
    if (!in) return fail("cannot read " + engine::quoted(o.files[1]));
    if (!solve::readMoveLines(in, boards.size(), lines, error)) return fail(engine::quoted(o.files[1]) + " " + error);
    std::vector<std::vector<search::Move>> moves(boards.size());
    for (size_t k = 0; k < boards.size(); ++k)
        if (!solve::parseMoveLine(lines[k], boards[k].height, moves[k], error))
            return fail(engine::quoted(o.files[1]) + ", board " + std::to_string(k + 1) + ": " + error);
    int status = 0;
    for (size_t k = 0; k < boards.size(); ++k) {
        const search::ReplayResult r = search::replayLine(boards[k], o.rules, moves[k]);
        if (r.legal) {
            std::cout << "board " << k + 1 << " score " << r.score << "\n";
        } else {
            const search::Move& m = moves[k][size_t(r.illegalMove)];
            std::cout << "board " << k + 1 << " illegal move " << r.illegalMove + 1 << " "
                      << solve::formatMoves({m}, boards[k].height) << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parseOptions(argc, argv, o, error)) {
        std::cerr << "lumora-solve: " << error << "\n" << kUsage;
        return 2;
    }
    std::vector<search::Board> boards;
    if (!loadBoards(o, boards, error)) return fail(error);
    return o.check ? checkAll(o, boards) : solveAll(o, boards);
}
