// The solver checked against the game: the levels it reads are the levels the game builds, its
// winning sequences win when the headless runner taps them through the real game, and a board
// it calls unwinnable is lost by every sequence it tries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/board/Coffee.h"
#include "game/sim/GameSession.h"
#include "game/sim/SequencePlayer.h"
#include "game/solver/LevelAnalysis.h"
#include "game/solver/PuzzleReading.h"
#include "game/solver/ShippedLevels.h"
#include "game/solver/SolveReport.h"
#include "levels/LevelManagerMulti.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/scene/SceneObject.h"
#include "support/ContentCopy.h"
#include "support/DataFolder.h"

namespace Brewline::Solver {
namespace {

using Sim::GameSession;
using Sim::LevelOutcome;

std::vector<std::string> Steps(const Puzzle& puzzle, const std::vector<Move>& moves) {
    std::vector<std::string> steps;
    steps.reserve(moves.size());
    for (const Move& move : moves) {
        steps.push_back(MoveText(puzzle, move));
    }
    return steps;
}

int CupAt(const Puzzle& puzzle, int row, int column) {
    const int point = row * puzzle.columns + column;
    return puzzle.cupAt[static_cast<std::size_t>(point)];
}

class SolutionReplay : public ::testing::Test {
protected:
    // Plays `moves` of the level at `index` through the game, each once the board is at rest.
    Sim::LevelResult Replay(GameSession& session, int index, const Puzzle& puzzle,
                            const std::vector<Move>& moves) {
        Sim::SequencePlayer player(Steps(puzzle, moves));
        return session.Play(index, player);
    }

