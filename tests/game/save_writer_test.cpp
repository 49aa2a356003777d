// The save writer: a snapshot handed over is written on the writer's thread
// without the caller waiting; only the latest of a burst is written; flush
// writes what waits at once; and the game's saves reach the file in order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "GameTest.h"
#include "engine/platform/UserDefault.h"
#include "model/SaveWriter.h"

namespace {

// A write that can be held until the test lets it go.
struct HeldWrites {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::vector<int> written;
    std::atomic<int> started{0};

    void write(int v) {
        ++started;
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [this] { return open; });
        written.push_back(v);
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(m);
            open = true;
        }
        cv.notify_all();
    }
};

}  // namespace

TEST(SaveWriterThreads, OnlyTheLatestSnapshotWaitsAndFlushWritesIt) {
    HeldWrites held;
    SaveWriter<int> writer([&](const int& v) { held.write(v); });
    writer.submit(1);
    while (held.started == 0) std::this_thread::yield();
    // The first write is held on the writer's thread; the caller goes on.
    for (int v = 2; v <= 50; ++v) writer.submit(v);
    held.release();
    writer.flush();
    std::lock_guard<std::mutex> lock(held.m);
    ASSERT_FALSE(held.written.empty());
    EXPECT_EQ(held.written.front(), 1);
    EXPECT_EQ(held.written.back(), 50) << "the latest snapshot is always written";
    EXPECT_LE(held.written.size(), 3u) << "snapshots replaced while waiting are never written";
    for (size_t i = 1; i < held.written.size(); ++i) EXPECT_LT(held.written[i - 1], held.written[i]);
}

TEST(SaveWriterThreads, SubmitNeverWaitsForAWriteUnderWay) {
    HeldWrites held;
    SaveWriter<int> writer([&](const int& v) { held.write(v); });
    writer.submit(1);
    while (held.started == 0) std::this_thread::yield();
    const auto t0 = std::chrono::steady_clock::now();
    for (int v = 2; v < 1000; ++v) writer.submit(v);
    const auto spent = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(held.started, 1) << "no second write while the first is held";
    held.release();
    writer.stop();
    EXPECT_LT(spent, std::chrono::seconds(1)) << "the caller was held up by the write";
    std::lock_guard<std::mutex> lock(held.m);
    EXPECT_EQ(held.written.back(), 999);
}

TEST(SaveWriterThreads, StopWritesWhatWaitsAndANewSubmitStartsAgain) {
    std::mutex m;
    std::vector<int> written;
    SaveWriter<int> writer([&](const int& v) {
        std::lock_guard<std::mutex> lock(m);
        written.push_back(v);
    });
    writer.submit(7);
    writer.stop();
    writer.submit(8);
    writer.flush();
    writer.stop();
    std::lock_guard<std::mutex> lock(m);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), 8);
    EXPECT_EQ(written.front(), 7);
}

class GameSaveWriterThreads : public gametest::GameTest {};

// The game's saves after moves reach the store file, in the order they were made.
TEST_F(GameSaveWriterThreads, CommittedSavesReachTheFileInOrder) {
    launch();
    GameModel* m = GameModel::shareModel();
    for (int coins = 40; coins <= 240; ++coins) {
        m->coins = coins;
        m->commitSave();
    }
    GameModel::waitForSaves();
    engine::UserDefault::destroyInstance();  // read back what reached the file
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("coins", -1), 240);
    // Every key, type and default stays: a fresh model reading the file sees the same.
    m->coins = 0;
    m->loadGame();
    EXPECT_EQ(m->coins, 240);
    EXPECT_EQ(m->stage, 1);
}

// Before the saved game is read, a change writes nothing over it.
TEST(SaveWriterBeforeLoad, NothingIsSavedBeforeTheStoreWasRead) {
    auto harness = gametest::makeHarness();  // a data folder of its own, not launched
    GameModel::shareModel()->coins = 99;
    GameModel::shareModel()->commitSave();
    GameModel::waitForSaves();
    EXPECT_FALSE(std::filesystem::exists(harness->dataDir() + "/UserDefault.xml"));
    harness.reset();
    GameModel::resetForTests();
}
