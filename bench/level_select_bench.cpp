// The level selection: building its 120 tiles (labels, star strips, touch
// listeners) must fit in one frame, and a scrolled frame must draw at 60 fps.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/nodes/ScrollView.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"
#include "ui/LevelScene.h"

namespace {

std::unique_ptr<engine::Harness> launched(bool draw) {
    GameModel::resetForTests();
    engine::HarnessOptions o;
    o.screenshots = draw;
    auto h = std::make_unique<engine::Harness>(o, [] { return std::make_unique<AppDelegate>(); });
    h->start();
    h->advance(0.1f);
    GameModel::shareModel()->level = 60;
    return h;
}

// createScene alone: the grid, its labels, strips and listeners.
void BM_LevelSelectBuild(benchmark::State& state) {
    auto h = launched(false);
    for (auto _ : state) {
        LevelScene* scene = LevelScene::createScene();
        benchmark::DoNotOptimize(scene);
        engine::drainAutoreleasePool();
    }
}
BENCHMARK(BM_LevelSelectBuild)->Unit(benchmark::kMillisecond);

// Build, show and draw the first frame (every label rasterised once).
void BM_LevelSelectFirstFrame(benchmark::State& state) {
    auto h = launched(true);
    for (auto _ : state) {
        engine::Director::getInstance()->replaceScene(LevelScene::createScene());
        h->step(1.0f / 60);
    }
}
BENCHMARK(BM_LevelSelectFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of scrolling: move the grid and draw it.
void BM_LevelSelectScrollFrame(benchmark::State& state) {
    auto h = launched(true);
    auto* scene = LevelScene::createScene();
    engine::Director::getInstance()->replaceScene(scene);
    h->step(1.0f / 60);
    float y = 0;
    for (auto _ : state) {
        y = y <= -3000 ? 0 : y - 37;
        scene->scrollView->setContentOffset(engine::Vec2(0, y));
        h->step(1.0f / 60);
    }
}
BENCHMARK(BM_LevelSelectScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

