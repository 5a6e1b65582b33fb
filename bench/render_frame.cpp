// Frame cost of a board of 300 meshes (cups, boxes, cylinders; a third of them outlined, a few
// see-through) drawn offscreen through OpenGL, and of the same scene with the null renderer
// (the headless frame the gameplay tests pay). Heap allocations per frame once warm.
#include <benchmark/benchmark.h>

#include "bench/support/FrameLoop.h"
#include "bench/support/OffscreenBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

constexpr int kMeshes = 300;

void BuildBoard(Platform::Engine& engine) {
    using namespace Platform;
    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetTag(Camera::kMainCameraTag);
    cameraObject.GetTransform().SetPosition({0.0f, 30.0f, -20.0f});
    cameraObject.GetTransform().SetEulerAngles({55.0f, 0.0f, 0.0f});
    cameraObject.AddComponent<Camera>().SetOrthographicSize(14.0f);
    const char* shapes[] = {"Cup", "RoundedBox", "Cylinder"};
    for (int i = 0; i < kMeshes; ++i) {
        SceneObject& object = engine.CreateObject("Piece");
        const int column = i % 15;
        const int row = i / 15;
        object.GetTransform().SetPosition({static_cast<float>(column) * 1.2f - 8.4f, 0.5f,
                                           static_cast<float>(row) * 1.2f - 12.0f});
        const float hue = static_cast<float>(i % 7) / 7.0f;
        Material material{
            .color = {0.4f + 0.6f * hue, 0.8f - 0.5f * hue, 0.5f, i % 25 == 0 ? 0.6f : 1.0f}};
        object.AddComponent<MeshRenderer>(Meshes::Find(shapes[i % 3]), material);
        if (i % 3 == 0) {
            object.AddComponent<Outline>().SetOutlineWidth(5.0f);
        }
    }
}

void RunFrames(benchmark::State& state, Platform::Engine& engine) {
    Bench::StepFrames(state, engine, 5);
    const Platform::FramePacket& frame = engine.GetSystem<Platform::RenderSystem>().LastFrame();
    state.counters["opaque_draws"] = static_cast<double>(frame.opaque.size());
    state.counters["draw_calls"] = static_cast<double>(frame.DrawCalls());
}

// Offscreen: SDL's offscreen video driver, the game's own GL path with no display server.
void BM_Offscreen300Meshes(benchmark::State& state) {
    Platform::Engine engine;
    auto backend = Bench::OpenOffscreenBackend(state);
    if (!backend) {
        return;
    }
    state.SetLabel(backend->Description());
    engine.GetSystem<Platform::RenderSystem>().SetBackend(std::move(backend));
    BuildBoard(engine);
    RunFrames(state, engine);
}
BENCHMARK(BM_Offscreen300Meshes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Headless300Meshes(benchmark::State& state) {
    Platform::Engine engine;
    BuildBoard(engine);
    RunFrames(state, engine);
}
BENCHMARK(BM_Headless300Meshes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
