#include "core/search/Search.h"

#include "core/search/Position.h"
#include "core/search/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace lumora::search {

using namespace detail;

namespace {

using Clock = std::chrono::steady_clock;

struct Candidate {
    double eval;
    uint64_t hash;
    uint32_t parent;
    uint16_t move;
};

bool ranksBefore(const Candidate& a, const Candidate& b) {
    if (a.eval != b.eval) return a.eval > b.eval;
    return a.hash < b.hash;
}

// Of two ways to one board, the one kept: the better ranked, then the first
// parent and move, so that threads that meet it in any order keep the one a
// single thread keeps.
bool replaces(const Candidate& c, const Candidate& old) {
    if (c.eval != old.eval) return c.eval > old.eval;
    return c.parent != old.parent ? c.parent < old.parent : c.move < old.move;
}

// What a piece of resumable work spends: spend(units) counts them and says
// whether the step has work left for another piece.
using Spend = bool (*)(void* owner, uint64_t units);
struct Work {
    void* owner = nullptr;
    Spend spend = nullptr;  // null: no limit
    bool more(uint64_t units) const { return !spend || spend(owner, units); }
    bool limited() const { return spend != nullptr; }
};

// Candidates of one level with equal boards folded into the best of them:
// once `capacity` are in, the set is full and is cut to the best `keep`
// before the next board's children come (room is kept for them). The
// boards kept never depend on when it is cut: of each board the best way
// to it, and of those the best `keep`, ranked by eval and hash (an order
// with no ties), so a cut or a ranking done in pieces keeps the same ones
// as one done at once.
class CandidateSet {
public:
    // Room for `capacity` candidates and `slack` more, grown by grow(vector,
    // size) (true once that vector is whole): true once the set is ready.
    template <class Grow>
    bool reserve(size_t capacity, size_t keep, size_t slack, Grow&& grow) {
        size_t slots = 16;
        while (slots < (capacity + slack) * 2) slots *= 2;
        if (!grow(items_, capacity + slack) || !grow(slots_, slots)) return false;
        capacity_ = capacity;
        keep_ = std::min(keep, capacity);
        clear();  // a new stamp: every slot, old or new, is free
        return true;
    }
    void clear() {
        count_ = 0;
        dropped_ = false;
        floor_ = -HUGE_VAL;
        piece_ = Piece{};
        newStamp();
    }
    void add(const Candidate& c) {
        // Below the worst of a cut set: it could never be kept (nor
        // replace an equal board, which ranks above it).
        if (c.eval < floor_) return;
        Slot* slot = find(c.hash);
        if (slot->stamp == stamp_) {
            Candidate& old = items_[slot->index];
            if (replaces(c, old)) old = c;
            return;
        }
        *slot = Slot{stamp_, uint32_t(count_)};
        items_[count_++] = c;
    }
    // Full, or cut only in part: cut() before the next board's children.
    bool needsCut() const { return count_ >= capacity_ || piece_.phase == Phase::Select || piece_.phase == Phase::Reindex; }
    // Cuts a full set to its best `keep`, ready for more candidates: true
    // once done (false when `work` ran out first; the next call goes on).
    bool cut(const Work& work) {
        if (!work.limited() && piece_.phase == Phase::None) {
            select(keep_);
            floor_ = HUGE_VAL;
            for (size_t i = 0; i < count_; ++i) floor_ = std::min(floor_, items_[i].eval);
            newStamp();
            for (size_t i = 0; i < count_; ++i) *find(items_[i].hash) = Slot{stamp_, uint32_t(i)};
            return true;
        }
        if (piece_.phase == Phase::None) startSelecting(keep_);
        if (piece_.phase == Phase::Select && !selectSome(keep_, work)) return false;
        if (piece_.phase == Phase::Select) {
            piece_.phase = Phase::Reindex;
            piece_.at = 0;
            piece_.floor = HUGE_VAL;
            newStamp();
        }
        while (piece_.at < count_) {
            const size_t end = std::min(count_, piece_.at + kReindexPiece);
            for (; piece_.at < end; ++piece_.at) {
                const Candidate& c = items_[piece_.at];
                piece_.floor = std::min(piece_.floor, c.eval);
                *find(c.hash) = Slot{stamp_, uint32_t(piece_.at)};
            }
            if (!work.more(1) && piece_.at < count_) return false;
        }
        floor_ = piece_.floor;
        piece_ = Piece{};
        return true;
    }
    // Keeps the best `keep`, in rank order: true once done (false when
    // `work` ran out first; the next call goes on). Takes no more
    // candidates until the next clear().
    bool rank(size_t keep, const Work& work) {
        if (!work.limited() && piece_.phase == Phase::None) {
            select(keep);
            std::sort(items_.begin(), items_.begin() + long(count_), ranksBefore);
            return true;
        }
        if (piece_.phase != Phase::Heap && piece_.phase != Phase::Pop &&
            (piece_.phase != Phase::Select || piece_.target != keep))
            startSelecting(keep);
        if (piece_.phase == Phase::Select) {
            if (!selectSome(keep, work)) return false;
            piece_.phase = Phase::Heap;  // a heap whose top ranks last
            piece_.at = count_ / 2;
        }
        if (piece_.phase == Phase::Heap) {
            while (piece_.at > 0) {
                --piece_.at;
                siftDown(piece_.at, count_);
                if (!work.more(1) && piece_.at > 0) return false;
            }
            piece_.phase = Phase::Pop;
            piece_.at = count_;
        }
        // The worst left goes to the end of the heap, which shrinks by one.
        while (piece_.at > 1) {
            --piece_.at;
            std::swap(items_[0], items_[piece_.at]);
            siftDown(0, piece_.at);
            if (!work.more(1) && piece_.at > 1) return false;
        }
        piece_ = Piece{};
        return true;
    }
    void prune(size_t keep) { rank(keep, Work{}); }
    // Adds `c` unless an equal board is in: true when it was not.
    bool insert(const Candidate& c) {
        Slot* slot = find(c.hash);
        if (slot->stamp == stamp_) return false;
        *slot = Slot{stamp_, uint32_t(count_)};
        items_[count_++] = c;
        return true;
    }
    size_t size() const { return count_; }
    bool dropped() const { return dropped_; }  // since clear()
    const Candidate& operator[](size_t i) const { return items_[i]; }

private:
    struct Slot {
        uint32_t stamp = 0;
        uint32_t index = 0;
    };
    // Where a cut or a ranking in pieces stands: choosing the best (the
    // range [lo, hi) still mixed, a partition of it at `at`), then
    // refinding them (cut) or sorting them as a heap (rank).
    enum class Phase { None, Select, Reindex, Heap, Pop };
    struct Piece {
        Phase phase = Phase::None;
        size_t target = 0;  // how many are chosen
        size_t lo = 0, hi = 0, at = 0, store = 0;
        bool partitioning = false;
        Candidate pivot{};
        double floor = 0;
    };
    static constexpr size_t kSelectPiece = 64;   // candidates a unit of work partitions
    static constexpr size_t kReindexPiece = 16;  // candidates a unit of work refinds
    static constexpr size_t kSmallRange = 64;    // a range this short is selected at once

