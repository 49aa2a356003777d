// Harness start to the first frame of an empty scene, and the resident
// memory of the process afterwards.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/testing/Harness.h"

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

void BM_HarnessStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Harness h({.frame = {1080, 1920}}, [] { return std::make_unique<EmptyApp>(); });
        h.start();
        h.step(1.0f / 60);
        benchmark::DoNotOptimize(Director::getInstance()->getRunningScene());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_HarnessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
