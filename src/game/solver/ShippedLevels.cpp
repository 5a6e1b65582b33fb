/*
 * Runs levels through a game session just far enough to turn each one into a Puzzle, then has the
 * puzzle analysed and, on request, the level played by the bot. Challenge levels take the same
 * path while the level manager is switched to its hard list. All of it works on the caller's one
 * session, level after level.
 */
#include "game/solver/ShippedLevels.h"

#include <optional>

#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "game/solver/PuzzleReading.h"
#include "levels/LevelManagerMulti.h"

namespace Brewline::Solver {

Puzzle ReadLevelAt(Sim::GameSession& session, int index) {
    std::optional<Puzzle> puzzle;
    // ReadPuzzle must see the level before any tap, hence a player with an empty script.
    Sim::ScriptedPlayer nobody({});
    (void)session.Play(index, nobody, [&](long /*frame*/) {
        puzzle = ReadPuzzle(session.CurrentLevel(), index);
        return false;
    });
    return *puzzle;
}

namespace {

// Challenge levels are built as the challenge list starts them, at LevelIndex 0 here, where the
// fewest slots are open; the manager goes back to normal levels afterwards.
template <typename Visit>
void ForEachChallenge(Sim::GameSession& session, Visit visit) {
    Trellis::LevelManagerMulti& manager = session.LevelManager();
    for (std::size_t level = 0; level < manager._hardLevels.size(); ++level) {
        manager.isHardLevel = true;
        manager.hardLevelIndex = static_cast<int>(level);
        visit();
    }
    // Only the flag is put back; hardLevelIndex keeps the number of the last challenge level.
    manager.isHardLevel = false;
}

LevelReport Report(Sim::GameSession& session, int index, bool challenge, const SolveDef& def) {
    LevelReport report;
    report.puzzle = ReadLevelAt(session, index);
    report.challenge = challenge;
    report.analysis = Analyse(report.puzzle, def.analysis);
    if (def.bot) {
        Sim::BotPlayer bot;
        // The manager's choice of level has not changed since the reading, so the same index
        // brings up the same level, a challenge one included.
        report.bot = session.Play(index, bot);
    }
    return report;
}

}  // namespace

std::vector<Puzzle> ReadChallengeLevels(Sim::GameSession& session) {
    std::vector<Puzzle> puzzles;
    ForEachChallenge(session, [&] { puzzles.push_back(ReadLevelAt(session, 0)); });
    return puzzles;
}

std::vector<LevelReport> SolveLevels(Sim::GameSession& session, const SolveDef& def) {
    std::vector<LevelReport> reports;
    // `last` is included: 0 and 0 solve one level, and a `last` below `first` solves no normal
    // level.
    for (int index = def.first; index <= def.last; ++index) {
        reports.push_back(Report(session, index, false, def));
    }
    if (def.challenges) {
        ForEachChallenge(session, [&] { reports.push_back(Report(session, 0, true, def)); });
    }
    return reports;
}

}  // namespace Brewline::Solver
