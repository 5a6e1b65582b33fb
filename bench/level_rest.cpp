// The engine's step of each shipped level in the game scene at rest: the level built, its cups
// popped in and its first box at the station, and no one tapping. Each level stands for
// kMeasuredFrames frames; reports the step's time per frame at the median and the slowest of
// the levels (target: 8 microseconds), and the heap allocations per measured frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/FreshGameData.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"

namespace {

// Past the navigation bake (0.25 s), the cups' pop-in (up to 0.95 s) and the first box's arrival.
constexpr long kSettleFrames = 120;
// Ten seconds of game time: shorter than any bomb's countdown, so that every level still stands.
constexpr long kMeasuredFrames = 600;

class Idle final : public Brewline::Sim::Player {
public:
    [[nodiscard]] const Platform::SceneObject* NextTap(
        long /*frame*/, double /*seconds*/, const Platform::SceneObject& /*level*/) override {
        return nullptr;
    }
};

struct LevelRest {
    double micros = 0.0;
    std::size_t allocations = 0;
};

// Times the frames between two calls of the frame hook: the step, and the session's own look at
// the game state, which costs next to nothing.
LevelRest StandAtRest(Brewline::Sim::GameSession& session, int index) {
    using Clock = std::chrono::steady_clock;
    Idle idle;
    LevelRest rest;
    Clock::time_point last{};
    std::size_t allocationsBefore = 0;
    (void)session.Play(index, idle, [&](long frame) {
        const Clock::time_point now = Clock::now();
        if (frame > kSettleFrames) {
            rest.micros += std::chrono::duration<double, std::micro>(now - last).count();
            rest.allocations += Bench::ThreadAllocationCount() - allocationsBefore;
        }
        allocationsBefore = Bench::ThreadAllocationCount();
        last = Clock::now();
        return frame < kSettleFrames + kMeasuredFrames;
    });
    rest.micros /= static_cast<double>(kMeasuredFrames);
    return rest;
}

void BM_ShippedLevelsAtRest(benchmark::State& state) {
    std::vector<double> micros;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const Bench::FreshGameData data;
        Brewline::Sim::GameSession session;
        for (int index = 0; index < session.ShippedLevelCount(); ++index) {
            const LevelRest rest = StandAtRest(session, index);
            micros.push_back(rest.micros);
            allocations += rest.allocations;
        }
    }
    std::sort(micros.begin(), micros.end());
    const auto frames = static_cast<double>(micros.size()) * kMeasuredFrames;
    state.counters["step_us_median"] = micros[micros.size() / 2];
    state.counters["step_us_slowest"] = micros.back();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_ShippedLevelsAtRest)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
