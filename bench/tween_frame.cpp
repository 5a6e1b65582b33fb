// Cost of the tween pass with 10,000 running tweens, and the heap allocations it makes per frame
// (expected 0 in steady state: records are pooled, callbacks stored when a tween starts).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/ValueHolders.h"

namespace {

using namespace Platform;

constexpr float kFrame = 1.0f / 60.0f;

// The tween kinds the game uses, spread evenly over the objects.
void StartEndless(TweenSystem& tweens, SceneObject& object, int kind) {
    const TweenOptions endless{
        .ease = Ease::InOutSine, .loops = kInfiniteLoops, .loopType = LoopType::Yoyo};
    Transform& transform = object.GetTransform();
    switch (kind % 6) {
        case 0:
            tweens.ScaleTo(transform, 1.2f, 1.0f, endless);
            break;
        case 1:
            tweens.MoveAxisTo(transform, TweenAxis::X, 5.0f, 0.8f, endless);
            break;
        case 2:
            tweens.RotateBy(transform, {0.0f, 1.0f, 0.0f}, 90.0f, 1.3f, endless);
            break;
        case 3:
            tweens.JumpTo(transform, {1.0f, 0.0f, 2.0f}, 3.0f, 1, 0.6f, endless);
            break;
        case 4:
            tweens.ColorTo(object.AddComponent<ColorHolder>(), glm::vec4(0.0f), 0.5f, endless);
            break;
        case 5:
            tweens.FillTo(object.AddComponent<FillHolder>(), 1.0f, 0.7f, endless);
            break;
    }
}

void ReportPerFrame(benchmark::State& state, std::size_t allocations, int tweenCount) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["ns/tween"] = benchmark::Counter(
        frames * tweenCount, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 10,000 endless tweens of mixed kinds: the per-frame cost of the pass.
void BM_RunningTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    TweenSystem& tweens = Tweens();
    for (int i = 0; i < count; ++i) {
        StartEndless(tweens, engine.CreateObject("Tweened"), i);
    }
    engine.Step(kFrame);  // warm-up frame: pools and lists reach their size
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) {
        engine.Step(kFrame);
    }
    ReportPerFrame(state, Bench::AllocationCount() - before, count);
    state.counters["active"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_RunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 short tweens that each start their successor from the completion callback: about 1/6
// of them end and restart every frame, so the pool recycles records all the time.
void BM_ChainedTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    TweenSystem& tweens = Tweens();
    struct Chain {
        TweenSystem* tweens;
        Transform* transform;
        void Next() {
            const float target = transform->LocalScale().x > 1.0f ? 1.0f : 2.0f;
            tweens->ScaleTo(*transform, target, 0.1f, {.onComplete = [this] { Next(); }});
        }
    };
    std::vector<Chain> chains;
    chains.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        chains.push_back({&tweens, &engine.CreateObject("Chained").GetTransform()});
        chains.back().Next();
    }
    for (int warmUp = 0; warmUp < 12; ++warmUp) {
        engine.Step(kFrame);
    }
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) {
        engine.Step(kFrame);
    }
    ReportPerFrame(state, Bench::AllocationCount() - before, count);
}
BENCHMARK(BM_ChainedTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
