#include "core/search/PolicySearch.h"

#include "core/search/Portfolio.h"
#include "core/search/Position.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace lumora::search {

namespace {

using namespace detail;
using Clock = std::chrono::steady_clock;

uint64_t splitmix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The policy: a weight for each move code, in a table of fixed size.
class PolicyTable {
public:
    static constexpr uint32_t kSize = 1u << 16;
    static constexpr uint32_t kMaxUsed = kSize / 10 * 9;  // full beyond this: new codes are not learnt

    PolicyTable() : keys_(kSize, 0), values_(kSize, 0.f), weights_(kSize, 1.0) { used_.reserve(kMaxUsed); }

    // e^(the code's policy): a playout weighs its moves by this.
    double weight(uint64_t code) const {
        for (uint32_t i = slotOf(code);; i = (i + 1) & (kSize - 1)) {
            if (keys_[i] == code) return weights_[i];
            if (keys_[i] == 0) return 1.0;
        }
    }
    void add(uint64_t code, float delta) {
        uint32_t i = slotOf(code);
        for (; keys_[i] != 0; i = (i + 1) & (kSize - 1))
            if (keys_[i] == code) {
                set(i, values_[i] + delta);
                return;
            }
        if (used_.size() >= kMaxUsed) return;
        keys_[i] = code;
        set(i, delta);
        used_.push_back(i);
    }
    void clear() {
        for (uint32_t i : used_) {
            keys_[i] = 0;
            set(i, 0.f);
        }
        used_.clear();
    }
    // The same slots as `other`, so a copy costs only the codes it holds.
    void copyFrom(const PolicyTable& other) {
        clear();
        for (uint32_t i : other.used_) {
            keys_[i] = other.keys_[i];
            values_[i] = other.values_[i];
            weights_[i] = other.weights_[i];
        }
        used_ = other.used_;
    }

private:
    static uint32_t slotOf(uint64_t code) { return uint32_t(code >> 40) & (kSize - 1); }
    // Kept within e^+-80, so that a position's sum of weights stays finite.
    void set(uint32_t i, float v) {
        values_[i] = std::clamp(v, -80.f, 80.f);
        weights_[i] = std::exp(double(values_[i]));
    }
    std::vector<uint64_t> keys_;  // 0: empty (a code is never 0)
    std::vector<float> values_;
    std::vector<double> weights_;
    std::vector<uint32_t> used_;
};

// A whole line of play with, for each position, the codes and biases of all
// its moves: what an adaptation needs without playing the line again.
struct Sequence {
    std::vector<uint16_t> cells;     // the move's cell, as the board stood
    std::vector<uint32_t> chosen;    // index of the move played in `codes`
    std::vector<uint32_t> stepStart;  // where each position's moves begin in `codes`
    std::vector<uint64_t> codes;
    std::vector<float> bias;  // e^bias: the factor of the move's weight
    int64_t score = INT64_MIN;
    void clear() {
        cells.clear();
        chosen.clear();
        stepStart.clear();
        codes.clear();
        bias.clear();
        score = 0;
    }
};

}  // namespace

struct PolicySearch::Impl {
    Board board;
    RuleSet rules;
    Budget budget;
    PolicyOptions options;
    Geometry geo;
    std::vector<uint8_t> start;
    int tabuColour = 0;
    float tabuFactor = 1;
    uint64_t cellKey[kMaxCells];
    uint64_t colourKey[256];
    uint64_t random = 0;

    Clock::time_point deadline;
    uint64_t nodeLimit = 0;  // for the policy search, counted from `beamNodes`
    uint64_t beamNodes = 0;
    std::atomic<uint64_t> nodeCount{0};
    std::atomic<bool> cancelled{false};
    bool stopped = false;

    mutable std::mutex mutex;
    Line bestLine;
    Search* liveSearch = nullptr;
    Portfolio* livePortfolio = nullptr;
    std::vector<Impl*> workers;  // the policy searches of the threads, while they run

    Scratch scratch;
    Analysis analysis;
    std::vector<uint8_t> cells;
    std::vector<uint64_t> componentCode;
    std::vector<double> weight;
    std::vector<PolicyTable> policies;  // [level], level 1 up
    std::vector<Sequence> bests, results;
    Sequence globalBest;
    std::vector<std::pair<uint64_t, float>> deltas;

