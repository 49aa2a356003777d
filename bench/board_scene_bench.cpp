// The play scene's own work for one move on a full board: the group search
// over the tiles, and the gravity pass and compaction replayed on the tiles
// (each one-cell move a MoveBy).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppDelegate.h"
#include "board/GameScene.h"
#include "engine/core/Director.h"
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

// The scene replays the falls and the close-up of the move it shows: here
// those of its board as it has been emptied by hand.
void showsResultOfItsBoard(GameScene* s) {
    core::Board b = s->coreBoard();
    s->shown = {};
    s->shown.falls = core::applyGravity(b);
    s->shown.shifts = core::compactColumns(b);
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

// Bottom half of every column emptied: 250 one-cell MoveBy, then the after-fall step.
void BM_SceneGravityHalfBoard(benchmark::State& state) {
    Scene sc;
    GameScene* s = sc.scene;
    for (auto _ : state) {
        state.PauseTiming();
        sc.fill(2);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 10; ++c) s->board[r][c] = 0;
        showsResultOfItsBoard(s);
        state.ResumeTiming();
        s->dropStar();
        state.PauseTiming();
        s->stopAllActions();
        for (ChessSprite* t : s->starVector) t->stopAllActions();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneGravityHalfBoard);

// Five empty columns left of five full ones: 250 one-column MoveBy.
void BM_SceneCompactionHalfBoard(benchmark::State& state) {
    Scene sc;
    GameScene* s = sc.scene;
    for (auto _ : state) {
        state.PauseTiming();
        sc.fill(3);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 5; ++c) s->board[r][c] = 0;
        showsResultOfItsBoard(s);
        state.ResumeTiming();
        s->leftStar();
        state.PauseTiming();
        for (ChessSprite* t : s->starVector) t->stopAllActions();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneCompactionHalfBoard);

// A typical move on a full random board: the tapped group's cells emptied,
// then the gravity pass and the compaction on the tiles.
void BM_SceneMoveOnFullBoard(benchmark::State& state) {
    Scene sc;
    GameScene* s = sc.scene;
    for (auto _ : state) {
        state.PauseTiming();
        s->drawStar(10, 10);
        int cell = 0;
        while (core::findGroup(s->coreBoard(), cell / 10, cell % 10).size() < 2) ++cell;
        state.ResumeTiming();
        for (int c : core::findGroup(s->coreBoard(), cell / 10, cell % 10)) s->board[c / 10][c % 10] = 0;
        showsResultOfItsBoard(s);
        s->dropStar();
        s->leftStar();
        state.PauseTiming();
        s->stopAllActions();
        for (ChessSprite* t : s->starVector) {
            t->stopAllActions();
            t->removeFromParent();
            t->release();
        }
        s->starVector.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneMoveOnFullBoard);

}  // namespace