    void newStamp() {
        if (++stamp_ == 0) {
            std::fill(slots_.begin(), slots_.end(), Slot{});
            stamp_ = 1;
        }
    }
    // The best `keep` first, at once.
    void select(size_t keep) {
        if (count_ <= keep) return;
        dropped_ = true;
        std::nth_element(items_.begin(), items_.begin() + long(keep), items_.begin() + long(count_), ranksBefore);
        count_ = keep;
    }
    void startSelecting(size_t keep) {
        piece_ = Piece{};
        piece_.phase = Phase::Select;
        piece_.target = keep;
        piece_.hi = count_;
    }
    // The best `keep` first, a partition of up to kSelectPiece candidates a
    // unit of work: true once done.
    bool selectSome(size_t keep, const Work& work) {
        Piece& p = piece_;
        while (count_ > keep) {
            if (p.hi - p.lo <= kSmallRange) {
                std::nth_element(items_.begin() + long(p.lo), items_.begin() + long(keep),
                                 items_.begin() + long(p.hi), ranksBefore);
                break;
            }
            if (!p.partitioning) {
                // The middle of three as the pivot, moved to the range's end.
                const size_t mid = p.lo + (p.hi - p.lo) / 2, last = p.hi - 1;
                if (ranksBefore(items_[mid], items_[p.lo])) std::swap(items_[mid], items_[p.lo]);
                if (ranksBefore(items_[last], items_[p.lo])) std::swap(items_[last], items_[p.lo]);
                if (ranksBefore(items_[mid], items_[last])) std::swap(items_[mid], items_[last]);
                p.pivot = items_[last];
                p.at = p.store = p.lo;
                p.partitioning = true;
            }
            const size_t last = p.hi - 1, end = std::min(last, p.at + kSelectPiece);
            for (; p.at < end; ++p.at)
                if (ranksBefore(items_[p.at], p.pivot)) std::swap(items_[p.at], items_[p.store++]);
            if (p.at == last) {
                // [lo, store) ranks before the pivot, now at store, and the rest after it.
                std::swap(items_[p.store], items_[last]);
                p.partitioning = false;
                if (keep < p.store) p.hi = p.store;
                else if (keep > p.store + 1) p.lo = p.store + 1;
                else break;
            }
            if (!work.more(1)) return false;
        }
        if (count_ > keep) {
            dropped_ = true;
            count_ = keep;
        }
        return true;
    }
    // Moves items_[i] down a heap of n whose every parent ranks after its children.
    void siftDown(size_t i, size_t n) {
        const Candidate x = items_[i];
        for (;;) {
            size_t c = 2 * i + 1;
            if (c >= n) break;
            if (c + 1 < n && ranksBefore(items_[c], items_[c + 1])) ++c;
            if (!ranksBefore(x, items_[c])) break;
            items_[i] = items_[c];
            i = c;
        }
        items_[i] = x;
    }
    Slot* find(uint64_t hash) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.stamp != stamp_ || items_[s.index].hash == hash) return &s;
        }
    }

    std::vector<Candidate> items_;
    std::vector<Slot> slots_;
    size_t count_ = 0, capacity_ = 0, keep_ = 0;
    uint32_t stamp_ = 0;
    bool dropped_ = false;
    double floor_ = -HUGE_VAL;
    Piece piece_;
};

constexpr int kMaxLanes = 8;
constexpr size_t kSharedBoards = 64;  // a level of fewer boards is expanded by one thread

struct ThreadContext {
    Scratch scratch;
    Analysis parent;
    Analysis child;
    alignas(8) uint8_t cells[kMaxCells + 8] = {};
    uint8_t parentPad[kPaddedCells] = {};  // the board being expanded, bordered
    uint8_t childPad[kPaddedCells] = {};
    std::vector<CandidateSet> lanes;  // the candidates of each lane
    std::vector<uint16_t> line;  // reserved once: rebuilding a line never allocates
    bool paused = false;         // stopped at the end of a step, its candidates not yet ranked
};

}  // namespace

