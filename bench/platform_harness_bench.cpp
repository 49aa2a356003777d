// Harness start to the first frame drawn (by the software renderer of
// screenshots, into a 1080 x 1920 frame) of an empty scene and of the game's
// main menu, and the memory that start takes: the peak resident memory is
// reset when each benchmark begins, so the figures are its own, not the peak
// that earlier benchmarks of the process left.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Renderer.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"

namespace {

using namespace engine;

struct EmptyApp : Application {
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->setDesignResolutionSize(1000, 2000);
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM"), or -1.
double statusMiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    double kib = -1;
    while (in >> key) {
        if (key == field + ":") {
            in >> kib;
            break;
        }
        in.ignore(1 << 12, '\n');
    }
    return kib < 0 ? -1 : kib / 1024;
}

// Starts the peak again from the memory resident now (Linux 4.0 and later).
bool resetPeak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return bool(f);
}

template <class MakeApp>
void startToFirstFrame(benchmark::State& state, MakeApp makeApp) {
    const double before = statusMiB("VmRSS");
    const bool peakReset = resetPeak();
    for (auto _ : state) {
        GameModel::resetForTests();
        Harness h({.frame = {1080, 1920}}, makeApp);
        h.start();
        h.step(1.0f / 60);
        // The first frame, drawn as a window would: every pixel of it.
        auto renderer = makeOffscreenRenderer(1080, 1920);
        Director::getInstance()->setRenderer(renderer.get());
        Director::getInstance()->drawScene();
        Director::getInstance()->setRenderer(nullptr);
        benchmark::DoNotOptimize(renderer.get());
    }
    const double peak = statusMiB("VmHWM");
    if (peakReset && peak >= 0) {
        state.counters["peak_MiB"] = peak;
        state.counters["peak_added_MiB"] = peak - before;
    }
}

void BM_HarnessStartToFirstFrame(benchmark::State& state) {
    startToFirstFrame(state, [] { return std::make_unique<EmptyApp>(); });
}
BENCHMARK(BM_HarnessStartToFirstFrame)->Unit(benchmark::kMillisecond);

// The game's launch: its model, the button atlas, the main menu built and drawn.
void BM_GameStartToFirstMenuFrame(benchmark::State& state) {
    startToFirstFrame(state, [] { return std::make_unique<AppDelegate>(); });
}
BENCHMARK(BM_GameStartToFirstMenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace
