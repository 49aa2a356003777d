// The offscreen renderer on the game's main menu at 1536 x 2048: drawing one
// frame, and a whole screenshot (drawing, reading back, writing the PNG).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/platform/Renderer.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"

namespace {

std::unique_ptr<engine::Harness> menuAt1536x2048() {
    GameModel::resetForTests();
    engine::HarnessOptions o;
    o.frame = {1536, 2048};
    auto h = std::make_unique<engine::Harness>(o, [] { return std::make_unique<AppDelegate>(); });
    h->start();
    h->advance(2.0f);  // the menu's entrance finished
    return h;
}

void BM_MenuFrameDrawnOffscreen1536x2048(benchmark::State& state) {
    auto h = menuAt1536x2048();
    auto r = engine::makeOffscreenRenderer(1536, 2048);
    engine::Director* d = engine::Director::getInstance();
    engine::Renderer* attached = d->getRenderer();
    d->setRenderer(r.get());
    d->drawScene();  // textures made once, outside the timing
    for (auto _ : state) d->drawScene();
    d->setRenderer(attached);
    r.reset();
    h.reset();
    GameModel::resetForTests();
}
BENCHMARK(BM_MenuFrameDrawnOffscreen1536x2048)->Unit(benchmark::kMillisecond);

void BM_MenuScreenshot1536x2048(benchmark::State& state) {
    auto h = menuAt1536x2048();
    std::string path = (std::filesystem::temp_directory_path() / "lumora-bench-menu.png").string();
    for (auto _ : state) benchmark::DoNotOptimize(h->screenshot(path));
    std::filesystem::remove(path);
    h.reset();
    GameModel::resetForTests();
}
BENCHMARK(BM_MenuScreenshot1536x2048)->Unit(benchmark::kMillisecond);

}  // namespace