struct Search::Impl {
    Geometry geo;
    int stride = 0;  // bytes a board takes in the beam, a multiple of 8
    int maxLevels = 0;
    std::vector<uint8_t> start0;  // the board searched
    std::vector<uint8_t> root;    // where the running search starts: start0 after `prefix`
    std::vector<uint16_t> prefix;
    int64_t rootScore = 0;
    Budget budget;
    Clock::time_point start, deadline;
    // The running search's share of the budget.
    uint64_t phaseNodes = 0;
    Clock::time_point phaseDeadline;

    WorkerPool pool;
    std::vector<std::unique_ptr<ThreadContext>> contexts;
    std::atomic<bool> cancelled{false};
    std::atomic<uint64_t> nodeCount{0};

    mutable std::mutex bestMutex;
    std::atomic<int64_t> bestScore{INT64_MIN};
    uint64_t bestKey = UINT64_MAX;  // where the best line was found (see lineKey)
    std::vector<Move> bestMoves;
    uint64_t passSerial = 0;        // passes begun, over all rounds

    // The beam of the running pass.
    size_t width = 0;
    std::vector<uint8_t> cur, next;
    std::vector<int64_t> curScore, nextScore;
    std::vector<uint32_t> histParent;  // [level * width + slot]
    std::vector<uint16_t> histMove;
    std::vector<CandidateSet> merged;  // each lane's, from all threads
    std::vector<Candidate> chosen;     // the next level: the lanes' best, each board once
    CandidateSet chosenSet;
    int lanes = 1, passLanes = 1;
    std::vector<Weights> laneWeights;
    std::vector<std::vector<double>> laneShare;  // k^-spread for each lane
    uint64_t jitterSeed = 0;
    int coloursUsed = 0;               // the largest colour on the board
    int keptColour = 0;                // the start's most frequent colour
    int startColour = 0;               // the same, whatever the weights
    Weights weights;

    // Where the search stands, so that a step can end after any board and
    // the next go on from there. The first search is round -1; the rounds
    // of searching again along the best line count from 0.
    enum class Stage { Begin, Pass, Level, Rank, Build, Playout, Done };
    Stage stage = Stage::Begin;
    double suffixShare = 0;
    bool solved = false;     // the first search left nothing better to find
    int round = -1;
    uint64_t roundStart = 0;  // nodes when the round began
    size_t maxWidth = 1;      // the round's passes: the memory's cap on the width,
    size_t passWidth = 1;     // the running pass's width,
    int pass = 0;             // passes that could grow no wider,
    uint64_t passStart = 0;   // nodes when the running pass began,
    bool exhaustive = true;   // and whether it never had to leave a position out
    int level = 0;            // the level being expanded,
    size_t count = 0;         // its boards,
    std::atomic<size_t> nextBoard{0};  // the next of them to hand out,
    std::atomic<bool> spent{false};    // and whether the budget ran out in it,
    uint64_t lastBoardNodes = 0;       // the nodes of its last board
    alignas(8) uint8_t playBoard[kMaxCells + 8] = {};  // a pass cut short plays on from here
    int64_t playScore = 0;
    // Between two levels: the lanes ranked so far, the best of each, the
    // next level's boards chosen (and the row of the lanes' best where the
    // choice stands, and whether any lane had more) and those built.
    int rankedLanes = 0;
    const CandidateSet* ranked[kMaxLanes] = {};
    size_t chosenCount = 0, choiceRow = 0, built = 0;
    bool choiceLeft = false;
    // A step's work: nodes, plus boards expanded and built, the playout's
    // positions and the pieces of the work between levels.
    uint64_t otherWork = 0;
    uint64_t sliceEnd = 0;

    Impl(const Board& board, RuleSet rules, const Budget& b)
        : budget(b), pool(std::max(1, b.threads)) {
        if (budget.seconds <= 0 && budget.nodes == 0) budget.nodes = kHintNodes;
        if (!budget.weights) budget.weights = defaultWeights(rules);
        weights = *budget.weights;
        geo.width = board.width;
        geo.height = board.height;
        geo.cells = board.width * board.height;
        geo.rules = rules;
        geo.closeColumns = closesColumns(rules);
        stride = (geo.cells + 7) / 8 * 8;
        maxLevels = geo.cells / 2 + 1;
        root.assign(size_t(stride), 0);
        loadCells(board, root.data());
        start0 = root;
        for (int t = 0; t < pool.size(); ++t) {
            contexts.push_back(std::make_unique<ThreadContext>());
            contexts.back()->line.reserve(size_t(maxLevels));
        }
        bestMoves.reserve(size_t(maxLevels));
        int counts[kMaxColours + 1] = {};
        for (uint8_t v : root) ++counts[v];
        for (int c = 1; c <= kMaxColours; ++c)
            if (counts[c] > counts[keptColour] || keptColour == 0) keptColour = c;
        startColour = keptColour;
        if (weights.keep == 0) keptColour = 0;  // every colour alike
        for (uint8_t v : root) coloursUsed = std::max(coloursUsed, int(v));
        lanes = std::clamp(weights.lanes, 1, kMaxLanes);
        for (int l = 0; l < lanes; ++l) {
            laneWeights.push_back(laneWeightsOf(weights, l));
            std::vector<double> share(kMaxCells + 1, 1.0);
            for (int k = 1; k <= kMaxCells; ++k) share[size_t(k)] = std::pow(double(k), -laneWeights.back().spread);
            laneShare.push_back(std::move(share));
        }
        for (auto& tc : contexts) tc->lanes.resize(size_t(lanes));
        merged.resize(size_t(lanes));
    }

