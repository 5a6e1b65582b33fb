#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/AllocationCounter.h"
#include "platform/scene/Engine.h"

namespace Bench {

/// Steps `engine` at 60 Hz: `warmFrames` first (caches fill, lists settle), then one frame per
/// benchmark iteration, and reports the heap allocations per measured frame as
/// "allocs_per_frame" (the steady-state goal is zero).
inline void StepFrames(benchmark::State& state, Platform::Engine& engine, int warmFrames = 10) {
    for (int warm = 0; warm < warmFrames; ++warm) {
        engine.Step(1.0f / 60.0f);
    }
    const std::size_t before = AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames));
}

}  // namespace Bench
