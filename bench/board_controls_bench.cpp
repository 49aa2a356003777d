// What keyboard and mouse play add to a frame of the play scene, drawn to
// the null renderer: an arrow key moving the focus ring over the cells and
// the mouse pointer over a group being highlighted, every frame; and the
// main thread's part of a hint (the request handed to the worker thread and
// its answer taken), which must never hold a frame up.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppDelegate.h"
#include "board/GameScene.h"
#include "board/HintSearch.h"
#include "engine/core/Director.h"
#include "engine/input/InputDispatcher.h"
#include "engine/platform/Renderer.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"

namespace {

struct BoardGame {
    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<engine::Renderer> renderer = engine::makeNullRenderer();
    GameScene* scene = nullptr;

    BoardGame() {
        GameModel::resetForTests();
        engine::HarnessOptions o;
        o.screenshots = false;
        harness = std::make_unique<engine::Harness>(o, [] { return std::make_unique<AppDelegate>(); });
        harness->start();
        GameModel::shareModel()->gameMode = 1;
        scene = GameScene::createScene();
        engine::Director::getInstance()->replaceScene(scene);
        harness->step(1.0f / 60);
        int types[10][10];
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) types[r][c] = 1 + (r / 2 + c / 2) % 5;  // 2 x 2 groups
        scene->setBoard(types);
        engine::Director::getInstance()->setRenderer(renderer.get());
    }
    ~BoardGame() {
        engine::Director::getInstance()->setRenderer(nullptr);
        harness.reset();
    }
};

void BM_FrameWithArrowKeyAndHover(benchmark::State& state) {
    BoardGame game;
    engine::InputDispatcher* input = engine::InputDispatcher::getInstance();
    int i = 0;
    for (auto _ : state) {
        engine::KeyEvent e;
        e.code = (i / 9) % 2 ? engine::key::Left : engine::key::Right;
        input->queueKey(e);
        input->queuePointer(game.scene->cellPosition(i % 10, (i / 10) % 10));
        engine::Director::getInstance()->tick(1.0f / 60);
        ++i;
    }
}
BENCHMARK(BM_FrameWithArrowKeyAndHover)->Unit(benchmark::kMicrosecond);

void BM_HintRequestOnTheMainThread(benchmark::State& state) {
    hint::Request r;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) r.board.set(row, col, 1 + (row * 3 + col * 7) % 5);
    hint::Worker& worker = hint::Worker::shared();
    core::CellList out;
    for (auto _ : state) {
        const uint64_t ticket = worker.submit(r);
        benchmark::DoNotOptimize(worker.take(ticket, out));
    }
}
BENCHMARK(BM_HintRequestOnTheMainThread)->Unit(benchmark::kMicrosecond);

}  // namespace
