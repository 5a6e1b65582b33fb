#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/solver/Solver.h"

namespace Brewline::Solver {

/// The booster sets tried, cheapest first, when taps alone do not win.
inline constexpr Boosters kBoosterLadder[] = {
    {.bonusRow = true}, {.rewinds = 1},
    {.pickers = 1},     {.bonusRow = true, .pickers = 1},
    {.pickers = 3},     {.bonusRow = true, .rewinds = 3, .pickers = 3},
};

struct AnalysisDef {
    /// For each search (there are several per level).
    Budget budget;
    /// Random games played for the win rate.
    int games = 1000;
    /// Seeds the first random game; game i uses seed + i.
    std::uint32_t seed = 1;
    /// Also the dead-end first moves and the slots needed. Whether a level is fit to ship needs
    /// neither, and on boards with bombs their searches take most of the time.
    bool figures = true;
};

/// What the solver knows of one level.
struct Analysis {
    /// Winnable with taps alone.
    Verdict plain = Verdict::Unknown;
    /// When `plain` is not Winnable: the fewest boosters found to win with, and the verdict of
    /// the search that used them (Unwinnable: not even with the bonus row, three rewinds and
    /// three pickers).
    Boosters boosters;
    Verdict withBoosters = Verdict::Unknown;
    /// The winning sequence: taps alone when `plain` is Winnable, else the one with
    /// `boosters`; empty when none was found.
    std::vector<Move> moves;
    /// Random games (uniform among the taps the game accepts, no boosters): the share won, and
    /// the share of the level's cups they served on average, which keeps telling levels apart
    /// where random play hardly ever wins.
    double randomWins = 0.0;
    double randomServed = 0.0;
    /// Taps the game accepts at the start, and how many of them leave a level no sequence of
    /// taps wins (proven), and how many the budget left open; all 0 without the figures.
    int firstMoves = 0;
    int deadEndFirstMoves = 0;
    int openFirstMoves = 0;
    /// The fewest open holder slots with which taps alone still win (0: none found);
    /// `slotsExact` is false when a search with fewer slots ran out of budget.
    int slotsNeeded = 0;
    bool slotsExact = true;
    /// Every search together.
    std::size_t states = 0;
    double seconds = 0.0;
    /// Some search ran out of budget.
    bool budgetHit = false;
};

/// Answers every question about `puzzle`: winnable with taps alone, else with which boosters;
/// a winning sequence, the shortest there is when one with one tap per cup exists (else the
/// first found, with taps on cups that come back); the random win rate, the dead-end first
/// moves and the slots needed.
[[nodiscard]] Analysis Analyse(const Puzzle& puzzle, const AnalysisDef& def = {});

struct RandomPlay {
    double won = 0.0;
    double served = 0.0;
};

/// `games` random games (see Analysis::randomWins), game i seeded with `seed` + i.
[[nodiscard]] RandomPlay PlayRandomly(const Puzzle& puzzle, int games, std::uint32_t seed);

/// "none", "bonus row", "2 pickers", "bonus row + 1 rewind", ...
[[nodiscard]] std::string BoosterNames(const Boosters& boosters);

/// Boosters spent by a sequence.
[[nodiscard]] Boosters BoostersIn(const std::vector<Move>& moves);

}  // namespace Brewline::Solver
