// Cost of one physics step on a board of 300 cup colliders with 20 trigger volumes (target:
// under 0.1 ms), and heap allocations per step once the board is running (target: zero).
//
// The cups are static boxes, as on the game's board; the volumes are spheres, so every test a
// volume makes is sphere-box. The argument is how many of the volumes walk across the board
// each step (the rest stand still), entering and leaving cups as they go.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 15;  // 300 cups
constexpr int kVolumes = 20;
constexpr float kSpacing = 1.2f;
constexpr float kDt = 1.0f / 60.0f;

class EnterCounter : public Platform::Behaviour {
public:
    explicit EnterCounter(std::int64_t& count) : _count(count) {}
    void OnTriggerEnter(Platform::Collider&) override { ++_count; }

private:
    std::int64_t& _count;
};

struct Board {
    std::vector<Platform::Transform*> walkers;
    std::int64_t enters = 0;

    Board(Platform::Engine& engine, int walking) {
        Platform::SceneObject& cups = engine.CreateObject("Cups");
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                Platform::SceneObject& cup = cups.CreateChild("Cup");
                cup.SetTag("Coffee");
                cup.GetTransform().SetLocalPosition({static_cast<float>(column) * kSpacing, 0.0f,
                                                     static_cast<float>(row) * kSpacing});
                cup.AddComponent<Platform::BoxCollider>(
                    Platform::BoxCollider::Def{.size = {0.6f, 1.0f, 0.6f}});
            }
        }
        Platform::SceneObject& detectors = engine.CreateObject("Detectors");
        for (int i = 0; i < kVolumes; ++i) {
            Platform::SceneObject& detector = detectors.CreateChild("Detector");
            detector.SetTag("Detector");
            detector.GetTransform().SetLocalPosition(
                {static_cast<float>(i) * kSpacing, 0.0f, static_cast<float>(i % kRows) * kSpacing});
            detector.AddComponent<Platform::SphereCollider>(
                Platform::SphereCollider::Def{.radius = 0.4f, .isTrigger = true});
            detector.AddComponent<EnterCounter>(enters);
            if (i < walking) {
                walkers.push_back(&detector.GetTransform());
            }
        }
    }

    // Each walker goes along its row and back, about one cup every 12 frames.
    void Walk(std::int64_t frame) {
        const float x = 0.5f * kSpacing * static_cast<float>(kColumns) *
                        (1.0f + std::sin(static_cast<float>(frame) * 0.01f));
        for (Platform::Transform* walker : walkers) {
            const glm::vec3 p = walker->LocalPosition();
            walker->SetLocalPosition({x, p.y, p.z});
        }
    }
};

void BM_PhysicsStepBoard(benchmark::State& state) {
    Platform::Engine engine;
    Platform::PhysicsWorld& world = engine.GetSystem<Platform::PhysicsWorld>();
    Board board(engine, static_cast<int>(state.range(0)));
    std::int64_t frame = 0;
    for (; frame < 120; ++frame) {
        board.Walk(frame);
        world.Step(kDt);
    }
    const std::size_t before = Bench::AllocationCount();
    const std::int64_t enteredBefore = board.enters;
    std::int64_t steps = 0;
    for (auto _ : state) {
        board.Walk(frame++);
        world.Step(kDt);
        ++steps;
    }
    const double perStep = 1.0 / static_cast<double>(steps);
    state.counters["allocs_per_step"] =
        static_cast<double>(Bench::AllocationCount() - before) * perStep;
    state.counters["enters_per_step"] = static_cast<double>(board.enters - enteredBefore) * perStep;
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(BM_PhysicsStepBoard)
    ->ArgName("walking")
    ->Arg(0)
    ->Arg(5)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