    Impl(const Board& b, RuleSet r, const Budget& bu, const PolicyOptions& o)
        : board(b), rules(r), budget(bu), options(o) {
        if (budget.seconds <= 0 && budget.nodes == 0) budget.nodes = kHintNodes;
        options.level = std::clamp(options.level, 1, 6);
        options.iterations = std::max(1, options.iterations);
        geo.width = b.width;
        geo.height = b.height;
        geo.cells = b.width * b.height;
        geo.rules = r;
        geo.closeColumns = closesColumns(r);
        start.assign(size_t(geo.cells) + 8, 0);
        loadCells(b, start.data());
        cells = start;
        uint64_t keySeed = 0x4c756d6f7261ull;
        for (uint64_t& k : cellKey) k = splitmix(keySeed);
        for (uint64_t& k : colourKey) k = splitmix(keySeed);
        random = budget.seed * 0x2545f4914f6cdd1dull + 1;
        int counts[kMaxColours + 1] = {};
        for (uint8_t v : b.cells) ++counts[std::min<int>(v, kMaxColours)];
        for (int c = 1; c <= kMaxColours; ++c)
            if (counts[c] > 0 && (tabuColour == 0 || counts[c] > counts[tabuColour])) tabuColour = c;
        tabuFactor = float(std::exp(-options.tabuBias));
        componentCode.assign(kMaxCells, 0);
        policies.resize(size_t(options.level) + 1);
        bests.resize(size_t(options.level) + 1);
        results.resize(size_t(options.level) + 1);
    }

    bool outOfBudget() {
        if (stopped) return true;
        if (cancelled.load(std::memory_order_relaxed) || (budget.nodes > 0 && nodeCount.load() >= nodeLimit) ||
            (budget.seconds > 0 && Clock::now() >= deadline))
            stopped = true;
        return stopped;
    }

    // Lists the moves of `cells` into `seq` (their codes and biases) and
    // returns how many; `stones` the stones left.
    int listMoves(Sequence& seq, int& stones) {
        analyse(geo, cells.data(), scratch, analysis);
        nodeCount.fetch_add(1, std::memory_order_relaxed);
        stones = analysis.stones;
        seq.stepStart.push_back(uint32_t(seq.codes.size()));
        if (analysis.groupCount == 0) return 0;
        const int h = geo.height;
        for (int k = 0; k < analysis.componentCount; ++k) componentCode[size_t(k)] = 0;
        for (int c = 0; c < geo.width; ++c) {
            const int base = c * h, padBase = (c + 1) * (h + 1);
            for (int r = 0; r < h && cells[size_t(base + r)] != 0; ++r)
                componentCode[analysis.label[padBase + r]] ^= cellKey[base + r];
        }
        bool otherColour = false;
        for (int k = 0; k < analysis.groupCount; ++k)
            if (analysis.groups[k].colour != tabuColour) otherColour = true;
        for (int k = 0; k < analysis.groupCount; ++k) {
            const Group& gr = analysis.groups[k];
            const uint64_t code = componentCode[analysis.label[paddedCell(geo, gr.cell)]] ^ colourKey[gr.colour];
            seq.codes.push_back(code | 1);
            seq.bias.push_back(otherColour && gr.colour == tabuColour ? tabuFactor : 1.f);
        }
        return analysis.groupCount;
    }

    void play(Sequence& seq, int index) {
        const Group& gr = analysis.groups[index];
        seq.chosen.push_back(uint32_t(seq.stepStart.back() + uint32_t(index)));
        seq.cells.push_back(gr.cell);
        seq.score += groupScore(rules, gr.size);
        applyMove(geo, cells.data(), gr.cell, scratch);
    }

    // One playout by `policy`; false when the budget ran out first.
    bool playout(const PolicyTable& policy, Sequence& seq) {
        if (outOfBudget()) return false;
        seq.clear();
        std::copy(start.begin(), start.end(), cells.begin());
        for (;;) {
            int stones = 0;
            const int moves = listMoves(seq, stones);
            if (moves == 0) {
                seq.score += endBonus(rules, stones);
                break;
            }
            const uint32_t first = seq.stepStart.back();
            weight.resize(size_t(moves));
            double sum = 0;
            for (int k = 0; k < moves; ++k)
                sum += weight[size_t(k)] = policy.weight(seq.codes[first + k]) * seq.bias[first + k];
            double pick = double(splitmix(random) >> 11) * 0x1.0p-53 * sum;
            int chosen = moves - 1;
            for (int k = 0; k < moves; ++k) {
                pick -= weight[size_t(k)];
                if (pick < 0) {
                    chosen = k;
                    break;
                }
            }
            play(seq, chosen);
        }
        publish(seq);
        return true;
    }

