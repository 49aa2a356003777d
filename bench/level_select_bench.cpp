// The level selection: building its 120 tiles (labels, star strips, touch
// listeners) must fit in one frame (16.7 ms), and a scrolled frame must draw
// at 60 fps. Drawing uses the software renderer of headless screenshots,
// which is several times slower than the window's accelerated one.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/nodes/ScrollView.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/WindowView.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"
#include "ui/LevelScene.h"

namespace {

constexpr int kFrameW = 1080, kFrameH = 1920;

struct Session {
    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<engine::Renderer> renderer;  // draws every frame when set

    explicit Session(bool draw) {
        GameModel::resetForTests();
        engine::HarnessOptions o;
        o.frame = {kFrameW, kFrameH};
        o.screenshots = false;
        harness = std::make_unique<engine::Harness>(o, [] { return std::make_unique<AppDelegate>(); });
        harness->start();
        harness->advance(0.1f);
        GameModel::shareModel()->level = 60;
        if (draw) {
            renderer = engine::makeOffscreenRenderer(kFrameW, kFrameH);
            renderer->setViewport(kFrameW / 1000.0f, kFrameW, kFrameH);
            engine::Director::getInstance()->setRenderer(renderer.get());
        }
    }
    ~Session() {
        engine::Director::getInstance()->setRenderer(nullptr);
        harness.reset();
        renderer.reset();
    }
};

// createScene alone: the grid, its labels, strips and listeners.
void BM_LevelSelectBuild(benchmark::State& state) {
    Session s(false);
    for (auto _ : state) {
        LevelScene* scene = LevelScene::createScene();
        benchmark::DoNotOptimize(scene);
        engine::drainAutoreleasePool();
    }
}
BENCHMARK(BM_LevelSelectBuild)->Unit(benchmark::kMillisecond);

// Build, show and draw the first frame: every visible label rasterised once.
void BM_LevelSelectFirstFrame(benchmark::State& state) {
    Session s(true);
    for (auto _ : state) {
        engine::Director::getInstance()->replaceScene(LevelScene::createScene());
        s.harness->step(1.0f / 60);
    }
}
BENCHMARK(BM_LevelSelectFirstFrame)->Unit(benchmark::kMillisecond);

// Opens the level selection, then each timed frame moves the grid one step
// (back to the top after the far end) and draws it.
void scrollFrames(Session& s, benchmark::State& state) {
    auto* scene = LevelScene::createScene();
    engine::Director::getInstance()->replaceScene(scene);
    s.harness->step(1.0f / 60);
    float y = 0;
    for (auto _ : state) {
        y = y <= -3000 ? 0 : y - 37;
        scene->scrollView->setContentOffset(engine::Vec2(0, y));
        s.harness->step(1.0f / 60);
    }
}

// One frame of scrolling: move the grid and draw it.
void BM_LevelSelectScrollFrame(benchmark::State& state) {
    Session s(true);
    scrollFrames(s, state);
}
BENCHMARK(BM_LevelSelectScrollFrame)->Unit(benchmark::kMillisecond);

// The same in a real window with the accelerated renderer (skipped without
// a display; run under xvfb-run for a figure from a CPU rasteriser).
void BM_LevelSelectScrollFrameWindow(benchmark::State& state) {
    Session s(false);
    engine::Ptr<engine::WindowView> view(engine::WindowView::open("Lumora bench", {kFrameW, kFrameH}));
    if (!view) {
        state.SkipWithError("no display for a window");
        return;
    }
    view->release();  // the Ptr holds the one reference
    view->renderer().setViewport(kFrameW / 1000.0f, kFrameW, kFrameH);
    engine::Director::getInstance()->setRenderer(&view->renderer());
    scrollFrames(s, state);
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    s.harness->step(1.0f / 60);
}
BENCHMARK(BM_LevelSelectScrollFrameWindow)->Unit(benchmark::kMillisecond);

}  // namespace
