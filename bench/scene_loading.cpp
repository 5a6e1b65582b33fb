// The game's start through its loading screen: the loading scene loads the game scene on top of
// itself (files read on a worker thread, objects built a slice a frame) and unloads once it is
// in. Reports the longest frame while loading and the time from the start to the main menu
// standing alone, headless and drawn offscreen; each iteration is one whole start. Beside them,
// the start without the loading screen: the game scene loaded whole in the first frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "bench/support/GameBoot.h"
#include "core/Game.h"
#include "game/app/GameApp.h"
#include "platform/content/SceneManager.h"

namespace {

enum class Start : std::uint8_t { ThroughLoadingScreen, GameSceneAtOnce };

void LoadFirstScene(Start start, Platform::ContentLibrary& library) {
    Platform::SceneManager& scenes = Platform::SceneManager::Get();
    if (start == Start::ThroughLoadingScreen) {
        (void)scenes.LoadScene(0, Platform::LoadSceneMode::Single);
    } else {
        (void)scenes.LoadScene(library.BuildIndexOf(Brewline::kGameSceneFile),
                               Platform::LoadSceneMode::Single);
    }
}

void StartToMainMenu(benchmark::State& state, bool drawn, Start start) {
    double longest = 0.0;
    double toMenu = 0.0;
    double firstFrames = 0.0;
    double laterFrames = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        Bench::GameBoot game(drawn);
        if (!game.Error().empty()) {
            state.SkipWithError(game.Error().c_str());
            return;
        }
        const auto began = std::chrono::steady_clock::now();
        const double first = game.TimedFrame([&] { LoadFirstScene(start, game.Library()); });
        double slowestAfter = 0.0;
        Platform::Engine& engine = game.Engine();
        int frame = 1;
        // The loading screen is gone once the game scene is active.
        for (; frame < 100'000 && engine.ActiveScene().Name() != "Game"; ++frame) {
            slowestAfter = std::max(slowestAfter, game.TimedFrame());
        }
        const double slowest = std::max(first, slowestAfter);
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count();
        if (Trellis::Core::Game::CurrentState() != Trellis::UI::GameStateEnum::MainMenu) {
            state.SkipWithError("the game did not stand at the main menu after loading");
            return;
        }
        state.SetIterationTime(slowest / 1000.0);
        longest = std::max(longest, slowest);
        firstFrames += first;
        laterFrames += slowestAfter;
        toMenu += elapsed;
        frames += frame;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["longest_frame_ms"] = longest;
    // The first frame loads the first scene whole and draws it first; the loading screen's
    // frames follow it.
    state.counters["first_frame_ms"] = firstFrames / runs;
    state.counters["slowest_after_first_ms"] = laterFrames / runs;
    state.counters["to_menu_ms"] = toMenu / runs;
    state.counters["frames"] = frames / runs;
}

void BM_StartHeadless(benchmark::State& state) {
    StartToMainMenu(state, false, Start::ThroughLoadingScreen);
}
BENCHMARK(BM_StartHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_StartDrawn(benchmark::State& state) {
    StartToMainMenu(state, true, Start::ThroughLoadingScreen);
}
BENCHMARK(BM_StartDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_StartWithoutLoadingScreenHeadless(benchmark::State& state) {
    StartToMainMenu(state, false, Start::GameSceneAtOnce);
}
BENCHMARK(BM_StartWithoutLoadingScreenHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_StartWithoutLoadingScreenDrawn(benchmark::State& state) {
    StartToMainMenu(state, true, Start::GameSceneAtOnce);
}
BENCHMARK(BM_StartWithoutLoadingScreenDrawn)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
