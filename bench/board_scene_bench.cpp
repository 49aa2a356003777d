// The play scene's own work for one move on a full board: the group search
// over the tiles, and the gravity pass and compaction computed and replayed
// on the tiles (each one-cell move a MoveBy). Every iteration drains the
// autorelease pool, as a frame does, so what it made is freed in it.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppDelegate.h"
#include "board/GameScene.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"

namespace {

struct Scene {
    std::unique_ptr<engine::Harness> harness;
    GameScene* scene = nullptr;
    Scene() {
        GameModel::resetForTests();
        engine::HarnessOptions o;
        o.screenshots = false;
        harness = std::make_unique<engine::Harness>(o, [] { return std::make_unique<AppDelegate>(); });
        harness->start();
        GameModel::shareModel()->gameMode = 2;
        scene = GameScene::createScene();
        engine::Director::getInstance()->replaceScene(scene);
        harness->step(1.0f / 60);
    }
    void fill(int type) {
        int b[10][10];
        for (auto& row : b)
            for (int& v : row) v = type;
        scene->setBoard(b);
    }
};

// A cell emptied by hand: its tile stays (clearTiles frees it) and shows
// no colour, so the board reads the cell as empty.
void emptyCell(GameScene* s, int row, int col) {
    if (ChessSprite* t = s->boardStars[row][col]) t->type = 0;
}

// The scene replays the falls and the close-up of the move it shows: here
// those of its board as it has been emptied by hand.
void showsResultOfItsBoard(GameScene* s) {
    core::Board b = s->coreBoard();
    s->shown = {};
    s->shown.falls = core::applyGravity(b);
    s->shown.shifts = core::compactColumns(b);
}

// Every tile off the board and freed, with what the move made.
void clearTiles(GameScene* s) {
    s->stopAllActions();
    for (ChessSprite* t : s->starVector) {
        t->stopAllActions();
        t->removeFromParent();
        t->release();
    }
    s->starVector.clear();
    for (auto& row : s->boardStars)
        for (auto& t : row) t = nullptr;
    engine::drainAutoreleasePool();
}

void dropSelection(GameScene* s) {
    for (ChessSprite* t : s->selectedStars) t->release();
    s->selectedStars.clear();
}

void BM_SceneGroupSearchOneColour(benchmark::State& state) {
    Scene sc;
    sc.fill(1);
    GameScene* s = sc.scene;
    ChessSprite* start = s->boardStars[5][5];
    for (auto _ : state) {
        // The search itself is the core's; the scene takes the tiles of its cells.
        for (uint8_t cell : core::findGroup(s->coreBoard(), start->row, start->col)) {
            ChessSprite* t = s->boardStars[cell / 10][cell % 10];
            t->retain();
            s->selectedStars.push_back(t);
        }
        benchmark::DoNotOptimize(s->selectedStars.size());
        dropSelection(s);
    }
}
BENCHMARK(BM_SceneGroupSearchOneColour);

// Bottom half of every column emptied: the gravity pass over the board (50
// stars fall 5 rows) and its 250 one-cell MoveBy on the tiles.
void BM_SceneGravityHalfBoard(benchmark::State& state) {
    Scene sc;
    GameScene* s = sc.scene;
    for (auto _ : state) {
        state.PauseTiming();
        sc.fill(2);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 10; ++c) emptyCell(s, r, c);
        state.ResumeTiming();
        showsResultOfItsBoard(s);
        s->dropStar();
        state.PauseTiming();
        s->stopAllActions();
        for (ChessSprite* t : s->starVector) t->stopAllActions();
        engine::drainAutoreleasePool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneGravityHalfBoard);

// Five empty columns left of five full ones: the compaction over the board
// and its 250 one-column MoveBy on the tiles.
void BM_SceneCompactionHalfBoard(benchmark::State& state) {
    Scene sc;
    GameScene* s = sc.scene;
    for (auto _ : state) {
        state.PauseTiming();
        sc.fill(3);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 5; ++c) emptyCell(s, r, c);
        state.ResumeTiming();
        showsResultOfItsBoard(s);
        s->leftStar();
        state.PauseTiming();
        for (ChessSprite* t : s->starVector) t->stopAllActions();
        engine::drainAutoreleasePool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneCompactionHalfBoard);

// A typical move on a full board: the board is dealt from a fixed seed, the
// move taken is its largest group (every move clears a group of two or
// more; the counter says how many stars on average), then its cells are
// emptied, and the gravity pass and the compaction run on the tiles.
void BM_SceneMoveOnFullBoard(benchmark::State& state) {
    Scene sc;
    GameScene* s = sc.scene;
    engine::setRandomSeed(7);
    long cleared = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s->drawStar(10, 10);
        int best = -1;
        size_t bestSize = 1;
        for (int cell = 0; cell < 100; ++cell) {
            size_t n = core::findGroup(s->coreBoard(), cell / 10, cell % 10).size();
            if (n > bestSize) best = cell, bestSize = n;
        }
        if (best < 0) {  // a board without a pair: deal again
            clearTiles(s);
            state.ResumeTiming();
            continue;
        }
        state.ResumeTiming();
        const core::CellList group = core::findGroup(s->coreBoard(), best / 10, best % 10);
        for (uint8_t c : group) emptyCell(s, c / 10, c % 10);
        cleared += long(group.size());
        showsResultOfItsBoard(s);
        s->dropStar();
        s->leftStar();
        state.PauseTiming();
        clearTiles(s);
        state.ResumeTiming();
    }
    state.counters["stars_cleared"] = benchmark::Counter(double(cleared), benchmark::Counter::kAvgIterations);
    engine::useSystemRandom();
}
BENCHMARK(BM_SceneMoveOnFullBoard);

}  // namespace