    // Lane k's weights: the search's own for k = 0, then shares of them
    // (of colours, groups, singles and spread) that measured well together.
    static Weights laneWeightsOf(Weights w, int k) {
        static const double shares[kMaxLanes][4] = {{1, 1, 1, 1},    {0.75, 1, 1, 1}, {1, 1, 1, 0.8},
                                                    {1, 1, 1.33, 1}, {1.25, 1, 1, 1}, {1, 1.5, 1, 1},
                                                    {1, 1, 1, 1.2},  {1, 1, 0.67, 1}};
        const auto share = [&](int i) { return 1 + (shares[k][i] - 1) * w.laneDistance; };
        w.colours *= share(0);
        w.groups *= share(1);
        w.singles *= share(2);
        w.spread *= share(3);
        return w;
    }

    Move toMove(int cell) const { return Move{cell % geo.height, cell / geo.height}; }

    double evaluate(const Analysis& a, int64_t score, uint64_t hash, int lane = 0) const {
        const Weights& w = laneWeights[size_t(lane)];
        const double* share = laneShare[size_t(lane)].data();
        double colours = 0;
        int stranded = 0;  // stones that no move can ever clear: the last of their colour
        for (int c = 1; c <= coloursUsed; ++c) {
            stranded += a.colourCount[c] == 1;
            if (a.colourCount[c] >= 2 && c != keptColour)
                colours += double(groupScore(geo.rules, a.colourCount[c])) * share[a.colourGroups[c]];
        }
        const int kept = a.colourCount[keptColour];
        const double keptPoints = kept >= 2 ? double(groupScore(geo.rules, kept)) * share[a.colourGroups[keptColour]] : 0;
        const double jitter = double(((hash ^ jitterSeed) * 0x9e3779b97f4a7c15ull) >> 40) / double(1 << 24);
        return double(score) + w.colours * colours + w.keep * keptPoints + w.groups * double(a.groupPoints) -
               w.singles * a.singles + w.bonus * double(endBonus(geo.rules, stranded)) + jitter;
    }

    // The colour whose groups wait while others are left, or 0.
    int tabuColour(const Analysis& a) const {
        int colour = 0;
        if (weights.tabu == 1) {
            colour = startColour;
        } else if (weights.tabu == 2) {
            for (int c = 1; c <= kMaxColours; ++c)
                if (a.colourCount[c] > a.colourCount[colour]) colour = c;
        }
        if (colour == 0) return 0;
        for (int i = 0; i < a.groupCount; ++i)
            if (a.groups[i].colour != colour) return colour;
        return 0;  // only that colour has groups left
    }

    bool budgetSpent() {
        if (cancelled.load(std::memory_order_relaxed)) return true;
        if (budget.nodes > 0 && nodeCount.load(std::memory_order_relaxed) >= phaseNodes) return true;
        if (budget.seconds > 0 && Clock::now() >= phaseDeadline) return true;
        return false;
    }

    // The order in which one thread meets the lines a level ends: by pass,
    // level, board and move (`child` -1 for the board itself). Of two lines
    // with one score the first in this order is kept, whichever thread
    // finds it first.
    uint64_t lineKey(int lvl, size_t slot, int child) const {
        return (std::min<uint64_t>(passSerial, (1u << 22) - 1) << 42) | (uint64_t(lvl) << 32) |
               (std::min<uint64_t>(slot, (1u << 22) - 1) << 10) | uint64_t(child + 1);
    }
    bool better(int64_t score, uint64_t key) const {
        const int64_t best = bestScore.load(std::memory_order_relaxed);
        return score > best || (score == best && key < bestKey);
    }

    void record(const std::vector<uint16_t>& cellsOfLine, int64_t score, uint64_t key = UINT64_MAX) {
        if (score < bestScore.load(std::memory_order_relaxed)) return;
        std::lock_guard<std::mutex> lock(bestMutex);
        if (!better(score, key)) return;
        bestMoves.clear();
        for (uint16_t cell : prefix) bestMoves.push_back(toMove(cell));
        for (uint16_t cell : cellsOfLine) bestMoves.push_back(toMove(cell));
        bestKey = key;
        bestScore.store(score, std::memory_order_relaxed);
    }

    // The moves that led to `slot` of `level`, first move first.
    void lineOf(int level, uint32_t slot, std::vector<uint16_t>& out) const {
        out.resize(size_t(level));
        for (int l = level; l >= 1; --l) {
            const size_t at = size_t(l) * width + slot;
            out[size_t(l - 1)] = histMove[at];
            slot = histParent[at];
        }
    }

    // Grows `v` to `n` elements (what it held is not kept), a KiB a unit of
    // work while a step is cut into pieces: true once it has them all.
    template <class T>
    bool grow(std::vector<T>& v, size_t n) {
        if (v.size() >= n) {
            v.resize(n);
            return true;
        }
        if (v.capacity() < n) {
            v.clear();
            v.reserve(n);
        }
        constexpr size_t piece = std::max<size_t>(1, 1024 / sizeof(T));
        while (v.size() < n) {
            if (inPieces() && sliceOver()) return false;
            v.resize(inPieces() ? std::min(n, v.size() + piece) : n);
            otherWork += 1;
        }
        return true;
    }

