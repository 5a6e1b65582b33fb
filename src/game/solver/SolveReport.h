#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/sim/GameSession.h"
#include "game/solver/LevelAnalysis.h"
#include "game/solver/Puzzle.h"

namespace Brewline::Solver {

/// One shipped level with what the solver, and perhaps the bot, made of it.
struct LevelReport {
    Puzzle puzzle;
    /// A hard or legendary level (played at LevelIndex 0 here: the fewest slots open).
    bool challenge = false;
    Analysis analysis;
    /// The bot's game, when it played the level.
    std::optional<Sim::LevelResult> bot;
};

/// Whether the level is fit to ship: a starting or loop level must be won by taps alone, a
/// challenge level with boosters; "proven" means a winning sequence was found.
[[nodiscard]] bool IsProvenFit(const LevelReport& report);

/// The table of `brewline-sim solve`: one row per level (LevelIndex, template, cups, kinds,
/// locked, hidden, bombs, open and bonus slots, the verdict with taps alone, the boosters needed,
/// the random games' win rate and mean share of cups served, the dead-end first moves, the slots
/// needed, states and milliseconds, the bot's result when it played), then a line of totals.
[[nodiscard]] std::string SolveTable(const std::vector<LevelReport>& reports);

/// The same as JSON, with each level's winning sequence (the cups' paths under the level root,
/// "BonusRow", "Rewind <path>", "Picker <path>"), for tools that draw the curve.
[[nodiscard]] std::string SolveJson(const std::vector<LevelReport>& reports);

/// A move as the JSON writes it.
[[nodiscard]] std::string MoveText(const Puzzle& puzzle, const Move& move);

}  // namespace Brewline::Solver