    // Moves `policy` towards `seq`: each move it played up by alpha, every
    // move of its positions down by alpha times its probability.
    void adapt(PolicyTable& policy, const Sequence& seq) {
        deltas.clear();
        const float alpha = float(options.alpha);
        for (size_t s = 0; s < seq.chosen.size(); ++s) {
            const uint32_t first = seq.stepStart[s], end = seq.stepStart[s + 1];
            weight.resize(end - first);
            double sum = 0;
            for (uint32_t k = first; k < end; ++k) sum += weight[k - first] = policy.weight(seq.codes[k]) * seq.bias[k];
            for (uint32_t k = first; k < end; ++k) deltas.emplace_back(seq.codes[k], -alpha * float(weight[k - first] / sum));
            deltas.emplace_back(seq.codes[seq.chosen[s]], alpha);
        }
        for (const auto& [code, delta] : deltas) policy.add(code, delta);
    }

    void publish(const Sequence& seq) {
        if (seq.score <= globalBest.score && globalBest.score != INT64_MIN) return;
        globalBest = seq;
        Line line;
        for (uint16_t cell : seq.cells) line.moves.push_back(Move{cell % geo.height, cell / geo.height});
        line.score = seq.score;
        std::lock_guard<std::mutex> lock(mutex);
        if (bestLine.moves.empty() || line.score > bestLine.score) bestLine = std::move(line);
    }

    // The beam's line as a sequence (its moves' codes listed), or false when
    // it does not play the board to its end.
    bool seedFrom(const Line& line) {
        Sequence seq;
        seq.clear();
        std::copy(start.begin(), start.end(), cells.begin());
        size_t next = 0;
        for (;;) {
            int stones = 0;
            const int moves = listMoves(seq, stones);
            if (moves == 0) {
                seq.score += endBonus(rules, stones);
                break;
            }
            if (next == line.moves.size()) return false;
            const Move m = line.moves[next++];
            if (m.row < 0 || m.row >= geo.height || m.col < 0 || m.col >= geo.width) return false;
            const int cell = m.col * geo.height + m.row;
            if (cells[size_t(cell)] == 0) return false;
            const uint16_t label = analysis.label[paddedCell(geo, cell)];
            int index = -1;
            for (int k = 0; k < moves; ++k)
                if (analysis.label[paddedCell(geo, analysis.groups[k].cell)] == label) index = k;
            if (index < 0) return false;
            play(seq, index);
        }
        if (next != line.moves.size()) return false;
        publish(seq);
        return true;
    }

    // A search of `level` from policies[level]; its best line in bests[level].
    void nested(int level) {
        Sequence& best = bests[size_t(level)];
        Sequence& result = results[size_t(level)];
        if (options.seedEveryLevel || level == options.level) best = globalBest;
        else best.score = INT64_MIN;
        PolicyTable& policy = policies[size_t(level)];
        if (best.score != INT64_MIN) adapt(policy, best);
        for (int i = 0; i < options.iterations; ++i) {
            if (level == 1) {
                if (!playout(policy, result)) return;
            } else {
                policies[size_t(level - 1)].copyFrom(policy);
                nested(level - 1);
                if (stopped) return;
                std::swap(result, bests[size_t(level - 1)]);
            }
            if (result.score >= best.score) std::swap(best, result);
            adapt(policy, best);
        }
    }

