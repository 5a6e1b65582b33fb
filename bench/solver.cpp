// The solver's time per level: on the largest shipped level (read once from the game as it
// builds it), a search for a winning sequence and the whole analysis (the booster ladder when
// needed, dead-end first moves, slots needed, 1000 random games); and the same on a made-up
// board of 60 cups, the size the levels may grow to. Counters: the cups and the boards at rest
// each run looked at.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "game/sim/GameSession.h"
#include "game/solver/LevelAnalysis.h"
#include "game/solver/ShippedLevels.h"
#include "platform/base/Application.h"

namespace {

using namespace Brewline::Solver;

Puzzle LargestShippedLevel() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "brewline-bench-XXXXXX").string();
    const std::filesystem::path data = ::mkdtemp(pattern.data())
                                           ? std::filesystem::path(pattern)
                                           : std::filesystem::temp_directory_path() / "brewline";
    Platform::Application::SetPersistentDataPath(data);
    Puzzle largest;
    {
        Brewline::Sim::GameSession session;
        for (int index = 0; index < session.ShippedLevelCount(); ++index) {
            Puzzle puzzle = ReadLevelAt(session, index);
            if (puzzle.cups.size() > largest.cups.size()) {
                largest = std::move(puzzle);
            }
        }
        for (Puzzle& puzzle : ReadChallengeLevels(session)) {
            if (puzzle.cups.size() > largest.cups.size()) {
                largest = std::move(puzzle);
            }
        }
    }
    Platform::Application::SetPersistentDataPath({});
    std::filesystem::remove_all(data);
    return largest;
}

// Ten rows of six cups, twenty boxes of eight kinds, the cups in a seeded shuffle over the whole
// board, the front row free, five slots: a search that has to back out of many dead ends.
Puzzle SixtyCups() {
    constexpr int kRows = 10;
    constexpr int kColumns = 6;
    Puzzle puzzle;
    puzzle.name = "Sixty";
    puzzle.rows = kRows;
    puzzle.columns = kColumns;
    puzzle.openSlots = 5;
    puzzle.bonusSlots = 2;
    std::vector<Brewline::CoffeeType> kinds;
    for (int box = 0; box < kRows * kColumns / 3; ++box) {
        puzzle.boxes.push_back(static_cast<Brewline::CoffeeType>(box % 8));
        kinds.insert(kinds.end(), 3, puzzle.boxes.back());
    }
    std::mt19937 random(7);
    std::shuffle(kinds.begin(), kinds.end(), random);
    for (int point = 0; point < kRows * kColumns; ++point) {
        puzzle.cupAt.push_back(point);
        puzzle.pointOf.push_back(point);
        puzzle.cups.push_back({.kind = kinds[static_cast<std::size_t>(point)],
                               .locked = point >= kColumns,
                               .hidden = false,
                               .path = "",
                               .frees = {},
                               .records = {},
                               .bomb = false,
                               .bombSeconds = 0});
    }
    for (int point = 0; point < kRows * kColumns; ++point) {
        const int row = point / kColumns;
        const int column = point % kColumns;
        auto& frees = puzzle.cups[static_cast<std::size_t>(point)].frees;
        for (const auto& [r, c] : {std::pair{row + 1, column},
                                   {row - 1, column},
                                   {row, column + 1},
                                   {row, column - 1}}) {
            if (r >= 0 && r < kRows && c >= 0 && c < kColumns) {
                frees.push_back(r * kColumns + c);
            }
        }
        puzzle.cups[static_cast<std::size_t>(point)].records = frees;
    }
    return puzzle;
}

const Puzzle& Largest() {
    static const Puzzle puzzle = LargestShippedLevel();
    return puzzle;
}

const Puzzle& Sixty() {
    static const Puzzle puzzle = SixtyCups();
    return puzzle;
}

// Runs `run` (which returns the boards looked at, or 0 when it failed) on each iteration.
template <typename Run>
void Measure(benchmark::State& state, const Puzzle& puzzle, Run run) {
    std::size_t states = 0;
    for (auto _ : state) {
        const std::size_t seen = run(puzzle);
        if (seen == 0) {
            state.SkipWithError(("no proof found on " + puzzle.name).c_str());
            return;
        }
        states += seen;
    }
    state.SetLabel(puzzle.name);
    state.counters["cups"] = puzzle.CupCount();
    state.counters["bombs"] = puzzle.BombCount();
    state.counters["states"] =
        static_cast<double>(states) / static_cast<double>(state.iterations());
}

// A win with taps alone, else with the fewest boosters that give one, as the level analysis
// looks for it: the largest shipped level is a challenge that taps alone cannot win.
std::size_t Solve(const Puzzle& puzzle) {
    Solver taps(puzzle, puzzle.openSlots, {});
    std::size_t states = 0;
    if (taps.Solve() == Verdict::Winnable) {
        return taps.StatesSeen();
    }
    states += taps.StatesSeen();
    for (const Boosters& boosters : kBoosterLadder) {
        Solver solver(puzzle, puzzle.openSlots, boosters);
        const Verdict verdict = solver.Solve();
        states += solver.StatesSeen();
        if (verdict == Verdict::Winnable) {
            return states;
        }
    }
    return 0;
}

std::size_t AnalyseFully(const Puzzle& puzzle) {
    const Analysis analysis = Analyse(puzzle);
    return analysis.budgetHit ? 0 : analysis.states;
}

void BM_SolveLargestShippedLevel(benchmark::State& state) {
    Measure(state, Largest(), Solve);
}
BENCHMARK(BM_SolveLargestShippedLevel)->Unit(benchmark::kMillisecond);

void BM_AnalyseLargestShippedLevel(benchmark::State& state) {
    Measure(state, Largest(), AnalyseFully);
}
BENCHMARK(BM_AnalyseLargestShippedLevel)->Unit(benchmark::kMillisecond);

void BM_SolveSixtyCups(benchmark::State& state) {
    Measure(state, Sixty(), Solve);
}
BENCHMARK(BM_SolveSixtyCups)->Unit(benchmark::kMillisecond);

void BM_AnalyseSixtyCups(benchmark::State& state) {
    Measure(state, Sixty(), AnalyseFully);
}
BENCHMARK(BM_AnalyseSixtyCups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
