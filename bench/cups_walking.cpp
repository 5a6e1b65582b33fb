// Frames of a level in the game scene while every cup of it walks, with the frame packet and the
// UI overlay built each frame as the drawn game builds them (headless, on the null renderer):
// the shipped Loop 2, and square boards of 25, 100 and 400 free cups that make-levels' own
// functions lay out (scripts/make-bench-boards). The cups' obstacles are lifted so that the whole
// board is open, and each cup walks between its cell and the cell half the board in front of or
// behind it. Reports the frame's time at the median and the 99th percentile, per cup, and the
// heap allocations per frame (the main thread's). Beside the wall clock's figures, the thread's
// CPU time per frame: on a shared machine the wall clock's tail is mostly the other processes'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/FreshGameData.h"
#include "game/board/Coffee.h"
#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "levels/LevelManagerMulti.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshTypes.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneObject.h"

namespace {

using Clock = std::chrono::steady_clock;

// Past the navigation bake (0.25 s) and the cups' pop-in (up to 0.95 s).
constexpr long kBuildFrames = 70;
// After the obstacles lift: the carved tiles rebuilt and every cup under way.
constexpr long kWarmFrames = 30;
// Twenty-five seconds of walking, before the first bomb of Loop 2 goes off (30 s in).
constexpr long kMeasuredFrames = 1500;
// How close to its end a walk counts as done, metres.
constexpr float kArrived = 0.05f;

class IdlePlayer final : public Brewline::Sim::Player {
public:
    [[nodiscard]] const Platform::SceneObject* NextTap(long, double,
                                                       const Platform::SceneObject&) override {
        return nullptr;
    }
};

// A cup going to and fro between its cell and the far end of its walk.
struct Walker {
    Platform::NavMeshAgent* agent = nullptr;
    glm::vec3 cell{0.0f};
    glm::vec3 far{0.0f};
    bool outward = true;
    Platform::NavMeshPath path;
};

void WalkOn(Walker& walker) {
    const glm::vec3& target = walker.outward ? walker.far : walker.cell;
    if (walker.agent->CalculatePath(target, walker.path)) {
        (void)walker.agent->SetPath(walker.path);
    }
}

std::vector<Walker> SendEveryCupWalking(const Platform::SceneObject& level) {
    const auto cups = level.GetComponentsInChildren<Brewline::Coffee>();
    float front = std::numeric_limits<float>::max();
    float back = std::numeric_limits<float>::lowest();
    for (const Brewline::Coffee* cup : cups) {
        front = std::min(front, cup->startingPosition.z);
        back = std::max(back, cup->startingPosition.z);
    }
    const float middle = (front + back) / 2.0f;
    const float half = (back - front) / 2.0f;
    std::vector<Walker> walkers(cups.size());
    for (std::size_t i = 0; i < cups.size(); ++i) {
        Brewline::Coffee& cup = *cups[i];
        cup.obstacle->SetEnabled(false);
        cup.agent->SetEnabled(true);
        Walker& walker = walkers[i];
        walker.agent = cup.agent;
        walker.cell = cup.startingPosition;
        walker.far = walker.cell;
        walker.far.z += walker.cell.z < middle ? half : -half;
        WalkOn(walker);
    }
    return walkers;
}

// Returns how many turned.
int TurnTheArrived(std::vector<Walker>& walkers) {
    int turned = 0;
    for (Walker& walker : walkers) {
        if (walker.agent->RemainingDistance() <= kArrived) {
            walker.outward = !walker.outward;
            WalkOn(walker);
            ++turned;
        }
    }
    return turned;
}

double ThreadCpuMicros() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double Percentile(std::vector<double> values, double fraction) {
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

std::string ReadBoard(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(BREWLINE_BENCH_BOARDS) / name;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// `board` empty plays the shipped Loop 2, else that file of the benchmark boards in its place.
void CupsWalking(benchmark::State& state, const std::string& board) {
    const Bench::FreshGameData data;
    Brewline::Sim::GameSession session;
    session.Engine().GetSystem<Platform::RenderSystem>().SetDrawsEachFrame(true);
    Trellis::LevelManagerMulti& manager = session.LevelManager();
    const int loop2 = static_cast<int>(manager._startingLevels.size()) + 1;
    if (!board.empty()) {
        manager._loopLevels[1] = session.Library().ParseText(ReadBoard(board), "levels/" + board);
    }

    std::vector<Walker> walkers;
    std::vector<double> micros;
    std::vector<double> cpuMicros;
    micros.reserve(kMeasuredFrames);
    cpuMicros.reserve(kMeasuredFrames);
    std::size_t allocations = 0;
    long walksEnded = 0;
    std::size_t allocationsAtExit = 0;
    Clock::time_point exit = Clock::now();
    double cpuAtExit = ThreadCpuMicros();
    const auto afterFrame = [&](long frame) {
        const Clock::time_point entry = Clock::now();
        const double cpuAtEntry = ThreadCpuMicros();
        const long measured = frame - kBuildFrames - kWarmFrames;
        if (measured >= 0) {
            micros.push_back(std::chrono::duration<double, std::micro>(entry - exit).count());
            cpuMicros.push_back(cpuAtEntry - cpuAtExit);
            allocations += Bench::ThreadAllocationCount() - allocationsAtExit;
        }
        if (frame == kBuildFrames) {
            walkers = SendEveryCupWalking(session.CurrentLevel());
        } else if (frame > kBuildFrames) {
            walksEnded += TurnTheArrived(walkers);
        }
        allocationsAtExit = Bench::ThreadAllocationCount();
        cpuAtExit = ThreadCpuMicros();
        exit = Clock::now();
        return measured + 1 < kMeasuredFrames;
    };
    IdlePlayer idle;
    for (auto _ : state) {
        const Brewline::Sim::LevelResult result = session.Play(loop2, idle, afterFrame);
        if (result.outcome != Brewline::Sim::LevelOutcome::Stopped) {
            state.SkipWithError("the level ended before its frames were measured");
            return;
        }
    }
    const double p50 = Percentile(micros, 0.50);
    const auto cups = static_cast<double>(walkers.size());
    state.counters["cups"] = cups;
    state.counters["frame_us_p50"] = p50;
    state.counters["frame_us_p99"] = Percentile(micros, 0.99);
    state.counters["cpu_us_p50"] = Percentile(cpuMicros, 0.50);
    state.counters["cpu_us_p99"] = Percentile(cpuMicros, 0.99);
    state.counters["us_per_cup_p50"] = p50 / cups;
    // About the measured seconds times the cups' speed over the walk's length: proof they walk.
    state.counters["walks_per_cup"] = static_cast<double>(walksEnded) / cups;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(micros.size());
}

void BM_Loop2CupsWalking(benchmark::State& state) {
    CupsWalking(state, "");
}
BENCHMARK(BM_Loop2CupsWalking)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BoardCupsWalking(benchmark::State& state) {
    CupsWalking(state, "Bench " + std::to_string(state.range(0)) + ".json");
}
BENCHMARK(BM_BoardCupsWalking)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
