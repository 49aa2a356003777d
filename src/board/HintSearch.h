// The hint: which group a player is shown after a while without a move.
// The choice is a pure function of the board, the mode and the adventure
// goal, made within a fixed amount of work (never wall time), so the same
// board always gets the same hint, headless, in a window or in a page. On
// the desktop it runs on a worker thread of its own so that no frame ever
// waits for it; a web page has one thread, and there it runs in short
// slices between the page's frames.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/Board.h"
#include "core/Goals.h"
#include "core/PlayState.h"

namespace lumora::search {
class Search;
}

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

// One hint being worked out a step at a time; bestGroup() is one of these
// run to its end, and any steps give the same answer.
class Job {
public:
    explicit Job(const Request& request);
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    // Works on for about `work` units of the search (see Search::step);
    // true once the answer is there.
    bool step(uint64_t work);
    const core::CellList& answer() const { return answer_; }

private:
    core::Board board_;
    std::unique_ptr<lumora::search::Search> search_;  // none when the answer needs no search
    core::CellList answer_;
    bool done_ = false;
};

// Answers hint requests off the frame: the newest request replaces one not
// yet started; an answer no one takes any more is simply dropped.
class Worker {
public:
    // The process's worker: its own thread, or in a web page the slices
    // between frames (searchBetweenFrames).
    static Worker& shared();
    // A worker without a thread, searching only in searchBetweenFrames()
    // and wait(), as shared() is in a web page.
    static std::unique_ptr<Worker> betweenFrames();

    // Queues a request; returns its ticket.
    uint64_t submit(const Request& request);
    // True with the answer when the ticket's search has finished.
    bool take(uint64_t ticket, core::CellList& out);
    // Blocks until the ticket's answer is there (headless runs, where the
    // virtual clock decides when it is needed; without a thread the rest of
    // the search runs here at once); false for a ticket that was replaced
    // before it was answered.
    bool wait(uint64_t ticket, core::CellList& out);

    // Without a thread: the search of the newest request goes on, a few
    // hundred positions at a time while `moreTime` says there is time left
    // in this frame (at least once). A new request drops the one being
    // searched: no one waits for that answer any more. True when it
    // searched. With a thread this does nothing.
    bool searchBetweenFrames(const std::function<bool()>& moreTime);

    // Figures of the hints answered between frames (not those wait()
    // finished), for the page's measurements; steady clock, zero with a
    // thread.
    struct Figures {
        uint64_t answered = 0;         // hints answered between frames
        double requestToAnswerMs = 0;  // the last one: from its request to its answer,
        double searchMs = 0;           // the time its slices took together,
        int slices = 0;                // how many calls they were,
        double longestSliceMs = 0;     // and the longest of them
    };
    Figures figures();

private:
    using Clock = std::chrono::steady_clock;
    explicit Worker(bool ownThread);
    void run();
    void answerQueued(std::unique_lock<std::mutex>& lock);
    void startQueuedJob();
    void answerJob(bool betweenFrames);

    const bool ownThread_;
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
    // Without a thread: the request being searched, and its figures.
    std::unique_ptr<Job> job_;
    Clock::time_point queuedAt_, jobRequestedAt_;
    Figures jobFigures_, figures_;
    uint64_t answeredBetweenFrames_ = 0;
};

}  // namespace hint