    // The beam's buffers for width w: true once they are all there (false
    // when the step's work ran out first; the next call goes on).
    bool allocateBeam(size_t w) {
        width = w;
        const int t = pool.size();
        const auto grown = [this](auto& v, size_t n) { return grow(v, n); };
        const size_t levels = size_t(maxLevels + 1);
        if (!grow(cur, w * size_t(stride)) || !grow(next, w * size_t(stride)) || !grow(curScore, w) ||
            !grow(nextScore, w) || !grow(histParent, levels * w) || !grow(histMove, levels * w) || !grow(chosen, w))
            return false;
        passLanes = w >= size_t(16 * lanes) ? lanes : 1;  // too narrow to share out: one lane
        // Any thread may expand the boards that hold a lane's best children,
        // and a lane may fill the level where the others choose alike; past
        // that, room for one board's children until the set is cut.
        const size_t keep = w, slack = size_t(geo.cells / 2 + 1);
        for (auto& tc : contexts)
            for (int l = 0; l < passLanes; ++l)
                if (!tc->lanes[size_t(l)].reserve(2 * keep + 64, keep, slack, grown)) return false;
        if (t > 1)  // one thread needs no merge
            for (int l = 0; l < passLanes; ++l)
                if (!merged[size_t(l)].reserve(size_t(t) * keep + 64, keep, 0, grown)) return false;
        if (passLanes > 1 && !chosenSet.reserve(w + 64, w, 0, grown)) return false;
        return true;
    }

    // Bytes one unit of width costs (see the header).
    size_t bytesPerWidth() const {
        // Two boards and scores, the history, and candidate sets of up to
        // twice the width for each thread and once more for the merge
        // (items and hash slots, 56 bytes each).
        const size_t candidates = size_t(lanes) * (2 * size_t(pool.size()) + size_t(pool.size())) + 2;
        return 2 * size_t(stride) + 16 + size_t(maxLevels + 1) * 6 + candidates * 56;
    }

    // Remaining work in nodes, from the budget and the speed so far.
    double nodesLeft() const {
        double left = 1e300;
        const double used = double(nodeCount.load());
        if (budget.nodes > 0) left = std::min(left, double(phaseNodes) - used);
        if (budget.seconds > 0) {
            const auto now = Clock::now();
            const double elapsed = std::chrono::duration<double>(now - start).count();
            const double remaining = std::chrono::duration<double>(phaseDeadline - now).count();
            const double rate = used / std::max(elapsed, 1e-6);
            left = std::min(left, remaining * rate);
        }
        return left;
    }

    // Gives the next search `share` of what is left of the budget.
    void beginPhase(double share) {
        if (budget.nodes > 0) {
            const uint64_t used = nodeCount.load();
            phaseNodes = used + uint64_t(double(budget.nodes - std::min(used, budget.nodes)) * share);
        }
        if (budget.seconds > 0) {
            const auto now = Clock::now();
            phaseDeadline = now + std::chrono::duration_cast<Clock::duration>((deadline - now) * share);
        }
    }

    // Cancelled or out of time.
    bool stopsAnyThread() const {
        if (cancelled.load(std::memory_order_relaxed)) return true;
        return budget.seconds > 0 && Clock::now() >= deadline;
    }

    // The whole budget spent (or the search cancelled).
    bool hardStop() {
        if (cancelled.load(std::memory_order_relaxed)) return true;
        if (budget.nodes > 0 && nodeCount.load(std::memory_order_relaxed) >= budget.nodes) return true;
        if (budget.seconds > 0 && Clock::now() >= deadline) return true;
        return false;
    }

    // Makes `root` the start board after the first `depth` moves of the best line.
    void startAfter(size_t depth) {
        std::vector<Move> moves;
        {
            std::lock_guard<std::mutex> lock(bestMutex);
            moves = bestMoves;
        }
        root = start0;
        prefix.clear();
        rootScore = 0;
        for (size_t i = 0; i < depth && i < moves.size(); ++i) {
            const int cell = cellOf(geo, moves[i].row, moves[i].col);
            rootScore += groupScore(geo.rules, applyMove(geo, root.data(), cell, contexts[0]->scratch));
            prefix.push_back(uint16_t(cell));
        }
    }

    uint64_t workDone() const {
        const size_t taken = stage == Stage::Level ? std::min(nextBoard.load(std::memory_order_relaxed), count) : 0;
        return nodeCount.load(std::memory_order_relaxed) + otherWork + taken;
    }
    bool sliceOver() const { return workDone() >= sliceEnd; }
    // Whether this step is cut into pieces: one thread with a limit on its
    // work. Otherwise what lies between two boards is done at once.
    bool inPieces() const { return pool.size() == 1 && sliceEnd != UINT64_MAX; }
    static bool spendOf(void* impl, uint64_t units) {
        Impl& self = *static_cast<Impl*>(impl);
        self.otherWork += units;
        return !self.sliceOver();
    }
    Work work() { return inPieces() ? Work{this, &spendOf} : Work{}; }

    bool step(uint64_t work) {
        const uint64_t now = workDone();
        sliceEnd = now + std::min(std::max<uint64_t>(work, 1), UINT64_MAX - now);
        for (;;) {
            switch (stage) {
            case Stage::Begin: begin(); break;
            case Stage::Pass:
                if (!allocateBeam(passWidth)) return false;
                beginPass();
                break;
            case Stage::Level:
                if (!expandLevel()) return false;
                endLevel();
                break;
            case Stage::Rank:
                if (!rankLevel()) return false;
                break;
            case Stage::Build:
                if (!buildLevel()) return false;
                break;
            case Stage::Playout:
                if (sliceOver()) return false;
                playOneMove();
                break;
            case Stage::Done: return true;
            }
        }
    }

