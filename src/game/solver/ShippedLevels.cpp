#include "game/solver/ShippedLevels.h"

#include <optional>

#include "game/sim/GameSession.h"
#include "game/sim/Player.h"
#include "game/solver/PuzzleReading.h"
#include "levels/LevelManagerMulti.h"
#include "platform/content/Template.h"
#include "platform/scene/SceneObject.h"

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

// Built under an inactive parent, a template runs no lifecycle: its slots keep the locks the
// content gives them, which ReadPuzzle opens for LevelIndex 0.
std::vector<Puzzle> ReadChallengeLevels(Sim::GameSession& session) {
    Platform::Engine& engine = session.Engine();
    Platform::SceneObject& shelf = engine.CreateObject("Challenge levels, unbuilt");
    shelf.SetActive(false);
    std::vector<Puzzle> puzzles;
    for (const auto& level : session.LevelManager()._hardLevels) {
        Platform::SceneObject& built = Platform::Instantiate(*level, &shelf);
        puzzles.push_back(ReadPuzzle(built, 0));
    }
    engine.DestroyImmediate(shelf);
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
