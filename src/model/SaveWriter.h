// The save writer: the saved state is written on a thread of its own, so a
// save never costs a frame. Only the latest snapshot waits to be written (a
// newer one replaces it); flush() writes it on the calling thread and returns
// once nothing is left unwritten, for the background step and quitting.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

template <class Snapshot>
class SaveWriter {
public:
    using Write = std::function<void(const Snapshot&)>;

    explicit SaveWriter(Write write) : write_(std::move(write)) {}
    ~SaveWriter() { stop(); }
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build runs on one thread: a snapshot is written at once
    // (into the page's in-memory files, which costs no frame).
    static constexpr bool kOwnThread = false;
#else
    static constexpr bool kOwnThread = true;
#endif

    // Hands over a snapshot to be written soon; it replaces one still waiting.
    // The calling thread never waits for a write.
    void submit(Snapshot snapshot) {
#ifdef __EMSCRIPTEN__
        // A web page has one thread: the save is written at once, and the
        // page copies it to the browser's storage after the frame.
        {
            std::lock_guard<std::mutex> lock(queue_);
            pending_ = std::move(snapshot);
        }
        flush();
        return;
#endif
        {
            std::lock_guard<std::mutex> lock(queue_);
            pending_ = std::move(snapshot);
            if (kOwnThread && !thread_.joinable() && !stopping_) thread_ = std::thread([this] { run(); });
        }
        if (!kOwnThread) {
            flush();
            return;
        }
        wake_.notify_one();
    }

    // Writes the waiting snapshot now, after any write under way; when it
    // returns, everything submitted before has been written.
    void flush() {
        std::lock_guard<std::mutex> writing(writing_);
        writePending();
    }

    // Runs `f` while no write is under way (reading the store, for one).
    template <class F>
    void whileIdle(F&& f) {
        std::lock_guard<std::mutex> writing(writing_);
        f();
    }

    // Writes what waits and ends the thread; submit() starts a new one.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(queue_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        flush();
        std::lock_guard<std::mutex> lock(queue_);
        stopping_ = false;
    }

    // Snapshots written so far (tests).
    int written() const {
        std::lock_guard<std::mutex> lock(queue_);
        return written_;
    }

private:
    // Called with writing_ held, so writes never overlap and keep their order.
    void writePending() {
        std::optional<Snapshot> next;
        {
            std::lock_guard<std::mutex> lock(queue_);
            next.swap(pending_);
        }
        if (!next) return;
        write_(*next);
        std::lock_guard<std::mutex> lock(queue_);
        ++written_;
    }

    void run() {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(queue_);
                wake_.wait(lock, [this] { return pending_.has_value() || stopping_; });
                if (stopping_) return;
            }
            std::lock_guard<std::mutex> writing(writing_);
            writePending();
        }
    }

    Write write_;
    mutable std::mutex queue_;  // pending_, stopping_, written_
    std::mutex writing_;        // held for the whole of a write
    std::condition_variable wake_;
    std::optional<Snapshot> pending_;
    bool stopping_ = false;
    int written_ = 0;
    std::thread thread_;
};