    void begin() {
        start = Clock::now();
        deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget.seconds));
        suffixShare = std::clamp(weights.suffix, 0.0, 0.95);
        beginPhase(1 - suffixShare);
        beginPasses();
    }

    // Passes of growing width from `root` within the phase: width 1 for a
    // first line at once, then eight times wider while that costs at most
    // an eighth of what is left; then one pass as wide as the rest allows,
    // and more of those with other seeds.
    void beginPasses() {
        maxWidth = std::max<size_t>(1, budget.memoryBytes / bytesPerWidth());
        jitterSeed = budget.seed * 0xd6e8feb86659fd93ull;
        passWidth = 1;
        pass = 0;
        stage = Stage::Pass;
    }

    void beginPass() {
        ++passSerial;
        passStart = nodeCount.load();
        exhaustive = true;
        std::memcpy(cur.data(), root.data(), size_t(stride));
        curScore[0] = rootScore;
        count = 1;
        level = 0;
        beginLevel();
        stage = Stage::Level;
    }

    void beginLevel() {
        nextBoard.store(0);
        lastBoardNodes = 0;
        spent.store(false);
        for (auto& tc : contexts)
            for (auto& c : tc->lanes) c.clear();
    }

    // Board `s` of the level: finished lines are recorded, the children
    // become the thread's candidates.
    void expandBoard(ThreadContext& tc, size_t s) {
        const uint8_t* board = cur.data() + s * size_t(stride);
        analyse(geo, board, tc.scratch, tc.parent);
        if (tc.parent.groupCount == 0) {
            const int64_t final = curScore[s] + endBonus(geo.rules, tc.parent.stones);
            if (final >= bestScore.load(std::memory_order_relaxed)) {
                lineOf(level, uint32_t(s), tc.line);
                record(tc.line, final, lineKey(level, s, -1));
            }
            return;
        }
        const int tabu = tabuColour(tc.parent);
        int expanded = 0;
        padCells(geo, board, tc.parentPad);
        const size_t padBytes = size_t(paddedBytes(geo));
        for (int i = 0; i < tc.parent.groupCount; ++i) {
            const Group& g = tc.parent.groups[i];
            if (g.colour == tabu) continue;
            ++expanded;
            std::memcpy(tc.childPad, tc.parentPad, padBytes);
            ColumnSpan span;
            applyPaddedMove(geo, tc.childPad, paddedCell(geo, g.cell), tc.scratch, span);
            analyseAfterMove(geo, tc.parentPad, tc.parent, tc.childPad, span, tc.scratch, tc.child);
            const int64_t score = curScore[s] + groupScore(geo.rules, g.size);
            if (tc.child.groupCount == 0) {
                const int64_t final = score + endBonus(geo.rules, tc.child.stones);
                if (final >= bestScore.load(std::memory_order_relaxed)) {
                    lineOf(level, uint32_t(s), tc.line);
                    tc.line.push_back(g.cell);
                    record(tc.line, final, lineKey(level, s, i));
                }
                continue;
            }
            unpadCells(geo, tc.childPad, tc.cells);
            const uint64_t hash = hashCells(tc.cells, stride);
            for (int l = 0; l < passLanes; ++l)
                tc.lanes[size_t(l)].add(Candidate{evaluate(tc.child, score, hash, l), hash, uint32_t(s), g.cell});
        }
        nodeCount.fetch_add(uint64_t(expanded), std::memory_order_relaxed);
        if (s + 1 == count) lastBoardNodes = uint64_t(expanded);
    }

    // Runs job(t) on every thread, or on this one alone for a level of so
    // few boards that waking the others would cost more than they save.
    template <class Job>
    void runShared(Job& job, size_t boards) {
        if (boards < kSharedBoards) job(0);
        else pool.run(job);
    }

    // Expands the level's boards: true once all are done or the budget ran
    // out, false when the step's work ran out first (the next step goes on
    // with the next board). Boards are handed out one at a time, so that a
    // thread the machine holds back does not keep the others waiting.
    bool expandLevel() {
        // With threads, a work budget is looked at only where a level starts
        // and ends, so that which boards are expanded never depends on how
        // the threads ran: the level where one thread stops is expanded
        // whole (see levelSpent).
        const bool sharedWork = pool.size() > 1 && budget.nodes > 0;
        if (sharedWork && nextBoard.load() == 0 && nodeCount.load() >= budget.nodes) {
            spent.store(true);
            return true;
        }
        auto expand = [&](int t) {
            ThreadContext& tc = *contexts[size_t(t)];
            tc.paused = false;
            for (;;) {
                // A lane that filled up is cut before the next board's
                // children come (in pieces, so this may pause in a cut).
                if (sliceOver() || (nextBoard.load() < count && !cutFull(tc))) {
                    tc.paused = true;
                    return;
                }
                const size_t s = nextBoard.fetch_add(1);
                if (s >= count) break;
                // Only the whole budget stops a running pass: the round's
                // share only sizes the passes, and a pass cut short loses
                // most of its work, so one that runs over takes from the
                // rounds after it.
                if (sharedWork ? stopsAnyThread() : hardStop()) {
                    spent.store(true, std::memory_order_relaxed);
                    return;
                }
                expandBoard(tc, s);
            }
            // No more than the width of any one thread's can be kept (one
            // thread's are ranked after the level, in pieces).
            if (pool.size() > 1)
                for (int l = 0; l < passLanes; ++l) tc.lanes[size_t(l)].prune(width);
        };
        runShared(expand, count);
        if (!spent.load() && nextBoard.load() < count) return false;
        if (pool.size() > 1)
            for (auto& tc : contexts)
                if (tc->paused)
                    for (int l = 0; l < passLanes; ++l) tc->lanes[size_t(l)].prune(width);
        otherWork += std::min(nextBoard.load(), count);
        if (sharedWork && !spent.load() && levelSpent()) spent.store(true);
        return true;
    }

    // Cuts the thread's full lanes: false when the step's work ran out first.
    bool cutFull(ThreadContext& tc) {
        for (int l = 0; l < passLanes; ++l) {
            CandidateSet& set = tc.lanes[size_t(l)];
            if (set.needsCut() && !set.cut(work())) return false;
        }
        return true;
    }

    // A whole level expanded by threads with a work budget: whether one
    // thread would have stopped in it, before its last board (one that runs
    // out on the last board stops at the start of the next level instead).
    bool levelSpent() const {
        const uint64_t n = nodeCount.load();
        return n >= budget.nodes && n - lastBoardNodes >= budget.nodes;
    }

    // The level is expanded: the best `width` of all threads' candidates
    // (equal boards folded) become the next level (ranked, chosen and built
    // in the stages after this); or, when the budget ran out, the pass plays
    // on from its best board.
    void endLevel() {
        if (spent.load()) {
            ThreadContext& tc = *contexts[0];
            lineOf(level, 0, tc.line);
            std::memcpy(playBoard, cur.data(), size_t(stride));
            playScore = curScore[0];
            stage = Stage::Playout;
            return;
        }
        rankedLanes = 0;
        stage = Stage::Rank;
    }

    // Each lane's best, from all threads (one thread's are ranked in pieces,
    // and need no merge), then taken in turns: false when the step's work
    // ran out first.
    bool rankLevel() {
        const size_t keep = width;
        if (contexts.size() == 1) {
            for (; rankedLanes < passLanes; ++rankedLanes) {
                if (inPieces() && sliceOver()) return false;
                CandidateSet& set = contexts[0]->lanes[size_t(rankedLanes)];
                if (!set.rank(keep, work())) return false;
                if (set.dropped()) exhaustive = false;
                ranked[rankedLanes] = &set;
            }
        } else if (rankedLanes < passLanes) {
            // The lanes merge side by side, one thread each.
            std::atomic<bool> anyDropped{false};
            const int step = count < kSharedBoards ? 1 : pool.size();  // see runShared
            auto merge = [&](int t) {
                for (int l = t; l < passLanes; l += step) {
                    CandidateSet& m = merged[size_t(l)];
                    m.clear();
                    for (auto& tc : contexts) {
                        const CandidateSet& own = tc->lanes[size_t(l)];
                        if (own.dropped()) anyDropped.store(true, std::memory_order_relaxed);
                        for (size_t i = 0; i < own.size(); ++i) m.add(own[i]);
                    }
                    m.prune(keep);
                    if (m.dropped()) anyDropped.store(true, std::memory_order_relaxed);
                }
            };
            runShared(merge, count);
            if (anyDropped.load()) exhaustive = false;
            for (int l = 0; l < passLanes; ++l) ranked[l] = &merged[size_t(l)];
            rankedLanes = passLanes;
        }
        if (!chooseLevel()) return false;
        if (chosenCount == 0) {
            endPass();
            return true;
        }
        built = 0;
        stage = Stage::Build;
        return true;
    }

    // The lanes' best taken in turns, each board once, the first lane's best
    // first (one lane's are taken as they are): false when the step's work
    // ran out first.
    bool chooseLevel() {
        if (passLanes == 1) {
            chosenCount = std::min(ranked[0]->size(), width);
            return true;
        }
        if (choiceRow == 0) {
            chosenCount = 0;
            choiceLeft = true;
            chosenSet.clear();
        }
        // Boards that two lanes chose leave room for more of each.
        for (; choiceLeft && chosenCount < width; ++choiceRow) {
            if (inPieces() && sliceOver()) return false;
            choiceLeft = false;
            for (int l = 0; l < passLanes && chosenCount < width; ++l)
                if (choiceRow < ranked[l]->size()) {
                    choiceLeft = true;
                    if (chosenSet.insert((*ranked[l])[choiceRow])) chosen[chosenCount++] = (*ranked[l])[choiceRow];
                }
            otherWork += 1;
        }
        choiceRow = 0;
        return true;
    }
    const Candidate& chosenAt(size_t i) const { return passLanes == 1 ? (*ranked[0])[i] : chosen[i]; }

    // The chosen boards made from their parents: then the next level is
    // expanded. False when the step's work ran out first.
    bool buildLevel() {
        const auto buildOne = [this](ThreadContext& tc, size_t i) {
            const Candidate& c = chosenAt(i);
            uint8_t* board = next.data() + i * size_t(stride);
            std::memcpy(board, cur.data() + size_t(c.parent) * size_t(stride), size_t(stride));
            const int n = applyMove(geo, board, c.move, tc.scratch);
            nextScore[i] = curScore[c.parent] + groupScore(geo.rules, n);
            const size_t at = size_t(level + 1) * width + i;
            histParent[at] = c.parent;
            histMove[at] = c.move;
        };
        if (pool.size() == 1) {
            for (; built < chosenCount; ++built) {
                if (inPieces() && sliceOver()) return false;
                buildOne(*contexts[0], built);
                otherWork += 1;
            }
        } else {
            std::atomic<size_t> nextChild{0};
            auto build = [&](int t) {
                ThreadContext& tc = *contexts[size_t(t)];
                for (size_t i = nextChild.fetch_add(1); i < chosenCount; i = nextChild.fetch_add(1)) buildOne(tc, i);
            };
            runShared(build, chosenCount);
        }
        cur.swap(next);
        curScore.swap(nextScore);
        count = chosenCount;
        ++level;
        beginLevel();
        stage = Stage::Level;
        return true;
    }

    // One move of a pass cut short: the best-ranked next move, until the
    // board ends.
    void playOneMove() {
        ThreadContext& tc = *contexts[0];
        analyse(geo, playBoard, tc.scratch, tc.parent);
        otherWork += 1 + uint64_t(tc.parent.groupCount);
        if (tc.parent.groupCount == 0) {
            record(tc.line, playScore + endBonus(geo.rules, tc.parent.stones));
            endRound(false);
            return;
        }
        double bestEval = 0;
        int bestCell = -1;
        int64_t bestPoints = 0;
        const int tabu = tabuColour(tc.parent);
        for (int i = 0; i < tc.parent.groupCount; ++i) {
            const Group& g = tc.parent.groups[i];
            if (g.colour == tabu) continue;
            std::memcpy(tc.cells, playBoard, size_t(stride));
            applyMove(geo, tc.cells, g.cell, tc.scratch);
            analyse(geo, tc.cells, tc.scratch, tc.child);
            const int64_t points = groupScore(geo.rules, g.size);
            double e = evaluate(tc.child, playScore + points, hashCells(tc.cells, stride));
            if (tc.child.groupCount == 0) e = double(playScore + points + endBonus(geo.rules, tc.child.stones));
            if (bestCell < 0 || e > bestEval) {
                bestEval = e;
                bestCell = g.cell;
                bestPoints = points;
            }
        }
        applyMove(geo, playBoard, bestCell, tc.scratch);
        playScore += bestPoints;
        tc.line.push_back(uint16_t(bestCell));
    }

    // A pass has played all its lines to their end: the next one, or the
    // end of the round when a pass found nothing left out, the budget is
    // spent or not even one more line fits.
    void endPass() {
        if (exhaustive) return endRound(true);
        if (budgetSpent()) return endRound(false);
        const double costPerWidth = std::max(1.0, double(nodeCount.load() - passStart) / double(passWidth));
        const double left = nodesLeft();
        size_t nextWidth = passWidth * 8;
        if (double(nextWidth) * costPerWidth * 8 > left) nextWidth = size_t(std::max(1.0, left * 0.9 / costPerWidth));
        nextWidth = std::min(nextWidth, maxWidth);
        if (nextWidth <= passWidth) {
            if (left < costPerWidth * 0.9) return endRound(false);
            ++pass;  // no wider pass fits: another one that breaks ties otherwise
            jitterSeed = (budget.seed + uint64_t(pass)) * 0xd6e8feb86659fd93ull;
        }
        passWidth = nextWidth;
        stage = Stage::Pass;
    }

    // A round's passes are over (`nothingBetter`: one never had to leave a
    // position out). Then the rest of the budget on the line's later part:
    // searches from points further and further along the best line, each
    // keeping the moves before it, each with an equal share of what is
    // left; what a round leaves unspent goes to another round.
    void endRound(bool nothingBetter) {
        if (round < 0) solved = nothingBetter;
        else if (nodeCount.load() == roundStart) return finish();  // too little left for one line
        ++round;
        if (solved || suffixShare <= 0 || hardStop()) return finish();
        const int searches = std::max(1, weights.suffixSearches);
        const int point = round % searches + 1;
        size_t length;
        {
            std::lock_guard<std::mutex> lock(bestMutex);
            length = bestMoves.size();
        }
        const size_t depth = length * size_t(point) / size_t(searches + 1);
        if (depth == 0) return finish();
        roundStart = nodeCount.load();
        startAfter(depth);
        beginPhase(1.0 / double(searches - round % searches));
        beginPasses();
    }

    void finish() { stage = Stage::Done; }

    Line best() const {
        std::lock_guard<std::mutex> lock(bestMutex);
        Line line;
        line.moves = bestMoves;
        line.score = bestScore.load() == INT64_MIN ? 0 : bestScore.load();
        return line;
    }
};