    // The beam's line (none when its share is 0), as the best line so far.
    Line runBeam() {
        Budget b = budget;
        const double share = std::clamp(options.beamShare, 0.0, 1.0);
        if (share <= 0) return {};
        if (budget.nodes > 0) b.nodes = std::max<uint64_t>(1, uint64_t(double(budget.nodes) * share));
        if (budget.seconds > 0) b.seconds = budget.seconds * share;
        // The running search is published so that cancel() can reach it.
        auto runLive = [&](auto& search, auto*& live) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                live = &search;
                if (cancelled.load()) search.cancel();
            }
            Line found = search.run();
            std::lock_guard<std::mutex> lock(mutex);
            live = nullptr;
            beamNodes = search.nodes();
            return found;
        };
        Line line;
        if (b.threads <= 1 || b.nodes > 0) {
            Search s(board, rules, b);
            line = runLive(s, liveSearch);
        } else {
            Portfolio p(board, rules, b);
            line = runLive(p, livePortfolio);
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            bestLine = line;
        }
        nodeCount.store(beamNodes);
        return line;
    }

    // The policy search from `line` until the budget ends, restarting the
    // top level (its best line kept) each time it has run its iterations.
    void searchFrom(const Line& line) {
        seedFrom(line);
        while (!outOfBudget()) {
            policies[size_t(options.level)].clear();
            nested(options.level);
        }
    }

    // With threads, one search a thread from the beam's line, each with its
    // own seed and an equal share of the nodes left; the best line wins, the
    // first thread's of equal ones, so a work budget gives one line.
    void searchOnThreads(const Line& line, int threads) {
        const uint64_t left = budget.nodes > beamNodes ? budget.nodes - beamNodes : 0;
        std::vector<std::unique_ptr<Impl>> own;
        for (int k = 0; k < threads; ++k) {
            Budget b = budget;
            b.threads = 1;
            b.seed = budget.seed + uint64_t(k);
            PolicyOptions o = options;
            o.beamShare = 0;
            own.push_back(std::make_unique<Impl>(board, rules, b, o));
            own.back()->deadline = deadline;
            own.back()->nodeLimit = std::max<uint64_t>(1, left / uint64_t(threads));
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto& w : own) {
                workers.push_back(w.get());
                if (cancelled.load()) w->cancelled.store(true);
            }
        }
        std::vector<std::thread> running;
        for (size_t k = 1; k < own.size(); ++k) running.emplace_back([&, k] { own[k]->searchFrom(line); });
        own[0]->searchFrom(line);
        for (auto& t : running) t.join();
        std::lock_guard<std::mutex> lock(mutex);
        uint64_t spent = beamNodes;
        for (auto& w : own) {
            const Line found = w->best();
            if (!found.moves.empty() && (bestLine.moves.empty() || found.score > bestLine.score)) bestLine = found;
            spent += w->nodeCount.load();
        }
        nodeCount.store(spent);
        workers.clear();
    }

    Line run() {
        const auto begin = Clock::now();
        deadline = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget.seconds));
        const Line line = runBeam();
        nodeLimit = budget.nodes;
        if (budget.threads > 1 && !line.moves.empty()) searchOnThreads(line, budget.threads);
        else searchFrom(line);
        if (best().moves.empty() && globalBest.score == INT64_MIN) {  // no budget for one playout: the end of one
            stopped = false;
            cancelled.store(false);
            nodeLimit = UINT64_MAX;
            budget.seconds = 0;
            PolicyTable none;
            Sequence seq;
            playout(none, seq);
        }
        return best();
    }

    Line best() const {
        std::lock_guard<std::mutex> lock(mutex);
        Line line = liveSearch ? liveSearch->best() : livePortfolio ? livePortfolio->best() : bestLine;
        for (const Impl* w : workers) {
            Line found = w->best();
            if (!found.moves.empty() && (line.moves.empty() || found.score > line.score)) line = std::move(found);
        }
        return line;
    }

    uint64_t nodes() const {
        std::lock_guard<std::mutex> lock(mutex);
        uint64_t n = nodeCount.load();
        for (const Impl* w : workers) n += w->nodeCount.load();
        return n;
    }
};

PolicySearch::PolicySearch(const Board& board, RuleSet rules, const Budget& budget, const PolicyOptions& options)
    : impl_(std::make_unique<Impl>(board, rules, budget, options)) {}
PolicySearch::~PolicySearch() = default;
Line PolicySearch::run() { return impl_->run(); }
void PolicySearch::cancel() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->cancelled.store(true);
    for (Impl* w : impl_->workers) w->cancelled.store(true);
    if (impl_->liveSearch) impl_->liveSearch->cancel();
    if (impl_->livePortfolio) impl_->livePortfolio->cancel();
}
Line PolicySearch::best() const { return impl_->best(); }
uint64_t PolicySearch::nodes() const { return impl_->nodes(); }

}  // namespace lumora::search
