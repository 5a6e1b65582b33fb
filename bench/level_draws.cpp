// A shipped level (Loop 2, the biggest board: 24 cups) at rest in the game scene, HUD included,
// drawn offscreen through the game's own GL path at a small and a large phone's size. Beside
// each, an empty frame at the same size (the clear and the present alone). Reports the GL draw
// calls and triangles of a frame, the median drawn and empty frame times and their ratio (the
// goal: within 3x at 1080x2340, with at most 60 draw calls). Then the draw calls of every shipped
// level. Each timed frame waits until the driver has drawn it: a software driver asks for a clear
// in microseconds and does it later.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/FreshGameData.h"
#include "bench/support/GameBoot.h"
#include "core/Game.h"
#include "game/app/GameApp.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "levels/LevelManager.h"
#include "levels/LevelManagerMulti.h"
#include "platform/render/FramePacket.h"
#include "platform/render/Mesh.h"

namespace {

using Trellis::Core::Game;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLoop2 = 25;          // LevelIndex of Loop 2: after the 24 starting levels
constexpr int kSettleFrames = 120;  // past the cups' pop-in and the first box's arrival
constexpr int kEmptyFrames = 200;

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

template <typename Frame>
double TimedMs(Frame&& frame) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The triangles that drawing `frame` sends through the driver: meshes, outline hulls and their
// own masks, quads. A software driver shades every vertex of them on the calling thread.
double TrianglesOf(const Platform::FramePacket& frame) {
    std::size_t indices = 0;
    for (const std::vector<Platform::MeshDraw>* draws : {&frame.opaque, &frame.transparentMeshes}) {
        for (const Platform::MeshDraw& draw : *draws) {
            indices += draw.mesh->Indices().size();
        }
    }
    for (const std::vector<std::uint32_t>* order : {&frame.outlineOrder, &frame.outlineMaskOrder}) {
        for (const std::uint32_t index : *order) {
            indices += frame.outlines[index].mesh->Indices().size();
        }
    }
    const std::size_t quads = (frame.quadVertices.size() + frame.overlayVertices.size()) / 4;
    const std::size_t triangles = indices / 3 + quads * 2;
    return static_cast<double>(triangles);
}

// The game standing in Loop 2, its HUD up, settled.
void StandInLoop2(Bench::GameBoot& game) {
    Platform::Engine& engine = game.Engine();
    engine.SetActiveScene(
        game.Library().LoadScene(game.Library().BuildIndexOf(Brewline::kGameSceneFile)));
    for (int frame = 0; frame < 30; ++frame) {
        engine.Step(kDt);
    }
    Trellis::LevelManager::LevelIndex = kLoop2;
    Game::Restart();
    // A restart with the main-menu screen returns to the menu, whose tap-to-play enters the level.
    if (Game::CurrentState() == Trellis::UI::GameStateEnum::MainMenu) {
        Game::Activate();
    }
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        engine.Step(kDt);
    }
}

void DrawnLevelBesideEmptyFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Bench::GameBoot game(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto backend = Platform::GlRenderBackend::Open(
        {.width = width, .height = height, .vsync = false, .hidden = true}, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    Platform::GlRenderBackend& gl = *backend;
    state.SetLabel(gl.Description());
    auto& render = game.Engine().GetSystem<Platform::RenderSystem>();
    render.SetBackend(std::move(backend));
    StandInLoop2(game);

    std::vector<double> drawn;
    drawn.reserve(static_cast<std::size_t>(state.max_iterations));
    const std::size_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        drawn.push_back(TimedMs([&] {
            game.Engine().Step(kDt);
            gl.WaitUntilDrawn();
        }));
        state.SetIterationTime(drawn.back() / 1000.0);
    }
    const double allocations = static_cast<double>(Bench::AllocationCount() - allocationsBefore) /
                               static_cast<double>(drawn.size());
    const auto drawCalls = static_cast<double>(gl.DrawCallsLastFrame());
    const double triangles = TrianglesOf(render.LastFrame());

    const Platform::FramePacket empty;
    std::vector<double> cleared;
    cleared.reserve(kEmptyFrames);
    for (int frame = 0; frame < kEmptyFrames; ++frame) {
        cleared.push_back(TimedMs([&] {
            gl.Draw(empty);
            gl.Present();
            gl.WaitUntilDrawn();
        }));
    }
    const double drawnMs = Median(drawn);
    const double emptyMs = Median(cleared);
    state.counters["draw_calls"] = drawCalls;
    state.counters["triangles"] = triangles;
    state.counters["frame_ms_p50"] = drawnMs;
    state.counters["empty_frame_ms_p50"] = emptyMs;
    state.counters["ratio_to_empty"] = drawnMs / emptyMs;
    state.counters["allocs_per_frame"] = allocations;
}
BENCHMARK(DrawnLevelBesideEmptyFrame)
    ->Name("BM_Loop2Drawn")
    ->Args({414, 896})
    ->Args({1080, 2340})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(300);

// The level standing `kSettleFrames` into its play, untouched: its draw calls by pass.
void PrintDrawCalls(Brewline::Sim::GameSession& session, int index, const char* label, long& most) {
    auto& render = session.Engine().GetSystem<Platform::RenderSystem>();
    auto& gl = static_cast<Platform::GlRenderBackend&>(render.Backend());
    Brewline::Sim::ScriptedPlayer nobody({});
    (void)session.Play(index, nobody, [&](long frame) {
        if (frame < kSettleFrames) {
            return true;
        }
        std::string error;
        if (!render.CaptureFrame(error)) {
            std::fprintf(stderr, "cannot draw %s: %s\n", label, error.c_str());
        }
        return false;
    });
    const Platform::FramePacket& frame = render.LastFrame();
    most = std::max(most, gl.DrawCallsLastFrame());
    std::printf("%-14s %5ld %6zu %5zu %5zu %11zu %7zu\n", label, gl.DrawCallsLastFrame(),
                frame.opaqueBatches.size(), frame.outlineMaskBatches.size(),
                frame.outlineBatches.size(), frame.transparentBatches.size(),
                frame.overlayBatches.size());
}

// The draw calls of every shipped level (the normal ones by LevelIndex, then the challenges),
// one line each; returns the most of any level.
long TabulateDrawCalls(benchmark::State& state) {
    Brewline::Sim::GameSession session;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto backend = Platform::GlRenderBackend::Open(
        {.width = 414, .height = 896, .vsync = false, .hidden = true}, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return 0;
    }
    session.Engine().GetSystem<Platform::RenderSystem>().SetBackend(std::move(backend));
    long most = 0;
    std::printf("level          draws opaque masks hulls see-through overlay\n");
    for (int index = 0; index < session.ShippedLevelCount(); ++index) {
        PrintDrawCalls(session, index, std::to_string(index).c_str(), most);
    }
    Trellis::LevelManagerMulti& manager = session.LevelManager();
    for (std::size_t level = 0; level < manager._hardLevels.size(); ++level) {
        manager.isHardLevel = true;
        manager.hardLevelIndex = static_cast<int>(level);
        PrintDrawCalls(session, 0, ("hard " + std::to_string(level)).c_str(), most);
    }
    manager.isHardLevel = false;
    return most;
}

// Every shipped level at a small phone's size, HUD up, settled: a table of each one's draw
// calls by pass on standard output, and the most of any level as a counter. The session starts
// from fresh statics and saves into a folder of its own.
void DrawCallsOfEveryLevel(benchmark::State& state) {
    const Bench::FreshGameData data;
    long most = 0;
    for (auto _ : state) {
        most = TabulateDrawCalls(state);
    }
    state.counters["most_draw_calls"] = static_cast<double>(most);
}
BENCHMARK(DrawCallsOfEveryLevel)
    ->Name("BM_EveryLevelDrawCalls")
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
