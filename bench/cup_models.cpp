// The cost of building the shipped cup: one prefab with a model of primitives per coffee kind,
// a cover, detector volumes and effects. A level builds one per cell at load.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "game/GameComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/PlatformComponents.h"
#include "platform/content/Template.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

void BM_InstantiateShippedCup(benchmark::State& state) {
    Platform::Engine engine;
    Platform::ContentLibrary library(BREWLINE_CONTENT_DIR);
    Platform::RegisterPlatformComponents(library.Registry());
    Brewline::RegisterGameComponents(library.Registry());
    const auto cup = library.LoadTemplate("prefabs/Cup.json");
    Platform::SceneObject& cell = engine.CreateObject("Cell");

    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = Bench::AllocationCount();
        Platform::SceneObject& copy = Platform::Instantiate(*cup, &cell);
        allocations += Bench::AllocationCount() - before;
        state.PauseTiming();
        engine.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(cup->ObjectCount());
    state.counters["allocs_per_cup"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_InstantiateShippedCup)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
