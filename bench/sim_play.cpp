// The headless runner's bot over every shipped starting and loop level, from a fresh save:
// reports the simulated seconds per wall second ("sim_s_per_wall_s"), how much faster than real
// time the game runs without a window, and the game seconds the levels took.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/FreshGameData.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "game/sim/SimReport.h"

namespace {

void BM_BotPlaysShippedLevels(benchmark::State& state) {
    std::vector<Brewline::Sim::LevelResult> results;
    for (auto _ : state) {
        // Each run starts as a fresh process would: the game keeps its state in statics.
        const Bench::FreshGameData data;
        Brewline::Sim::GameSession session;
        for (int index = 0; index < session.ShippedLevelCount(); ++index) {
            Brewline::Sim::BotPlayer bot;
            results.push_back(session.Play(index, bot));
        }
    }
    double simulated = 0.0;
    int completed = 0;
    for (const auto& each : results) {
        simulated += each.simulatedSeconds;
        completed += each.outcome == Brewline::Sim::LevelOutcome::Completed ? 1 : 0;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["sim_s_per_wall_s"] = Brewline::Sim::SimulatedSpeed(results);
    state.counters["sim_s_per_run"] = simulated / runs;
    state.counters["completed_per_run"] = completed / runs;
}
BENCHMARK(BM_BotPlaysShippedLevels)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
