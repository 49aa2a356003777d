// The play scene's share of one move in the worst case: a 70-star group
// (columns 0 to 4 whole and the two bottom rows of the others), whose fall
// and close-up move 80 tiles by about 270 cells in all. Measured: the tap
// (the move applied, committed to the model and handed to the save writer,
// the clearing started), the fall and the close-up on the tiles, and each
// clearing step.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppDelegate.h"
#include "board/GameScene.h"
#include "engine/core/Director.h"
#include "engine/nodes/Particles.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"

namespace {

struct WorstMove {
    std::unique_ptr<engine::Harness> harness;
    GameScene* scene = nullptr;
    int board[10][10];

    WorstMove() {
        GameModel::resetForTests();
        engine::HarnessOptions o;
        o.screenshots = false;
        harness = std::make_unique<engine::Harness>(o, [] { return std::make_unique<AppDelegate>(); });
        harness->start();
        GameModel* m = GameModel::shareModel();
        m->gameMode = 1;
        m->sound = false;
        scene = GameScene::createScene();
        engine::Director::getInstance()->replaceScene(scene);
        harness->step(1.0f / 60);
        // Colour 1 in the group; the rest in stripes of 2 and 3 with pairs, so the board goes on.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) board[r][c] = (c < 5 || r < 2) ? 1 : 2 + (c % 2);
    }
    ~WorstMove() {
        harness.reset();
        GameModel::resetForTests();
    }

    // Back to the full board, nothing running, no bursts left over.
    void reset() {
        std::vector<engine::Node*> bursts;
        for (engine::Node* n : scene->getChildren())
            if (dynamic_cast<engine::ParticleExplosion*>(n)) bursts.push_back(n);
        for (engine::Node* n : bursts) n->removeFromParent();
        scene->setBoard(board);
        scene->stopAllActions();
        for (ChessSprite* t : scene->starVector) t->stopAllActions();
    }
    // The clearing steps up to the last star, without their timing.
    void clearAllButTheLastStep() {
        scene->stopAllActions();
        for (size_t i = 0; i < scene->selectedStars.size(); ++i) scene->dispelChess();
    }
};

void BM_SceneWorstMoveTap(benchmark::State& state) {
    WorstMove w;
    for (auto _ : state) {
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
        w.scene->tapCell(0, 0);
        benchmark::DoNotOptimize(w.scene->shown.cleared.size());
    }
}
BENCHMARK(BM_SceneWorstMoveTap);

void BM_SceneWorstMoveFallAndCloseUp(benchmark::State& state) {
    WorstMove w;
    for (auto _ : state) {
        state.PauseTiming();
        w.reset();
        w.scene->tapCell(0, 0);
        w.clearAllButTheLastStep();
        engine::drainAutoreleasePool();
        state.ResumeTiming();
        w.scene->dispelChess();  // the last step: the fall starts
        w.scene->stopActionByTag(0x5354);
        w.scene->leftStar();     // the close-up
    }
    state.counters["tiles_moved"] = double(w.scene->shown.falls.size() + 40);
}
BENCHMARK(BM_SceneWorstMoveFallAndCloseUp);

// One of the 70 clearing steps (a star, its sound and its burst).
void BM_SceneClearingStep(benchmark::State& state) {
    WorstMove w;
    w.reset();
    w.scene->tapCell(0, 0);
    w.scene->stopAllActions();
    size_t step = 0;
    for (auto _ : state) {
        if (step + 1 >= w.scene->selectedStars.size()) {  // a new group before its last step
            state.PauseTiming();
            w.reset();
            w.scene->tapCell(0, 0);
            w.scene->stopAllActions();
            engine::drainAutoreleasePool();
            step = 0;
            state.ResumeTiming();
        }
        w.scene->dispelChess();
        ++step;
    }
}
BENCHMARK(BM_SceneClearingStep);

// What one move's save costs the main thread: the snapshot of every stored
// field handed to the save writer (which writes it on its own thread).
void BM_SaveAfterAMove(benchmark::State& state) {
    WorstMove w;
    GameModel* m = GameModel::shareModel();
    int coins = 0;
    for (auto _ : state) {
        m->coins = ++coins;  // a changed state, so it is handed over
        m->commitSave();
    }
    GameModel::waitForSaves();
}
BENCHMARK(BM_SaveAfterAMove);

}  // namespace
