#include "board/HintSearch.h"

#include "core/search/Search.h"

#include <algorithm>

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

// Classic boards close their empty columns; the other modes refill theirs.
lumora::search::RuleSet rulesOf(core::Mode mode) {
    return mode == core::Mode::Classic ? lumora::search::RuleSet::Lumora : lumora::search::RuleSet::LumoraRefill;
}

// Positions a slice between frames searches before it looks at the clock:
// a fraction of a millisecond in a page.
constexpr uint64_t kSliceWork = 256;

}  // namespace

Job::Job(const Request& r) : board_(r.board) {
    done_ = true;
    if (!core::hasPair(r.board)) return;
    if (r.mode == core::Mode::Adventure) {
        answer_ = largestGroup(r.board, [&](int colour) { return goalNeeds(r.goal, colour); });
        if (!answer_.empty()) return;
    }
    // The first move of the best line the search finds within its fixed
    // work budget (one thread, a set number of positions: the same on any
    // machine, in any steps).
    lumora::search::Board b(core::kSize, core::kSize);
    for (int row = 0; row < core::kSize; ++row)
        for (int col = 0; col < core::kSize; ++col) b.at(row, col) = uint8_t(r.board.at(row, col));
    search_ = std::make_unique<lumora::search::Search>(b, rulesOf(r.mode), lumora::search::hintBudget());
    done_ = false;
}

Job::~Job() = default;

bool Job::step(uint64_t work) {
    if (done_) return true;
    if (!search_->step(work)) return false;
    const lumora::search::Line line = search_->best();
    if (!line.moves.empty()) answer_ = core::findGroup(board_, line.moves.front().row, line.moves.front().col);
    search_.reset();
    done_ = true;
    return true;
}

core::CellList bestGroup(const Request& r) {
    Job job(r);
    while (!job.step(UINT64_MAX)) {
    }
    return job.answer();
}

Worker& Worker::shared() {
#ifdef __EMSCRIPTEN__
    static Worker* worker = new Worker(false);  // one thread in a web page: searches between frames
#else
    static Worker* worker = new Worker(true);  // never destroyed: its thread runs until the process ends
#endif
    return *worker;
}

std::unique_ptr<Worker> Worker::betweenFrames() { return std::unique_ptr<Worker>(new Worker(false)); }

Worker::Worker(bool ownThread) : ownThread_(ownThread) {}

uint64_t Worker::submit(const Request& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ownThread_ && !started_) {
        started_ = true;
        thread_ = std::thread([this] { run(); });
        thread_.detach();
    }
    queued_ = request;
    queuedTicket_ = ++nextTicket_;
    queuedAt_ = Clock::now();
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
    if (!ownThread_) {  // the rest of the search, at once
        if (queuedTicket_ == ticket) startQueuedJob();
        if (job_ && runningTicket_ == ticket) {
            while (!job_->step(UINT64_MAX)) {
            }
            answerJob(false);
        }
    }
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

void Worker::startQueuedJob() {
    job_ = std::make_unique<Job>(queued_);  // any older one is dropped
    runningTicket_ = queuedTicket_;
    queuedTicket_ = 0;
    jobRequestedAt_ = queuedAt_;
    jobFigures_ = Figures{};
}

void Worker::answerJob(bool betweenFrames) {
    answeredTicket_ = runningTicket_;
    answer_ = job_->answer();
    runningTicket_ = 0;
    job_.reset();
    if (betweenFrames) {
        figures_ = jobFigures_;
        figures_.answered = ++answeredBetweenFrames_;
        figures_.requestToAnswerMs = std::chrono::duration<double, std::milli>(Clock::now() - jobRequestedAt_).count();
    }
    done_.notify_all();
}

bool Worker::searchBetweenFrames(const std::function<bool()>& moreTime) {
    if (ownThread_) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (queuedTicket_ != 0) startQueuedJob();
    if (!job_) return false;
    const Clock::time_point start = Clock::now();
    bool answered = job_->step(kSliceWork);
    while (!answered && moreTime()) answered = job_->step(kSliceWork);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    jobFigures_.searchMs += ms;
    jobFigures_.slices += 1;
    jobFigures_.longestSliceMs = std::max(jobFigures_.longestSliceMs, ms);
    if (answered) answerJob(true);
    return true;
}

Worker::Figures Worker::figures() {
    std::lock_guard<std::mutex> lock(mutex_);
    return figures_;
}

}  // namespace hint
