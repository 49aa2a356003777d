// One move's board work on a full board: the group search, the gravity
// pass and the column compaction.
#include <benchmark/benchmark.h>

#include <random>

#include "board/GameScene.h"

namespace {

void randomFull(int b[10][10], unsigned seed) {
    std::mt19937 rng(seed);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) b[r][c] = int(rng() % 5) + 1;
}

void clearCells(int b[10][10], const std::vector<int>& cells) {
    for (int cell : cells) b[cell / 10][cell % 10] = 0;
}

// The worst group: a full board of one colour.
void BM_GroupSearchOneColour(benchmark::State& state) {
    int b[10][10];
    for (auto& row : b)
        for (int& v : row) v = 1;
    for (auto _ : state) benchmark::DoNotOptimize(GameScene::findGroup(b, 5, 5));
}
BENCHMARK(BM_GroupSearchOneColour);

// Bottom half cleared under a full top half: 250 one-cell moves.
void BM_GravityHalfBoard(benchmark::State& state) {
    int start[10][10];
    randomFull(start, 3);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c) start[r][c] = 0;
    for (auto _ : state) {
        int b[10][10];
        std::copy(&start[0][0], &start[0][0] + 100, &b[0][0]);
        benchmark::DoNotOptimize(GameScene::fallMoves(b));
    }
}
BENCHMARK(BM_GravityHalfBoard);

// Five empty columns on the left of five full ones: 250 one-column moves.
void BM_CompactionHalfBoard(benchmark::State& state) {
    int start[10][10];
    randomFull(start, 4);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 5; ++c) start[r][c] = 0;
    for (auto _ : state) {
        int b[10][10];
        std::copy(&start[0][0], &start[0][0] + 100, &b[0][0]);
        benchmark::DoNotOptimize(GameScene::compactMoves(b));
    }
}
BENCHMARK(BM_CompactionHalfBoard);

// A whole move on a full random board: search, clear, fall, close up, move check.
void BM_MoveOnFullBoard(benchmark::State& state) {
    int start[10][10];
    randomFull(start, 5);
    for (auto _ : state) {
        int b[10][10];
        std::copy(&start[0][0], &start[0][0] + 100, &b[0][0]);
        clearCells(b, GameScene::findGroup(b, 0, 0));
        benchmark::DoNotOptimize(GameScene::fallMoves(b));
        benchmark::DoNotOptimize(GameScene::compactMoves(b));
        benchmark::DoNotOptimize(GameScene::hasPair(b));
    }
}
BENCHMARK(BM_MoveOnFullBoard);

}  // namespace
