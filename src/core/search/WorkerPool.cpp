#include "core/search/WorkerPool.h"

namespace lumora::search::detail {

WorkerPool::WorkerPool(int threads) : threads_(threads < 1 ? 1 : threads) {
    workers_.reserve(size_t(threads_ - 1));
    for (int t = 1; t < threads_; ++t) workers_.emplace_back([this, t] { workerLoop(t); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    start_.notify_all();
    for (std::thread& w : workers_) w.join();
}

void WorkerPool::runErased(void* job, Erased call) {
    if (threads_ == 1) {
        call(job, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        call_ = call;
        pending_ = threads_ - 1;
        ++generation_;
    }
    start_.notify_all();
    call(job, 0);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
}

void WorkerPool::workerLoop(int index) {
    unsigned seen = 0;
    for (;;) {
        void* job;
        Erased call;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
            job = job_;
            call = call_;
        }
        call(job, index);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--pending_ == 0) done_.notify_one();
    }
}

}  // namespace lumora::search::detail
