// Cost of one effect on a pool of channels, as the game's audio manager plays it (find the first
// idle channel, set pitch, volume and clip, play), and heap allocations per effect once the
// clips are on the device (target: zero). Run silent and through OpenAL's loopback device.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/support/AllocationCounter.h"
#include "game/looks/GameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/SceneObject.h"

namespace {

constexpr std::array kEffects{"Pop", "Collect", "Confetti", "LevelComplete"};
constexpr float kPitches[] = {0.84f, 1.0f, 1.26f};

void BM_PlayEffectOnPool(benchmark::State& state) {
    const auto output = static_cast<Platform::AudioOutput>(state.range(0));
    Platform::AudioSystem::SetOutput(output);
    Platform::Engine engine;
    Platform::SceneObject& speaker = engine.CreateObject("Audio");
    for (int i = 0; i < 4; ++i) {
        speaker.AddComponent<Platform::AudioSource>();
    }
    const std::vector<Platform::AudioSource*> pool = speaker.GetComponents<Platform::AudioSource>();
    std::array<Platform::AudioClipPtr, kEffects.size()> clips;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        clips[i] = Brewline::GameSounds::Bank().Find(kEffects[i]);
        pool[0]->SetClip(clips[i]);
        pool[0]->Play();  // puts the clip on the device
    }

    const std::size_t before = Bench::AllocationCount();
    std::int64_t played = 0;
    for (auto _ : state) {
        const std::size_t n = static_cast<std::size_t>(played);
        // Every channel busy drops the effect in the game; here the oldest is taken instead so
        // that each iteration does the full work.
        Platform::AudioSource* channel = pool[n % pool.size()];
        for (Platform::AudioSource* candidate : pool) {
            if (!candidate->IsPlaying()) {
                channel = candidate;
                break;
            }
        }
        channel->SetPitch(kPitches[n % std::size(kPitches)]);
        channel->SetVolume(0.6f);
        channel->SetClip(clips[n % clips.size()]);
        channel->Play();
        ++played;
    }
    const std::size_t allocations = Bench::AllocationCount() - before;
    state.counters["allocs_per_effect"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(played));
    state.SetLabel(engine.GetSystem<Platform::AudioSystem>().Output() ==
                           Platform::AudioOutput::Silent
                       ? "silent"
                       : "loopback");
}
BENCHMARK(BM_PlayEffectOnPool)
    ->Arg(static_cast<int>(Platform::AudioOutput::Silent))
    ->Arg(static_cast<int>(Platform::AudioOutput::Loopback))
    ->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
