// Start-up of the game as `brewline` does it, from the engine's creation to the first frame
// drawn and presented, offscreen at the phone's size: the window with its GL context, the
// content library and the first scene of the build list, and the first frame (which rasterises
// the font's first glyphs). One run per process, so nothing is warm: the figure is a launch's.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/OffscreenBackend.h"
#include "game/app/GameApp.h"
#include "game/app/GameComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    Platform::AudioSystem::SetOutput(Platform::AudioOutput::Silent);
    double window = 0.0;
    double scene = 0.0;
    double firstFrame = 0.0;
    for (auto _ : state) {
        const Clock::time_point launch = Clock::now();
        Platform::Engine engine;
        auto backend = Bench::OpenOffscreenBackend(state);
        if (!backend) {
            return;
        }
        engine.GetSystem<Platform::RenderSystem>().SetBackend(std::move(backend));
        engine.GetSystem<Platform::InputSystem>();
        window += MillisecondsSince(launch);

        const Clock::time_point loading = Clock::now();
        Platform::ContentLibrary content(Brewline::GameAppDef::DefaultContentRoot());
        Platform::RegisterPlatformComponents(content.Registry());
        Brewline::RegisterGameComponents(content.Registry());
        engine.SetActiveScene(content.LoadScene(0));
        scene += MillisecondsSince(loading);

        const Clock::time_point drawing = Clock::now();
        engine.Step(1.0f / 60.0f);
        firstFrame += MillisecondsSince(drawing);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["window_ms"] = window / runs;
    state.counters["scene_ms"] = scene / runs;
    state.counters["first_frame_ms"] = firstFrame / runs;
    state.counters["total_ms"] = (window + scene + firstFrame) / runs;
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
