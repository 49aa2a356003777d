#include "board/HintSearch.h"

namespace hint {

namespace {

// STAND-IN for the best-move search until it is part of the game: the
// largest group (the first in reading order from the bottom left among
// equals), limited to the colours `wanted` accepts.
template <class Wanted>
core::CellList largestGroupStandIn(const core::Board& board, Wanted wanted) {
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

}  // namespace

core::CellList bestGroup(const Request& r) {
    if (r.mode == core::Mode::Adventure) {
        core::CellList forGoal =
            largestGroupStandIn(r.board, [&](int colour) { return goalNeeds(r.goal, colour); });
        if (!forGoal.empty()) return forGoal;
    }
    return largestGroupStandIn(r.board, [](int) { return true; });
}

Worker& Worker::shared() {
    static Worker* worker = new Worker();  // never destroyed: its thread runs until the process ends
    return *worker;
}

uint64_t Worker::submit(const Request& request) {
    std::lock_guard<std::mutex> lock(mutex_);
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
    done_.wait(lock, [&] {
        return answeredTicket_ == ticket || (queuedTicket_ != ticket && runningTicket_ != ticket);
    });
    if (answeredTicket_ != ticket) return false;
    out = answer_;
    return true;
}

void Worker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return queuedTicket_ != 0; });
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
}

}  // namespace hint
