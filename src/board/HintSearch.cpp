#include "board/HintSearch.h"

#include "core/search/Search.h"

namespace hint {

namespace {

// The largest group among the colours `wanted` accepts (the first in
// reading order from the bottom left among equals), or empty.
template <class Wanted>
core::CellList largestGroup(const core::Board& board, Wanted wanted) {
    core::CellList best;
    bool seen[core::kCellCount] = {};
    for (int cell = 0; cell < core::kCellCount; ++cell) {
        if (seen[cell] || board.at(cell) == 0) continue;
        core::CellList group = core::findGroup(board, core::rowOf(cell), core::colOf(cell));
        for (uint8_t c : group) seen[c] = true;
        if (group.size() >= 2 && wanted(board.at(cell)) && group.size() > best.size()) best = group;
    }
    return best;
}

// The colours an adventure goal still needs stars of.
bool goalNeeds(const core::Goal& goal, int colour) {
    for (int slot = 1; slot <= 4; ++slot) {
        if (!core::goalReadsSlot(goal.type, slot)) continue;
        if (slot == 1 && core::goalHasScore(goal.type)) continue;  // slot 1 holds the score there
        if (goal.colour[slot] == colour && goal.need[slot] > 0) return true;
    }
    return false;
}

// The first move of the best line the search finds within its fixed work
// budget (one thread, a set number of positions: the same on any machine).
core::CellList searchedGroup(const core::Board& board, core::Mode mode) {
    lumora::search::Board b(core::kSize, core::kSize);
    for (int row = 0; row < core::kSize; ++row)
        for (int col = 0; col < core::kSize; ++col) b.at(row, col) = uint8_t(board.at(row, col));
    const auto rules = mode == core::Mode::Classic ? lumora::search::RuleSet::Lumora
                                                   : lumora::search::RuleSet::LumoraRefill;
    lumora::search::Move move;
    if (!lumora::search::hintMove(b, rules, move)) return {};
    return core::findGroup(board, move.row, move.col);
}

}  // namespace

core::CellList bestGroup(const Request& r) {
    if (!core::hasPair(r.board)) return {};
    if (r.mode == core::Mode::Adventure) {
        core::CellList forGoal = largestGroup(r.board, [&](int colour) { return goalNeeds(r.goal, colour); });
        if (!forGoal.empty()) return forGoal;
    }
    return searchedGroup(r.board, r.mode);
}

Worker& Worker::shared() {
    static Worker* worker = new Worker();  // never destroyed: its thread runs until the process ends
    return *worker;
}

uint64_t Worker::submit(const Request& request) {
    std::lock_guard<std::mutex> lock(mutex_);
#ifdef __EMSCRIPTEN__
    started_ = true;  // no thread in a web page: runQueuedBetweenFrames() searches
#endif
    if (!started_) {
        started_ = true;
        thread_ = std::thread([this] { run(); });
        thread_.detach();
    }
    queued_ = request;
    queuedTicket_ = ++nextTicket_;
    wake_.notify_one();
    return queuedTicket_;
}

bool Worker::take(uint64_t ticket, core::CellList& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (answeredTicket_ != ticket) return false;
    out = answer_;
    return true;
}

bool Worker::wait(uint64_t ticket, core::CellList& out) {
    std::unique_lock<std::mutex> lock(mutex_);
#ifdef __EMSCRIPTEN__
    if (queuedTicket_ == ticket) answerQueued(lock);
#endif
    done_.wait(lock, [&] {
        return answeredTicket_ == ticket || (queuedTicket_ != ticket && runningTicket_ != ticket);
    });
    if (answeredTicket_ != ticket) return false;
    out = answer_;
    return true;
}

void Worker::answerQueued(std::unique_lock<std::mutex>& lock) {
    const uint64_t ticket = queuedTicket_;
    const Request request = queued_;
    queuedTicket_ = 0;
    runningTicket_ = ticket;
    lock.unlock();
    core::CellList answer = bestGroup(request);
    lock.lock();
    runningTicket_ = 0;
    answeredTicket_ = ticket;
    answer_ = answer;
    done_.notify_all();
}

void Worker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return queuedTicket_ != 0; });
        answerQueued(lock);
    }
}

bool Worker::runQueuedBetweenFrames() {
#ifdef __EMSCRIPTEN__
    std::unique_lock<std::mutex> lock(mutex_);
    if (queuedTicket_ == 0) return false;
    answerQueued(lock);
    return true;
#else
    return false;
#endif
}

}  // namespace hint