Weights defaultWeights(RuleSet rules) {
    Weights w;
    if (rules != RuleSet::Standard) {  // under 5 n^2 even a pair is worth 20
        w.groups = 0.4;
        w.singles = 40;
    } else {
        w.suffix = 0.5;
        w.lanes = 4;
    }
    return w;
}

Search::Search(const Board& board, RuleSet rules, const Budget& budget)
    : impl_(std::make_unique<Impl>(board, rules, budget)) {}
Search::~Search() = default;
Line Search::run() {
    while (!impl_->step(UINT64_MAX)) {
    }
    return impl_->best();
}
bool Search::step(uint64_t work) { return impl_->step(work); }
bool Search::done() const { return impl_->stage == Impl::Stage::Done; }
void Search::cancel() { impl_->cancelled.store(true); }
Line Search::best() const { return impl_->best(); }
uint64_t Search::nodes() const { return impl_->nodeCount.load(); }
uint64_t Search::work() const { return impl_->workDone(); }

Line bestLine(const Board& board, RuleSet rules, const Budget& budget) {
    Search search(board, rules, budget);
    return search.run();
}

bool hintMove(const Board& board, RuleSet rules, Move& out) {
    const Line line = bestLine(board, rules, hintBudget());
    if (line.moves.empty()) return false;
    out = line.moves.front();
    return true;
}

}  // namespace lumora::search
