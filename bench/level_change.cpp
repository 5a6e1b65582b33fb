// A level change in the shipped game: the frame that completes a level (its save included), the
// level-complete screen, the frame whose continue builds the next level, and the frames after
// it up to and past the navigation bake (0.25 s in). Each iteration is one change; its time is
// the longest frame of it (the goal: 8 ms headless). Headless and drawn offscreen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/GameBoot.h"
#include "core/Game.h"
#include "game/app/GameApp.h"
#include "platform/content/SceneManager.h"

namespace {

using Trellis::Core::Game;

constexpr int kScreenFrames = 90;  // the level-complete screen stands 1.5 s
constexpr int kAfterFrames = 60;   // the next level's first second

void LevelChange(benchmark::State& state, bool drawn) {
    Bench::GameBoot game(drawn);
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    Platform::Engine& engine = game.Engine();
    engine.SetActiveScene(
        game.Library().LoadScene(game.Library().BuildIndexOf(Brewline::kGameSceneFile)));
    for (int frame = 0; frame < 30; ++frame) {
        engine.Step(1.0f / 60.0f);
    }
    Game::Activate();
    for (int frame = 0; frame < kAfterFrames; ++frame) {
        engine.Step(1.0f / 60.0f);
    }

    double completeFrames = 0.0;
    double continueFrames = 0.0;
    double laterFrames = 0.0;  // the slowest after the continue: the bake falls among them
    double longest = 0.0;
    int longestAt = 0;
    for (auto _ : state) {
        // Frame 0 completes the level, frame kScreenFrames + 1 continues to the next.
        std::vector<double> frames{game.TimedFrame([] { Game::LevelComplete(); })};
        for (int frame = 0; frame < kScreenFrames; ++frame) {
            frames.push_back(game.TimedFrame());
        }
        frames.push_back(game.TimedFrame([] { Game::Continue(); }));
        for (int frame = 0; frame < kAfterFrames; ++frame) {
            frames.push_back(game.TimedFrame());
        }
        const auto slowest = std::max_element(frames.begin(), frames.end());
        state.SetIterationTime(*slowest / 1000.0);
        completeFrames += frames.front();
        continueFrames += frames[kScreenFrames + 1];
        laterFrames += *std::max_element(frames.begin() + kScreenFrames + 2, frames.end());
        if (*slowest > longest) {
            longest = *slowest;
            longestAt = static_cast<int>(slowest - frames.begin());
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["complete_frame_ms"] = completeFrames / runs;
    state.counters["continue_frame_ms"] = continueFrames / runs;
    state.counters["after_continue_ms"] = laterFrames / runs;
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_at_frame"] = longestAt;
}

void BM_LevelChangeHeadless(benchmark::State& state) {
    LevelChange(state, false);
}
BENCHMARK(BM_LevelChangeHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_LevelChangeDrawn(benchmark::State& state) {
    LevelChange(state, true);
}
BENCHMARK(BM_LevelChangeDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