    ::Testing::DataFolder data;
};

// Start 4 as scripts/make-levels draws it, front row last:
//     Co# La# ..  La# La#
//     La# Am# Am# Am# Am#
//     Co  Am  Co? Am  La
//     ..  ..  La  ..  ..
TEST_F(SolutionReplay, TheSolverReadsTheLevelTheGameBuilds) {
    GameSession session;
    const Puzzle puzzle = ReadLevelAt(session, 3);
    EXPECT_EQ(puzzle.name, "Start 4");
    ASSERT_EQ(puzzle.rows, 4);
    ASSERT_EQ(puzzle.columns, 5);
    EXPECT_EQ(puzzle.cups.size(), 15u);
    EXPECT_EQ(CupAt(puzzle, 0, 0), -1) << "a hole in the front row is bare ground";
    const PuzzleCup& hidden = puzzle.cups[static_cast<std::size_t>(CupAt(puzzle, 1, 2))];
    EXPECT_EQ(hidden.kind, CoffeeType::Coffee);
    EXPECT_TRUE(hidden.locked && hidden.hidden);
    EXPECT_EQ(hidden.frees.size(), 4u);
    EXPECT_FALSE(puzzle.cups[static_cast<std::size_t>(CupAt(puzzle, 1, 0))].locked)
        << "the hole in front of it is its way out";
    EXPECT_EQ(puzzle.cups[static_cast<std::size_t>(CupAt(puzzle, 2, 2))].frees.size(), 3u)
        << "a cup in front of a hole touches three neighbours";
    EXPECT_EQ(puzzle.cups[static_cast<std::size_t>(CupAt(puzzle, 3, 0))].frees.size(), 2u)
        << "a corner cup touches two neighbours";
    const std::vector<CoffeeType> queue{CoffeeType::Latte, CoffeeType::Americano,
                                        CoffeeType::Americano, CoffeeType::Coffee,
                                        CoffeeType::Latte};
    EXPECT_EQ(puzzle.boxes, queue);
    EXPECT_EQ(puzzle.openSlots, 4) << "the fifth slot opens at LevelIndex 4";
    EXPECT_EQ(puzzle.bonusSlots, 2);
    EXPECT_EQ(ReadLevelAt(session, 4).openSlots, 5);

    Platform::SceneObject& level = session.CurrentLevel();
    session.Engine().CreateObject("Stranger", &level).AddComponent<Platform::NavMeshObstacle>();
    try {
        (void)ReadPuzzle(level, 4);
        ADD_FAILURE() << "a piece that blocks the ways and is no cup was read";
    } catch (const PuzzleError& error) {
        EXPECT_NE(std::string(error.what()).find("Stranger blocks the cups' ways"),
                  std::string::npos)
            << error.what();
    }
}

// Two tests, the normal levels and the challenge levels, so that they run side by side.
TEST_F(SolutionReplay, EveryNormalLevelIsProvenAndItsSequenceWinsInTheGame) {
    GameSession session;
    for (int index = 0; index < session.ShippedLevelCount(); ++index) {
        const Puzzle puzzle = ReadLevelAt(session, index);
        const Analysis analysis = Analyse(puzzle, {.budget = {}, .games = 0, .figures = false});
        ASSERT_EQ(analysis.plain, Verdict::Winnable) << puzzle.name;
        const Sim::LevelResult result = Replay(session, index, puzzle, analysis.moves);
        EXPECT_EQ(result.outcome, LevelOutcome::Completed) << puzzle.name;
        EXPECT_EQ(result.taps, static_cast<int>(puzzle.cups.size())) << puzzle.name;
    }
}

TEST_F(SolutionReplay, EveryChallengeLevelIsProvenWithBoostersAndItsSequenceWinsInTheGame) {
    GameSession session;
    const std::vector<Puzzle> challenges = ReadChallengeLevels(session);
    ASSERT_FALSE(challenges.empty());
    for (std::size_t level = 0; level < challenges.size(); ++level) {
        const Puzzle& puzzle = challenges[level];
        const Analysis analysis = Analyse(puzzle, {.budget = {}, .games = 0, .figures = false});
        ASSERT_EQ(analysis.withBoosters, Verdict::Winnable) << puzzle.name;
        session.LevelManager().isHardLevel = true;
        session.LevelManager().hardLevelIndex = static_cast<int>(level);
        EXPECT_EQ(Replay(session, 0, puzzle, analysis.moves).outcome, LevelOutcome::Completed)
            << puzzle.name;
    }
}

// Every sequence of taps the model accepts on `puzzle`, each up to where the model loses.
void LosingLines(const BoardModel& model, const State& state, std::vector<Move>& line,
                 std::vector<std::vector<Move>>& lines) {
    std::vector<Move> moves;
    model.LegalMoves(state, moves);
    for (const Move& move : moves) {
        State next = state;
        line.push_back(move);
        const MoveResult result = model.Apply(next, move);
        ASSERT_NE(result, MoveResult::Won) << "a board called unwinnable was won";
        if (result == MoveResult::Lost) {
            lines.push_back(line);
        } else {
            LosingLines(model, next, line, lines);
        }
        line.pop_back();
    }
}

// The walled-in board (tests/game/solver/WalledInLevel.json) stands in for the first level:
//     La# La# La#
//     Fr# Fr# Fr#       boxes La Am Fr, two slots open
//     Am  Am  Am
// The first Latte leaves only after an Americano and a Frappe, which fill both slots; the bonus
// row's two slots make room.
TEST_F(SolutionReplay, AnUnwinnableBoardIsLostByEverySequenceTried) {
    GameSession session({.contentRoot = ::Testing::ContentWithFirstLevel(
                             data.Path(), "tests/game/solver/WalledInLevel.json"),
                         .seed = 1,
                         .levelTimeLimit = 60.0});
    const Puzzle puzzle = ReadLevelAt(session, 0);
    ASSERT_EQ(puzzle.openSlots, 2);
    const Analysis analysis = Analyse(puzzle, {.budget = {}, .games = 100});
    EXPECT_EQ(analysis.plain, Verdict::Unwinnable);
    EXPECT_EQ(BoosterNames(analysis.boosters), "bonus row");

    const BoardModel model(puzzle, puzzle.openSlots);
    std::vector<Move> line;
    std::vector<std::vector<Move>> lines;
    LosingLines(model, model.Start({}), line, lines);
    ASSERT_EQ(lines.size(), 9u) << "three first taps, three second taps each";
    for (const std::vector<Move>& tried : lines) {
        const Sim::LevelResult result = Replay(session, 0, puzzle, tried);
        EXPECT_EQ(result.outcome, LevelOutcome::Failed) << MoveText(puzzle, tried.front());
        EXPECT_EQ(result.taps, static_cast<int>(tried.size()));
    }
    ASSERT_EQ(analysis.moves.front().kind, MoveKind::BonusRow);
    EXPECT_EQ(Replay(session, 0, puzzle, analysis.moves).outcome, LevelOutcome::Completed)
        << "with the bonus row opened first";
}

// tests/game/solver/NarrowWaysLevel.json, front row last:
//     Am# La  Am#
//     Am  Am# Am
// The free Latte is boxed in. Two cups that touch at a corner leave no gap a cup passes; one
// emptied cell between two standing cups is wide enough. The model's board after each line of
// taps matches the game's: which cups left their cells, which are free.
TEST_F(SolutionReplay, CupsFindTheWaysOutTheModelFinds) {
    struct WayCase {
        const char* name;
        std::vector<Move> taps;
    };
    GameSession session({.contentRoot = ::Testing::ContentWithFirstLevel(
                             data.Path(), "tests/game/solver/NarrowWaysLevel.json"),
                         .seed = 1,
                         .levelTimeLimit = 30.0});
    const Puzzle puzzle = ReadLevelAt(session, 0);
    const BoardModel model(puzzle, puzzle.openSlots);
    const auto tap = [&puzzle](int row, int column) {
        return Move{MoveKind::Tap, CupAt(puzzle, row, column)};
    };
    const std::vector<WayCase> cases{
        {"the boxed-in Latte stays", {tap(1, 1)}},
        {"no way past a corner", {tap(0, 0), tap(1, 1)}},
        {"a way between two cups", {tap(1, 1), tap(0, 1), tap(1, 1)}},
    };
    for (const WayCase& each : cases) {
        State expected = model.Start({});
        for (const Move& move : each.taps) {
            ASSERT_EQ(model.Apply(expected, move), MoveResult::Settled) << each.name;
        }
        EXPECT_EQ(expected.gone.Test(CupAt(puzzle, 1, 1)), each.taps.size() == 3) << each.name;
        Sim::SequencePlayer player(Steps(puzzle, each.taps));
        int compared = 0;
        std::vector<const Coffee*> cups;  // found before a served cup leaves its cell for the box
        (void)session.Play(0, player, [&](long /*frame*/) {
            const Platform::SceneObject& level = session.CurrentLevel();
            for (std::size_t cup = cups.size(); cup < puzzle.cups.size(); ++cup) {
                cups.push_back(level.Find(puzzle.cups[cup].path)->GetComponent<Coffee>());
            }
            if (player.Tapped() < each.taps.size() || !Sim::IsBoardAtRest(level)) {
                return true;
            }
            for (std::size_t cup = 0; cup < puzzle.cups.size(); ++cup) {
                const CoffeeStates state = cups[cup]->coffeStage;
                const bool left = state != CoffeeStates::Locked && state != CoffeeStates::CanMove;
                EXPECT_EQ(left, expected.gone.Test(static_cast<int>(cup)))
                    << each.name << ": " << puzzle.cups[cup].path;
                EXPECT_EQ(state == CoffeeStates::CanMove, expected.free.Test(static_cast<int>(cup)))
                    << each.name << ": " << puzzle.cups[cup].path;
                ++compared;
            }
            return false;
        });
        EXPECT_EQ(compared, static_cast<int>(puzzle.cups.size())) << each.name;
    }
}

}  // namespace
}  // namespace Brewline::Solver
