// The first screen's art read as a window of the game's default size
// (518 x 921, art at 0.625 of its size) reads it: decoded and scaled, one
// file after another (the window reads them on threads at once).
#include <benchmark/benchmark.h>

#include <string>

#include "app/AppDelegate.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Texture.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

void BM_FirstScreenArtReadForDefaultWindow(benchmark::State& state) {
    FileUtils::getInstance()->setAssetsDirectory(builtAssetsDirectory());
    AppDelegate app;
    TextureCache* cache = TextureCache::getInstance();
    cache->setArtScale(0.625f);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& file : app.firstSceneArt()) {
            Texture2D* art = cache->addImage(file);
            if (!art) {
                state.SkipWithError(("cannot read " + file).c_str());
                return;
            }
            bytes += art->memoryBytes();
        }
        cache->removeAll();
    }
    cache->setArtScale(1);
    state.counters["MiB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_FirstScreenArtReadForDefaultWindow)->Unit(benchmark::kMillisecond);

}  // namespace
