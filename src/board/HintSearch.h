// The hint: which group a player is shown after a while without a move.
// The choice is a pure function of the board, the mode and the adventure
// goal, made within a fixed amount of work (never wall time), so the same
// board always gets the same hint, headless or in a window. It runs on a
// worker thread of its own so that no frame ever waits for it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/Board.h"
#include "core/Goals.h"
#include "core/PlayState.h"

namespace hint {

struct Request {
    core::Board board;
    core::Mode mode = core::Mode::Classic;
    core::Goal goal;  // the adventure's goal as it stands; unused in the other modes
};

// The cells of the group the hint shows (in the order a tap would clear
// them), or empty when no group of two is left. In the adventure a goal
// that still needs stars of some colours is served first: the largest group
// of those colours; otherwise the first move of the best line the best-move
// search finds within its work budget.
core::CellList bestGroup(const Request& request);

// The one worker thread of the process. The newest request replaces one not
// yet started; an answer no one takes any more is simply dropped.
class Worker {
public:
    static Worker& shared();
    // Queues a request; returns its ticket.
    uint64_t submit(const Request& request);
    // True with the answer when the ticket's search has finished.
    bool take(uint64_t ticket, core::CellList& out);
    // Blocks until the ticket's answer is there (headless runs, where the
    // virtual clock decides when it is needed); false for a ticket that was
    // replaced before it started.
    bool wait(uint64_t ticket, core::CellList& out);

    // A web page has one thread: there the search of a queued request runs
    // here, between the page's frames (the page calls it after each frame);
    // wait() runs it at once. True when a search ran. Elsewhere the
    // worker thread does it and this does nothing.
    bool runQueuedBetweenFrames();

private:
    Worker() = default;
    void run();
    void answerQueued(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::thread thread_;
    bool started_ = false;
    uint64_t nextTicket_ = 0;
    uint64_t queuedTicket_ = 0;  // 0: nothing queued
    Request queued_;
    uint64_t runningTicket_ = 0;
    uint64_t answeredTicket_ = 0;
    core::CellList answer_;
};

}  // namespace hint
