// The game's start through its loading screen: the loading scene loads the game scene on top of
// itself (files read on a worker thread, objects built a slice a frame) and unloads once it is
// in. Reports the longest frame while loading and the time from the start to the main menu
// standing alone, headless and drawn offscreen; each iteration is one whole start.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/support/GameBoot.h"
#include "core/Game.h"
#include "platform/content/SceneManager.h"

namespace {

void StartToMainMenu(benchmark::State& state, bool drawn) {
    double longest = 0.0;
    double toMenu = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        Bench::GameBoot game(drawn);
        if (!game.Error().empty()) {
            state.SkipWithError(game.Error().c_str());
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        double slowest = game.TimedFrame([] {
            (void)Platform::SceneManager::Get().LoadScene(0, Platform::LoadSceneMode::Single);
        });
        Platform::Engine& engine = game.Engine();
        int frame = 1;
        // The loading screen is gone once the game scene is active.
        for (; frame < 100'000 && engine.ActiveScene().Name() != "Game"; ++frame) {
            slowest = std::max(slowest, game.TimedFrame());
        }
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (Trellis::Core::Game::CurrentState() != Trellis::UI::GameStateEnum::MainMenu) {
            state.SkipWithError("the game did not stand at the main menu after loading");
            return;
        }
        state.SetIterationTime(slowest / 1000.0);
        longest = std::max(longest, slowest);
        toMenu += elapsed;
        frames += frame;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["longest_frame_ms"] = longest;
    state.counters["to_menu_ms"] = toMenu / runs;
    state.counters["frames"] = frames / runs;
}

void BM_StartHeadless(benchmark::State& state) {
    StartToMainMenu(state, false);
}
BENCHMARK(BM_StartHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_StartDrawn(benchmark::State& state) {
    StartToMainMenu(state, true);
}
BENCHMARK(BM_StartDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
