// Navigation on the cups' board (the tests' board fixture): building the level's surface, one
// obstacle change, and a cup's path query next to the same query made on Detour directly, so
// that the layer's overhead reads as a ratio.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "bench/support/AllocationCounter.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/SceneObject.h"
#include "support/BoardFixture.h"

namespace {

using Platform::NavMeshAgent;
using Platform::NavMeshObstacle;
using Platform::Testing::BoardFixture;
using Platform::Testing::BoardLayout;
using Clock = std::chrono::steady_clock;

BoardLayout LayoutOf(const benchmark::State& state) {
    return {.rows = static_cast<int>(state.range(0)),
            .columns = static_cast<int>(state.range(1)),
            .holderSlots = static_cast<int>(state.range(2))};
}

// The board as a level starts: a cup in every cell, each carving its place. Rebuilding is what
// a level's baker does, obstacles included.
void BM_BuildBoardSurface(benchmark::State& state) {
    Platform::Engine engine;
    BoardFixture board(engine, LayoutOf(state));
    board.FillBoard();
    for (auto _ : state) {
        benchmark::DoNotOptimize(board.Bake());
    }
    state.counters["obstacles"] =
        static_cast<double>(engine.GetSystem<Platform::NavigationSystem>().CarvedObstacleCount());
}
// The fixture's own board, and a level of twice its size on each side.
BENCHMARK(BM_BuildBoardSurface)->Args({4, 5, 5})->Args({8, 10, 7})->Unit(benchmark::kMillisecond);

// A cup leaving or coming back: its obstacle is switched and the touched tiles rebuilt, as the
// next path query would do.
void BM_ObstacleChange(benchmark::State& state) {
    Platform::Engine engine;
    BoardFixture board(engine);
    board.FillBoard();
    board.Bake();
    auto& system = engine.GetSystem<Platform::NavigationSystem>();
    auto& obstacle = *board.Cup(1, 2).GetComponent<NavMeshObstacle>();
    for (auto _ : state) {
        obstacle.SetEnabled(!obstacle.Enabled());
        system.ApplyObstacleChanges();
    }
}
BENCHMARK(BM_ObstacleChange)->Unit(benchmark::kMicrosecond);

// What the layer does for one path, written straight against Detour: both ends onto the mesh,
// the polygon corridor, its corners.
class DetourPath {
public:
    explicit DetourPath(const dtNavMesh& mesh) : _query(dtAllocNavMeshQuery()) {
        _query->init(&mesh, 4096);
    }
    ~DetourPath() { dtFreeNavMeshQuery(_query); }
    DetourPath(const DetourPath&) = delete;
    DetourPath& operator=(const DetourPath&) = delete;

    int Corners(const glm::vec3& from, const glm::vec3& to, const glm::vec3& extents) {
        dtPolyRef startRef = 0;
        dtPolyRef endRef = 0;
        glm::vec3 start;
        glm::vec3 end;
        _query->findNearestPoly(glm::value_ptr(from), glm::value_ptr(extents), &_filter, &startRef,
                                glm::value_ptr(start));
        _query->findNearestPoly(glm::value_ptr(to), glm::value_ptr(extents), &_filter, &endRef,
                                glm::value_ptr(end));
        int polygonCount = 0;
        _query->findPath(startRef, endRef, glm::value_ptr(start), glm::value_ptr(end), &_filter,
                         _polygons.data(), &polygonCount, static_cast<int>(_polygons.size()));
        int cornerCount = 0;
        _query->findStraightPath(glm::value_ptr(start), glm::value_ptr(end), _polygons.data(),
                                 polygonCount, _corners.data(), nullptr, nullptr, &cornerCount,
                                 static_cast<int>(_corners.size() / 3));
        return cornerCount;
    }

private:
    dtNavMeshQuery* _query;
    dtQueryFilter _filter;  // every polygon flag included, as the layer's walk flag is
    std::array<dtPolyRef, 512> _polygons{};
    std::array<float, std::size_t{3} * 256> _corners{};
};

double Median(std::vector<double>& samples) {
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// The front row's cups have set off (their own holes closed); the rest of the board carves.
// Each iteration asks one front cup's way to one holder slot or the serving spot, through the
// agent, and then the same way on Detour; the reported time is the layer's.
void BM_PathQuery(benchmark::State& state) {
    Platform::Engine engine;
    BoardFixture board(engine);
    board.FillBoard();
    std::vector<NavMeshAgent*> agents;
    for (int column = 0; column < board.Layout().columns; ++column) {
        Platform::SceneObject& cup = board.Cup(0, column);
        cup.GetComponent<NavMeshObstacle>()->SetEnabled(false);
        agents.push_back(cup.GetComponent<NavMeshAgent>());
        agents.back()->SetEnabled(true);
    }
    board.Bake();
    std::vector<glm::vec3> targets;
    targets.reserve(static_cast<std::size_t>(board.Layout().holderSlots) + 1);
    for (int slot = 0; slot < board.Layout().holderSlots; ++slot) {
        targets.push_back(board.HolderSlot(slot).GetTransform().Position());
    }
    targets.push_back(board.ServingSpot().GetTransform().Position());
    const Platform::NavMeshData& mesh =
        *engine.GetSystem<Platform::NavigationSystem>().FindMesh(&board.Surface());
    DetourPath detour(mesh.DetourMesh());
    Platform::NavMeshPath path;

    std::vector<double> layerSeconds;
    std::vector<double> detourSeconds;
    layerSeconds.reserve(static_cast<std::size_t>(state.max_iterations));
    detourSeconds.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t query = 0;
    std::size_t incomplete = 0;
    const std::size_t allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        NavMeshAgent& agent = *agents[query % agents.size()];
        const glm::vec3 target = targets[(query / agents.size()) % targets.size()];
        ++query;
        const Clock::time_point t0 = Clock::now();
        agent.CalculatePath(target, path);
        const Clock::time_point t1 = Clock::now();
        benchmark::DoNotOptimize(detour.Corners(agent.GetTransform().Position(), target,
                                                {agent.Radius(), agent.Height(), agent.Radius()}));
        const Clock::time_point t2 = Clock::now();
        incomplete += path.Status() == Platform::NavMeshPathStatus::PathComplete ? 0 : 1;
        layerSeconds.push_back(std::chrono::duration<double>(t1 - t0).count());
        detourSeconds.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(layerSeconds.back());
    }
    const std::size_t allocations = Bench::AllocationCount() - allocationsBefore;
    const double layer = Median(layerSeconds);
    const double direct = Median(detourSeconds);
    state.counters["layer_median_us"] = layer * 1e6;
    state.counters["detour_median_us"] = direct * 1e6;
    state.counters["overhead_ratio"] = layer / direct;
    state.counters["allocs_per_query"] =
        static_cast<double>(allocations) / static_cast<double>(query);
    state.counters["incomplete"] = static_cast<double>(incomplete);
}
BENCHMARK(BM_PathQuery)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
