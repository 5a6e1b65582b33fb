// The game's start through its loading screen: the loading scene loads the game scene on top of
// itself (files read on a worker thread, objects built a slice a frame, GPU copies made ahead)
// and unloads once it is in. Reports the longest frame while loading and the time from the start
// to the main menu standing alone, headless and drawn offscreen; each iteration is one whole
// start. Beside them, the 99th percentile of the frames of play that follow (the level
// activated from the menu), the yardstick a loading frame must stay under; and the start
// without the loading screen: the game scene loaded whole in the first frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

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

constexpr int kPlayFrames = 300;

double Percentile(std::vector<double> values, double fraction) {
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

// Drawn frames start at most one a 1/60 s, as the game's own loop paces them: unpaced, a
// software GL driver queues frames and blocks one of them for the work of several, and the
// longest frame then measures the queue rather than the frame.
class Pacer {
public:
    explicit Pacer(bool paced) : _paced(paced) {}
    void Wait() {
        if (_paced) {
            std::this_thread::sleep_until(_next);
            _next = std::max(_next + kFrame, std::chrono::steady_clock::now());
        }
    }

private:
    static constexpr std::chrono::microseconds kFrame{16'667};
    bool _paced;
    std::chrono::steady_clock::time_point _next = std::chrono::steady_clock::now();
};

// The frames after the start with the level in play, once the first frame of play is past.
void TimePlay(Bench::GameBoot& game, bool drawn, std::vector<double>& frames) {
    (void)game.TimedFrame([] { Trellis::Core::Game::Activate(); });
    Pacer pacer(drawn);
    for (int frame = 0; frame < kPlayFrames; ++frame) {
        pacer.Wait();
        frames.push_back(game.TimedFrame());
    }
}

void StartToMainMenu(benchmark::State& state, bool drawn, Start start) {
    double longest = 0.0;
    double toMenu = 0.0;
    double firstFrames = 0.0;
    double laterFrames = 0.0;
    double frames = 0.0;
    std::vector<double> playFrames;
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
        Pacer pacer(drawn);
        int frame = 1;
        // The loading screen is gone once the game scene is active.
        for (; frame < 100'000 && engine.ActiveScene().Name() != "Game"; ++frame) {
            pacer.Wait();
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
        TimePlay(game, drawn, playFrames);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["longest_frame_ms"] = longest;
    // The first frame loads the first scene whole and draws it first; the loading screen's
    // frames follow it.
    state.counters["first_frame_ms"] = firstFrames / runs;
    state.counters["slowest_after_first_ms"] = laterFrames / runs;
    state.counters["to_menu_ms"] = toMenu / runs;
    state.counters["frames"] = frames / runs;
    state.counters["play_p99_ms"] = Percentile(playFrames, 0.99);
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
