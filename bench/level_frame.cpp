// One frame of the shipped level template at rest once the first box stands at the station:
// 24 cups, the holder row, the box line's polling loop scanning the slots every 0.1 s, eight
// boxes. Reports time and heap allocations per frame; the steady state should allocate nothing.
// The allocations counted are the main thread's: the navigation bake may still be running on its
// worker beside the first measured frames, and holds up none of them.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/support/AllocationCounter.h"
#include "game/app/GameComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Template.h"
#include "platform/scene/Engine.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Past the bake (0.25 s), the cups' pop-in (up to 0.95 s) and the first box's arrival (0.75 s).
constexpr int kSettleFrames = 90;

void BM_LevelTemplateFrameAtRest(benchmark::State& state) {
    Platform::Engine engine;
    Platform::ContentLibrary library(std::filesystem::path(BREWLINE_SOURCE_DIR) / "content");
    Platform::RegisterPlatformComponents(library.Registry());
    Brewline::RegisterGameComponents(library.Registry());
    Platform::Instantiate(*library.LoadTemplate("prefabs/LevelTemplate.json"));
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        engine.Step(kDt);
    }

    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = Bench::ThreadAllocationCount();
        engine.Step(kDt);
        allocations += Bench::ThreadAllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LevelTemplateFrameAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
