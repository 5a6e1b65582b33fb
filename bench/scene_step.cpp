// Cost of one frame of a scene of 1,000 objects with one behaviour each, and heap allocations
// per frame once the scene is running (target: zero).
#include <benchmark/benchmark.h>

#include "bench/support/FrameLoop.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Routine.h"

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
    Bench::StepFrames(state, engine);
    state.counters["behaviours"] = static_cast<double>(engine.BehaviourCount());
}
BENCHMARK(BM_StepThousandBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
