// Cost of one frame of a scene of 1,000 objects with one behaviour each, and heap allocations
// per frame once the scene is running (target: zero).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "platform/scene/Engine.h"
#include "platform/time/Routine.h"

namespace {

class Spinner : public Platform::Behaviour {
public:
    void Update() override {
        auto& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(0.001f, 0.0f, 0.0f));
    }
};

class Ticker : public Platform::Behaviour {
public:
    int ticks = 0;
    void Start() override { StartCoroutine(Tick()); }
    Platform::Routine Tick() {
        for (;;) {
            co_await Platform::WaitForSeconds{0.05f};
            ++ticks;
        }
    }
};

void BM_StepThousandBehaviours(benchmark::State& state) {
    Platform::Engine engine;
    Platform::SceneObject& root = engine.CreateObject("Root");
    for (int i = 0; i < 1000; ++i) {
        Platform::SceneObject& object = root.CreateChild("Object");
        if (i % 10 == 0) {
            object.AddComponent<Ticker>();
        } else {
            object.AddComponent<Spinner>();
        }
    }
    for (int warm = 0; warm < 10; ++warm) {
        engine.Step(1.0f / 60.0f);
    }
    const std::size_t before = Bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    const std::size_t allocations = Bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["behaviours"] = static_cast<double>(engine.BehaviourCount());
}
BENCHMARK(BM_StepThousandBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
