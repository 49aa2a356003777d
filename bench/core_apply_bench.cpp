// The play core: one whole move on a full board, result included.
#include <benchmark/benchmark.h>

#include "core/PlayState.h"

namespace {

core::Board fullBoard(uint64_t seed) {
    core::SeededSource stars(seed);
    return core::dealBoard(stars);
}

int firstGroup(const core::Board& b, int minSize) {
    for (int cell = 0; cell < core::kCellCount; ++cell)
        if (core::findGroup(b, core::rowOf(cell), core::colOf(cell)).size() >= minSize) return cell;
    return 0;
}

// A classic tap: search, score, fall, close up, move check.
void BM_ApplyClassicTap(benchmark::State& state) {
    const core::Board board = fullBoard(5);
    const int cell = firstGroup(board, 4);
    const core::PlayState start = core::classicStart(1, 0, board, 30);
    core::SeededSource stars(1);
    for (auto _ : state) {
        core::PlayState s = start;
        benchmark::DoNotOptimize(core::apply(s, core::Move::tap(core::rowOf(cell), core::colOf(cell)), stars));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ApplyClassicTap);

// The largest group there is: a whole board of one colour, every star cleared.
void BM_ApplyClassicWholeBoard(benchmark::State& state) {
    core::Board board;
    for (auto& row : board.cells) row.fill(3);
    const core::PlayState start = core::classicStart(1, 0, board, 30);
    core::SeededSource stars(1);
    for (auto _ : state) {
        core::PlayState s = start;
        benchmark::DoNotOptimize(core::apply(s, core::Move::tap(5, 5), stars));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ApplyClassicWholeBoard);

// A timed tap: search, score, fall, refill of the emptied cells, move check.
void BM_ApplyTimedTap(benchmark::State& state) {
    const core::Board board = fullBoard(6);
    const int cell = firstGroup(board, 4);
    const core::PlayState start = core::timedStart(board, 30);
    core::SeededSource stars(1);
    for (auto _ : state) {
        core::PlayState s = start;
        benchmark::DoNotOptimize(core::apply(s, core::Move::tap(core::rowOf(cell), core::colOf(cell)), stars));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ApplyTimedTap);

// A bomb in the middle of a full classic board.
void BM_ApplyBomb(benchmark::State& state) {
    const core::PlayState start = core::classicStart(1, 0, fullBoard(7), 30);
    core::SeededSource stars(1);
    for (auto _ : state) {
        core::PlayState s = start;
        benchmark::DoNotOptimize(core::apply(s, core::Move::bomb(4, 4), stars));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ApplyBomb);

}  // namespace
