#pragma once

#include <vector>

#include "game/solver/LevelAnalysis.h"
#include "game/solver/Puzzle.h"
#include "game/solver/SolveReport.h"

namespace Brewline::Sim {
class GameSession;
}  // namespace Brewline::Sim

namespace Brewline::Solver {

/// The level that LevelIndex `index` plays in `session`, read as the game builds it: through the
/// level manager's choice of template, after the level's first frame (its slots unlocked for
/// `index`). Leaves the session ready to play any level. Throws PuzzleError.
[[nodiscard]] Puzzle ReadLevelAt(Sim::GameSession& session, int index);

/// The session's challenge levels (the level manager's hard list), each read as ReadLevelAt
/// reads it, built at LevelIndex 0, where the fewest slots are open. Leaves the manager on
/// normal levels. Throws PuzzleError.
[[nodiscard]] std::vector<Puzzle> ReadChallengeLevels(Sim::GameSession& session);

struct SolveDef {
    /// LevelIndex of the first and last normal level.
    int first = 0;
    int last = 0;
    /// Also the challenge levels.
    bool challenges = true;
    /// Let the bot play each level too (through the session, after solving it).
    bool bot = false;
    AnalysisDef analysis;
};

/// Solves the chosen levels of `session`, in LevelIndex order, then the challenge levels.
[[nodiscard]] std::vector<LevelReport> SolveLevels(Sim::GameSession& session, const SolveDef& def);

}  // namespace Brewline::Solver
