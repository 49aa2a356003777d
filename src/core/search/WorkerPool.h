// A fixed set of threads that run one job together and wait for each other:
// the caller is thread 0, so a pool of one starts no thread at all.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace lumora::search::detail {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int size() const { return threads_; }

    // Calls job(t) for every t in [0, size()) and returns when all are done.
    template <class Job>
    void run(Job& job) {
        runErased(&job, [](void* j, int t) { (*static_cast<Job*>(j))(t); });
    }

private:
    using Erased = void (*)(void*, int);
    void runErased(void* job, Erased call);
    void workerLoop(int index);

    int threads_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    void* job_ = nullptr;
    Erased call_ = nullptr;
    unsigned generation_ = 0;
    int pending_ = 0;
    bool quit_ = false;
};

}  // namespace lumora::search::detail
