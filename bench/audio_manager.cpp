// Cost of AudioManager::Play on a pool of eight channels, and the heap allocations it makes per
// call (expected 0: the pool and the effect map are fixed at Init; a busy pool drops the effect).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "services/AudioManager.h"

namespace {

using namespace Platform;
using Trellis::AudioManager;
using Trellis::Audio::AudioItemType;

constexpr int kChannels = 8;
constexpr float kFrame = 1.0f / 60.0f;

// Effects of one frame's length, so channels free up while the benchmark runs and both the
// playing and the dropping path are taken.
AudioManager& PooledManager(Engine& engine) {
    SceneObject& object = engine.CreateObject("AudioManager");
    AudioManager& manager = object.AddComponent<AudioManager>();
    for (int i = 0; i < kChannels; ++i) {
        object.AddComponent<AudioSource>();
    }
    const auto clip = std::make_shared<AudioClip>(
        "Pop", std::vector<float>(AudioSystem::kLoopbackRate / 60, 0.0f),
        AudioSystem::kLoopbackRate);
    manager._pop.Clip = clip;
    manager._collect.Clip = clip;
    AudioManager::AudioEnabled = true;
    manager.Init();
    return manager;
}

void BM_PlayEffect(benchmark::State& state) {
    Engine engine;
    AudioManager& manager = PooledManager(engine);
    engine.Step(kFrame);
    std::size_t allocations = 0;
    int played = 0;
    for (auto _ : state) {
        const std::size_t before = Bench::AllocationCount();
        manager.Play(played % 2 == 0 ? AudioItemType::Pop : AudioItemType::Collect, 1.0f, false);
        allocations += Bench::AllocationCount() - before;
        if (++played % 4 == 0) {
            state.PauseTiming();
            engine.Step(kFrame);
            state.ResumeTiming();
        }
    }
    state.counters["allocs/call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayEffect);

}  // namespace

BENCHMARK_MAIN();
