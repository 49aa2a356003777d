// The hint's choice and its worker thread.
#include <gtest/gtest.h>

#include "board/HintSearch.h"

#include <random>

namespace {

core::Board boardOf(const std::vector<std::string>& rows) {  // the top row first
    core::Board b;
    for (size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < 10 && c < int(rows[i].size()); ++c)
            b.set(int(rows.size() - 1 - i), c, rows[i][size_t(c)] == '.' ? 0 : rows[i][size_t(c)] - '0');
    return b;
}

// Three pinks in a row and a pair of blues; nothing else joins.
const core::Board kBoard = boardOf({"1212121212", "2121212121", "3331212155"});

core::Board randomBoard(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> colour(1, 5);
    core::Board b;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) b.set(row, col, colour(rng));
    return b;
}

}  // namespace

TEST(HintSearch, TheSameBoardGetsTheSameGroupAndABoardWithoutAMoveNone) {
    hint::Request r;
    r.board = kBoard;
    core::CellList first = hint::bestGroup(r);
    ASSERT_GE(first.size(), 2);  // a whole group, as a tap on its first cell takes it
    EXPECT_EQ(first, core::findGroup(r.board, core::rowOf(first[0]), core::colOf(first[0])));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hint::bestGroup(r), first);
    r.board = boardOf({"1212121212", "2121212121"});
    EXPECT_TRUE(hint::bestGroup(r).empty());
}

TEST(HintSearch, TheAdventureServesTheColoursItsGoalStillNeeds) {
    hint::Request r;
    r.board = kBoard;
    r.mode = core::Mode::Adventure;
    r.goal.type = 0;  // one colour slot
    r.goal.colour[1] = 5;
    r.goal.need[1] = 4;
    core::CellList cells = hint::bestGroup(r);
    ASSERT_EQ(cells.size(), 2);  // the blue pair, though the pinks are more
    EXPECT_EQ(r.board.at(cells[0]), 5);
    r.goal.colour[1] = 3;  // pinks wanted: the pinks, whatever the search would say
    cells = hint::bestGroup(r);
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(r.board.at(cells[0]), 3);
    r.goal.need[1] = 0;  // met: the search's move, as on any refilled board
    hint::Request timed = r;
    timed.mode = core::Mode::Timed;
    EXPECT_EQ(hint::bestGroup(r), hint::bestGroup(timed));
}

TEST(HintSearchThreads, TheWorkerAnswersOffTheMainThreadAndOnlyTheNewestRequest) {
    hint::Worker& worker = hint::Worker::shared();
    hint::Request r;
    r.board = kBoard;
    const uint64_t first = worker.submit(r);
    r.board = boardOf({"1212121212", "2121212121", "4412121212"});
    const uint64_t second = worker.submit(r);
    core::CellList out;
    ASSERT_TRUE(worker.wait(second, out));
    EXPECT_EQ(out.size(), 2);
    EXPECT_TRUE(worker.take(second, out));
    EXPECT_FALSE(worker.take(first, out));  // replaced, or answered and dropped
    core::CellList old;
    EXPECT_FALSE(worker.wait(first, old));
    // Many requests in a row from this thread while the worker runs.
    uint64_t last = 0;
    for (int i = 0; i < 200; ++i) last = worker.submit(r);
    ASSERT_TRUE(worker.wait(last, out));
    EXPECT_EQ(out.size(), 2);
}

TEST(HintSearch, AHintWorkedOutInStepsIsTheHintOfOneSearch) {
    for (core::Mode mode : {core::Mode::Classic, core::Mode::Timed})
        for (unsigned seed = 1; seed <= 3; ++seed) {
            hint::Request r;
            r.board = randomBoard(seed);
            r.mode = mode;
            const core::CellList whole = hint::bestGroup(r);
            ASSERT_GE(whole.size(), 2);
            hint::Job job(r);
            int steps = 0;
            while (!job.step(97)) ++steps;
            EXPECT_GT(steps, 100);  // the search's budget is far more than one step
            EXPECT_EQ(job.answer(), whole) << "seed " << seed;
        }
}

// A worker without a thread, as in a web page: each call searches one
// slice (no time left after the first), until the answer is there.
TEST(HintSearch, AWorkerBetweenFramesAnswersInSlicesAndWaitRunsTheRestAtOnce) {
    auto worker = hint::Worker::betweenFrames();
    const auto noMoreTime = [] { return false; };
    core::CellList out;
    EXPECT_FALSE(worker->searchBetweenFrames(noMoreTime));  // nothing asked yet
    hint::Request r;
    r.board = randomBoard(4);
    const uint64_t first = worker->submit(r);
    int slices = 0;
    while (!worker->take(first, out)) {
        ASSERT_TRUE(worker->searchBetweenFrames(noMoreTime));
        ASSERT_LT(++slices, 100000);
    }
    EXPECT_GT(slices, 100);
    EXPECT_EQ(out, hint::bestGroup(r));
    EXPECT_EQ(worker->figures().answered, 1u);
    EXPECT_EQ(worker->figures().slices, slices);
    EXPECT_FALSE(worker->searchBetweenFrames(noMoreTime));

    // A new request drops the one half searched; wait() finishes the newest.
    const uint64_t second = worker->submit(r);
    for (int i = 0; i < 20; ++i) worker->searchBetweenFrames(noMoreTime);
    hint::Request other;
    other.board = randomBoard(5);
    const uint64_t third = worker->submit(other);
    worker->searchBetweenFrames(noMoreTime);
    EXPECT_FALSE(worker->wait(second, out));
    EXPECT_FALSE(worker->take(third, out));
    ASSERT_TRUE(worker->wait(third, out));
    EXPECT_EQ(out, hint::bestGroup(other));
    EXPECT_FALSE(worker->take(second, out));
    EXPECT_EQ(worker->figures().answered, 1u);  // counts only the answers of slices
}
