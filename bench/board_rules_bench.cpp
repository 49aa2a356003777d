// One move's board work on a full board: the group search, the gravity
// pass, the column compaction and the move check, on the core's board.
#include <benchmark/benchmark.h>

#include "core/Board.h"

namespace {

core::Board randomFull(uint64_t seed) {
    core::SeededSource stars(seed);
    return core::dealBoard(stars);
}

// The worst group: a full board of one colour.
void BM_GroupSearchOneColour(benchmark::State& state) {
    core::Board b;
    for (auto& row : b.cells) row.fill(1);
    for (auto _ : state) benchmark::DoNotOptimize(core::findGroup(b, 5, 5));
}
BENCHMARK(BM_GroupSearchOneColour);

// Bottom half cleared under a full top half: every star of the top half falls 5 rows.
void BM_GravityHalfBoard(benchmark::State& state) {
    core::Board start = randomFull(3);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c) start.set(r, c, 0);
    for (auto _ : state) {
        core::Board b = start;
        benchmark::DoNotOptimize(core::applyGravity(b));
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_GravityHalfBoard);

// Five empty columns on the left of five full ones.
void BM_CompactionHalfBoard(benchmark::State& state) {
    core::Board start = randomFull(4);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 5; ++c) start.set(r, c, 0);
    for (auto _ : state) {
        core::Board b = start;
        benchmark::DoNotOptimize(core::compactColumns(b));
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_CompactionHalfBoard);

// A group on a full random board: search, clear, fall, close up, move check.
void BM_MoveOnFullBoard(benchmark::State& state) {
    core::Board start = randomFull(5);
    int cell = 0;
    while (core::findGroup(start, core::rowOf(cell), core::colOf(cell)).size() < 2) ++cell;
    for (auto _ : state) {
        core::Board b = start;
        core::clearCells(b, core::findGroup(b, core::rowOf(cell), core::colOf(cell)));
        benchmark::DoNotOptimize(core::applyGravity(b));
        benchmark::DoNotOptimize(core::compactColumns(b));
        benchmark::DoNotOptimize(core::hasPair(b));
    }
}
BENCHMARK(BM_MoveOnFullBoard);

}  // namespace
