// The busiest frames of the game, drawn to the null renderer so that only
// the game's and the engine's own work is measured: a whole board of 100
// stars bursting at once (1200 live particles), and the level selection
// while it scrolls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "app/AppDelegate.h"
#include "board/GameScene.h"
#include "engine/core/Director.h"
#include "engine/nodes/Particles.h"
#include "engine/nodes/ScrollView.h"
#include "engine/platform/Renderer.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"
#include "ui/LevelScene.h"

namespace {

struct NullDrawnGame {
    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<engine::Renderer> renderer = engine::makeNullRenderer();

    NullDrawnGame() {
        GameModel::resetForTests();
        engine::HarnessOptions o;
        o.screenshots = false;
        harness = std::make_unique<engine::Harness>(o, [] { return std::make_unique<AppDelegate>(); });
        harness->start();
        harness->advance(0.1f);
        engine::Director::getInstance()->setRenderer(renderer.get());
    }
    ~NullDrawnGame() {
        engine::Director::getInstance()->setRenderer(nullptr);
        harness.reset();
    }
};

// Every star of a full board bursts in the same frame; the frames that follow
// carry all 100 bursts through their life (about 2 s), and only once the
// last has ended does the board burst again, so at most the stated 1200
// particles live at once (the counters give the average and the most).
void BM_FrameWithHundredBursts(benchmark::State& state) {
    NullDrawnGame game;
    GameModel::shareModel()->gameMode = 1;
    GameScene* scene = GameScene::createScene();
    engine::Director::getInstance()->replaceScene(scene);
    game.harness->step(1.0f / 60);
    int types[10][10];
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) types[r][c] = 1 + (r + c) % 5;
    scene->setBoard(types);
    auto alive = [scene] {
        int n = 0;
        for (engine::Node* child : scene->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleExplosion*>(child)) n += p->getParticleCount();
        return n;
    };
    int most = 0, live = 0;
    long total = 0;
    for (auto _ : state) {
        if (live == 0)  // the last bursts have ended
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 10; ++c) scene->createParticle(scene->cellPosition(r, c), types[r][c]);
        game.harness->step(1.0f / 60);
        state.PauseTiming();
        live = alive();
        most = std::max(most, live);
        total += live;
        state.ResumeTiming();
    }
    state.counters["particles_avg"] = benchmark::Counter(double(total), benchmark::Counter::kAvgIterations);
    state.counters["particles_most"] = most;
}
BENCHMARK(BM_FrameWithHundredBursts)->Unit(benchmark::kMicrosecond);

// One frame of the level selection scrolling by 37 units.
void BM_LevelSelectScrollFrameNullRenderer(benchmark::State& state) {
    NullDrawnGame game;
    GameModel::shareModel()->level = 60;
    auto* scene = LevelScene::createScene();
    engine::Director::getInstance()->replaceScene(scene);
    game.harness->step(1.0f / 60);
    float y = 0;
    for (auto _ : state) {
        y = y <= -3000 ? 0 : y - 37;
        scene->scrollView->setContentOffset(engine::Vec2(0, y));
        game.harness->step(1.0f / 60);
    }
}
BENCHMARK(BM_LevelSelectScrollFrameNullRenderer)->Unit(benchmark::kMicrosecond);

}  // namespace
