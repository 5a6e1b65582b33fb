#include "game/solver/ShippedLevels.h"

#include <optional>

#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "game/solver/PuzzleReading.h"
#include "levels/LevelManagerMulti.h"

namespace Brewline::Solver {

Puzzle ReadLevelAt(Sim::GameSession& session, int index) {
    std::optional<Puzzle> puzzle;
    Sim::ScriptedPlayer nobody({});
    (void)session.Play(index, nobody, [&](long /*frame*/) {
        puzzle = ReadPuzzle(session.CurrentLevel(), index);
        return false;
    });
    return *puzzle;
}

// Played at LevelIndex 0, where the fewest slots are open, as the challenge list starts them.
std::vector<Puzzle> ReadChallengeLevels(Sim::GameSession& session) {
    Trellis::LevelManagerMulti& manager = session.LevelManager();
    std::vector<Puzzle> puzzles;
    for (std::size_t level = 0; level < manager._hardLevels.size(); ++level) {
        manager.isHardLevel = true;
        manager.hardLevelIndex = static_cast<int>(level);
        puzzles.push_back(ReadLevelAt(session, 0));
    }
    manager.isHardLevel = false;
    return puzzles;
}

std::vector<LevelReport> SolveLevels(Sim::GameSession& session, const SolveDef& def) {
    std::vector<LevelReport> reports;
    for (int index = def.first; index <= def.last; ++index) {
        LevelReport report;
        report.puzzle = ReadLevelAt(session, index);
        report.analysis = Analyse(report.puzzle, def.analysis);
        if (def.bot) {
            Sim::BotPlayer bot;
            report.bot = session.Play(index, bot);
        }
        reports.push_back(std::move(report));
    }
    if (def.challenges) {
        for (Puzzle& puzzle : ReadChallengeLevels(session)) {
            LevelReport report;
            report.puzzle = std::move(puzzle);
            report.challenge = true;
            report.analysis = Analyse(report.puzzle, def.analysis);
            reports.push_back(std::move(report));
        }
    }
    return reports;
}

}  // namespace Brewline::Solver
