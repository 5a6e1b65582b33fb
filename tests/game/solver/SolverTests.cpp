// The solver's rules and searches on small boards drawn as scripts/make-levels draws them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/solver/BoardModel.h"
#include "game/solver/LevelAnalysis.h"
#include "game/solver/Solver.h"
#include "game/solver/StateSet.h"

namespace Brewline::Solver {
namespace {

// Board looks tokens up with at(), so a code that is not listed here throws std::out_of_range and
// the test fails, instead of a board being built with a made-up kind.
const std::map<std::string, CoffeeType> kCodes{{"La", CoffeeType::Latte},
                                               {"Am", CoffeeType::Americano},
                                               {"Fr", CoffeeType::Frappe},
                                               {"Co", CoffeeType::Coffee}};

// The top line is the back row; "La#" is locked, "La?" hidden too, ".." bare ground, "B9" a bomb
// of 9 seconds ("B9#" blocked). Each piece frees and records its four neighbours, as the shipped
// cup's and bomb's volumes do.
Puzzle Board(const std::vector<std::string>& lines, const std::string& boxes, int slots) {
    // Cups are placed in a first pass and linked to their neighbours in a second, because a
    // neighbour behind or to the right has no index yet while the first pass runs.
    Puzzle puzzle;
    puzzle.rows = static_cast<int>(lines.size());
    puzzle.openSlots = slots;
    puzzle.bonusSlots = 2;
    std::vector<std::vector<std::string>> cells;
    // Reading the lines backwards makes the last one drawn row 0, the front. In WalledIn the
    // Americanos become cups 0 to 2, the Frappes 3 to 5 and the Lattes 6 to 8.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // Tokens split on any run of whitespace, so the extra spaces that line up the drawings
        // change nothing.
        std::istringstream tokens(*line);
        cells.emplace_back();
        for (std::string token; tokens >> token;) {
            cells.back().push_back(token);
        }
    }
    // The front row sets the width for the whole board. The other lines need at least as many
    // tokens, since cells[row][column] below is not range-checked, and lines must not be empty.
    puzzle.columns = static_cast<int>(cells.front().size());
    // A point keeps -1 when its cell is bare ground; the neighbour pass and CupAt rely on that
    // mark.
    puzzle.cupAt.assign(static_cast<std::size_t>(puzzle.Points()), -1);
    for (int row = 0; row < puzzle.rows; ++row) {
        for (int column = 0; column < puzzle.columns; ++column) {
            const std::string& token = cells[row][column];
            if (token == "..") {
                continue;
            }
            const int point = row * puzzle.columns + column;
            // The size before the push is the index the cup is about to get. cupAt and pointOf are
            // filled together, so pointOf[cupAt[point]] leads back to the same point.
            puzzle.cupAt[point] = static_cast<int>(puzzle.cups.size());
            puzzle.pointOf.push_back(point);
            // Bombs have to be caught before the kind lookup, as kCodes has no entry that starts
            // with B. std::stoi stops at the first character that is no digit, so "B9#" gives 9
            // seconds and the trailing # gives the lock.
            if (token[0] == 'B') {
                puzzle.cups.push_back({.kind = CoffeeType::Coffee,
                                       .locked = token.ends_with("#"),
                                       .hidden = false,
                                       .path = "",
                                       .frees = {},
                                       .records = {},
                                       .bomb = true,
                                       .bombSeconds = std::stoi(token.substr(1))});
                continue;
            }
            // A third character of either sort locks the cup: "La" is free, "La#" is locked, and
            // "La?" is locked and hidden.
            puzzle.cups.push_back({.kind = kCodes.at(token.substr(0, 2)),
                                   .locked = token.size() > 2,
                                   .hidden = token.ends_with("?"),
                                   .path = "Board/Cell " + std::to_string(row) + " " +
                                           std::to_string(column) + "/Cup",
                                   .frees = {},
                                   .records = {},
                                   .bomb = false,
                                   .bombSeconds = 0});
        }
    }
    for (std::size_t cup = 0; cup < puzzle.cups.size(); ++cup) {
        const int point = puzzle.pointOf[cup];
        const int row = puzzle.RowOf(point);
        const int column = puzzle.ColumnOf(point);
        for (const auto& [r, c] : {std::pair{row + 1, column},
                                   {row - 1, column},
                                   {row, column + 1},
                                   {row, column - 1}}) {
            // The column test matters as much as the row test: without it the left neighbour of
            // column 0 would index the last cell of the row in front. The range is checked before
            // cupAt is read, and bare ground is then dropped by its -1.
            if (r >= 0 && r < puzzle.rows && c >= 0 && c < puzzle.columns &&
                puzzle.cupAt[r * puzzle.columns + c] >= 0) {
                puzzle.cups[cup].frees.push_back(puzzle.cupAt[r * puzzle.columns + c]);
            }
        }
        puzzle.cups[cup].records = puzzle.cups[cup].frees;
    }
    // The order of the codes is the order in which the boxes come to the station: with "La Am" the
    // Latte box is 0 and the Americano box 1.
    std::istringstream kinds(boxes);
    for (std::string code; kinds >> code;) {
        puzzle.boxes.push_back(kCodes.at(code));
    }
    return puzzle;
}

// Row 0 is the front and column 0 the left. The result is -1 on bare ground, and neither argument
// is range-checked, so callers name a cell that holds a cup.
int CupAt(const Puzzle& puzzle, int row, int column) {
    return puzzle.cupAt[row * puzzle.columns + column];
}

// The first Latte sits behind a Frappe behind an Americano, and boxes take nothing before three
// Lattes: two slots fill before the first Latte can leave.
Puzzle WalledIn(int slots) {
    // With three slots one column is enough: its Americano and Frappe wait in two slots, its Latte
    // passes through the third into the box and frees the Latte beside it, which leaves by the
    // same column. With two slots the Frappe fills the row while the station still asks for
    // Lattes.
    return Board({"La# La# La#", "Fr# Fr# Fr#", "Am  Am  Am"}, "La Am Fr", slots);
}

// The cases share one test body, so the name goes into the failure message to tell them apart.
struct VerdictCase {
    const char* name;
    Puzzle puzzle;
    Verdict verdict;
};

// The empty third argument grants the solver no boosters, so these verdicts rest on taps alone.
TEST(Solver, ProvesWhatTapsAloneCanWin) {
    // One slot does for three Lattes in front because the box pulls each as it arrives. The
    // Americano no box asks for can never leave the row, however many slots are open. In the
    // locked case the nearest Americano has bare ground between it and the Latte, so no departure
    // has the Latte as a neighbour and it stays locked.
    const std::vector<VerdictCase> cases{
        {"the station's kind in front", Board({"La La La"}, "La", 1), Verdict::Winnable},
        {"walled in with two slots", WalledIn(2), Verdict::Unwinnable},
        {"walled in with three slots", WalledIn(3), Verdict::Winnable},
        {"a cup no box asks for", Board({"La La La Am"}, "La", 4), Verdict::Unwinnable},
        {"a locked cup no departure reaches", Board({"La# .. Am Am Am"}, "Am La", 4),
         Verdict::Unwinnable},
        {"the way out runs over bare ground", Board({"La# Am", ".. Am", "La  Am"}, "Am La", 2),
         Verdict::Winnable},
    };
    for (const VerdictCase& each : cases) {
        Solver solver(each.puzzle, each.puzzle.openSlots, {});
        EXPECT_EQ(solver.Solve(), each.verdict) << each.name;
        if (each.verdict == Verdict::Winnable) {
            // One tap per cup holds because no winner here needs a tap in vain. A board whose only
            // free cup is boxed in takes one move more, as TapsACupWithNoWayOutWhenNothingElseWins
            // shows.
            EXPECT_EQ(solver.Moves().size(), each.puzzle.cups.size())
                << each.name << ": one tap per cup";
        }
    }
}

// Replays the solver's answer on a model built from the same puzzle, slots and empty boosters. A
// sequence that the rules do not allow, or that does not end in a win, fails here even if the
// verdict is right.
TEST(Solver, WinningSequenceWinsWhenPlayedMoveByMove) {
    const Puzzle puzzle = WalledIn(3);
    Solver solver(puzzle, puzzle.openSlots, {});
    ASSERT_EQ(solver.Solve(), Verdict::Winnable);
    const BoardModel model(puzzle, puzzle.openSlots);
    State state = model.Start({});
    std::vector<Move> legal;
    for (std::size_t i = 0; i < solver.Moves().size(); ++i) {
        model.LegalMoves(state, legal);
        // Legality is checked before Apply because Apply changes the state in place. A move that
        // is not legal ends the test, since the states after it would mean nothing.
        ASSERT_NE(std::find(legal.begin(), legal.end(), solver.Moves()[i]), legal.end()) << i;
        const MoveResult result = model.Apply(state, solver.Moves()[i]);
        // Won may come with the last move and no sooner; a win before that would mean the sequence
        // carries moves it does not need.
        EXPECT_EQ(result, i + 1 == solver.Moves().size() ? MoveResult::Won : MoveResult::Settled);
    }
}

// The row holds two. An Americano waits in one slot, and the two branches differ in what takes the
// last one: a Latte the station asks for, or a second Americano it does not.
TEST(BoardModel, RowFullOfCupsTheStationDoesNotTakeLoses) {
    const Puzzle puzzle = Board({"Am Am Fr La"}, "La Am Fr", 2);
    const BoardModel model(puzzle, 2);
    State state = model.Start({});
    EXPECT_EQ(model.Apply(state, {MoveKind::Tap, CupAt(puzzle, 0, 0)}), MoveResult::Settled);
    EXPECT_EQ(state.inRow, 1);

    // The copy lets both branches start from the same row with one cup in it. Here the count goes
    // from 1 to 2 and back to 1 within a single Apply, so a full row must be judged after the box
    // has pulled, not before.
    State filledWithTheStationsKind = state;
    EXPECT_EQ(model.Apply(filledWithTheStationsKind, {MoveKind::Tap, CupAt(puzzle, 0, 3)}),
              MoveResult::Settled)
        << "the last slot taken by a Latte: the box pulls it at once";
    EXPECT_EQ(filledWithTheStationsKind.inRow, 1);

    EXPECT_EQ(model.Apply(state, {MoveKind::Tap, CupAt(puzzle, 0, 1)}), MoveResult::Lost);
}

// A box takes three cups. The test stops one Latte short of that, then lets a single tap fill the
// box, bring the next one and empty the row.
TEST(BoardModel, FullBoxCallsTheNextWhichPullsItsKindFromTheRow) {
    const Puzzle puzzle = Board({"Am Am La La La Fr"}, "La Am", 4);
    const BoardModel model(puzzle, 4);
    State state = model.Start({});
    // Columns 0 and 1 are Americanos, which wait; columns 2 and 3 are Lattes, which go into the
    // first box and leave it at two of three.
    for (const int column : {0, 1, 2, 3}) {
        ASSERT_EQ(model.Apply(state, {MoveKind::Tap, CupAt(puzzle, 0, column)}),
                  MoveResult::Settled);
    }
    EXPECT_EQ(state.inRow, 2) << "two Americanos wait";
    ASSERT_EQ(model.Apply(state, {MoveKind::Tap, CupAt(puzzle, 0, 4)}), MoveResult::Settled);
    EXPECT_EQ(state.station, 1);
    // The count belongs to the box now at the station. It starts again when the box changes, so it
    // reads 2 for the two Americanos and not 5 for the cups served so far.
    EXPECT_EQ(state.received, 2) << "the Americano box took both from the row";
    EXPECT_EQ(state.inRow, 0);
}

// A free cup boxed in on all sides: the tap frees its neighbours, and the cup stays in its
// cell, locked, without its obstacle, so the cups behind it walk out through it.
TEST(BoardModel, BlockedCupStaysLockedAndOthersWalkThroughIt) {
    const Puzzle puzzle = Board({"Am# Am# Am#", "Am# La  Am#", "Am# Am# Am#"}, "La Am Am", 4);
    const BoardModel model(puzzle, 4);
    State state = model.Start({});
    const int boxedIn = CupAt(puzzle, 1, 1);
    // The rest of the test has meaning only if the Latte really is boxed in, hence the assertion
    // before the tap.
    ASSERT_FALSE(model.HasWayOut(state, boxedIn));
    // The tap settles like an ordinary one although no cup leaves the board: it unlocks the four
    // neighbours and turns the cup itself into ground others can cross.
    EXPECT_EQ(model.Apply(state, {MoveKind::Tap, boxedIn}), MoveResult::Settled);
    // The three sets say different things: gone means the cup has left, free that it can be
    // tapped, open that its cell no longer blocks others. After a tap in vain just the last is
    // true.
    EXPECT_FALSE(state.gone.Test(boxedIn));
    EXPECT_FALSE(state.free.Test(boxedIn)) << "locked again";
    EXPECT_TRUE(state.open.Test(boxedIn));
    EXPECT_EQ(state.inRow, 0) << "its slot is free again";
    const int behind = CupAt(puzzle, 2, 1);
    EXPECT_TRUE(state.free.Test(behind)) << "freed by the departure";
    EXPECT_FALSE(model.HasWayOut(state, behind)) << "the front row still stands";
    // This Americano began locked and can be tapped because the tap in vain freed it. Its leaving
    // clears the front cell, so the cup at the back walks through the Latte's open cell and then
    // out.
    EXPECT_EQ(model.Apply(state, {MoveKind::Tap, CupAt(puzzle, 0, 1)}), MoveResult::Settled);
    EXPECT_TRUE(model.HasWayOut(state, behind)) << "through the cup without its obstacle";
}

// A winding lane of bare ground, from a cup at the back of an 8 x 12 board to the front, through
// the gaps at alternate ends of the walls: the flood must turn both ways and cross point 64.
TEST(BoardModel, AWayOutFollowsAWindingLaneUntilACupStandsInIt) {
    for (const bool blocked : {false, true}) {
        std::vector<std::string> lines{"La Am# Am# Am# Am# Am# Am# Am#"};
        for (int row = 10; row >= 0; --row) {
            // Odd rows are walls with one gap, even rows are bare. Rows 9, 5 and 1 have the gap at
            // column 7, rows 7 and 3 at column 0, so the lane sweeps the full width between walls.
            // Point 64 is row 8, column 0, which lies on it.
            const int gap = (row / 2) % 2 == 0 ? 7 : 0;
            std::string line;
            for (int column = 0; column < 8; ++column) {
                // Row 1 has a single bare cell, its gap at column 7, so blocking that row adds
                // exactly one cup. It closes the last wall before the front, and the search has to
                // follow nearly the whole lane before it can answer no.
                const bool bare = row % 2 == 0 || column == gap;
                line += bare && !(blocked && row == 1) ? ".. " : "Am# ";
            }
            // Lines are added from row 10 down to row 0 because Board takes the first line as the
            // back row.
            lines.push_back(line);
        }
        const Puzzle puzzle = Board(lines, "La", 4);
        const BoardModel model(puzzle, 4);
        EXPECT_EQ(model.HasWayOut(model.Start({}), CupAt(puzzle, 11, 0)), !blocked)
            << (blocked ? "a cup stands in the lane" : "the lane is open");
    }
}

// The station asks for a Latte, so the tapped Americano stays in the row, where the rewind can
// fetch it. Its departure unlocks the Latte behind it, while the Americano beside it was free
// already.
TEST(BoardModel, RewindReturnsTheCupFreeAndRelocksWhatItFreed) {
    const Puzzle puzzle = Board({"La# Fr#", "Am  Am"}, "La Am Fr", 4);
    const BoardModel model(puzzle, 4);
    State state = model.Start({.rewinds = 1});
    const int tapped = CupAt(puzzle, 0, 0);
    ASSERT_EQ(model.Apply(state, {MoveKind::Tap, tapped}), MoveResult::Settled);
    ASSERT_TRUE(state.free.Test(CupAt(puzzle, 1, 0)));
    std::vector<Move> legal;
    model.LegalMoves(state, legal);
    // A rewind is listed after the taps and names the cup it brings back, which is why the test
    // can take it from the end of the list.
    ASSERT_EQ(legal.back(), (Move{MoveKind::Rewind, tapped}));

    model.Apply(state, legal.back());
    EXPECT_FALSE(state.gone.Test(tapped));
    EXPECT_TRUE(state.free.Test(tapped));
    EXPECT_TRUE(state.open.Test(tapped)) << "back in its cell without its obstacle";
    EXPECT_EQ(state.inRow, 0);
    // The two neighbours must come out differently. The rewind has to restore what each was before
    // the tap: locking them both would break the second check, leaving both alone the first.
    EXPECT_FALSE(state.free.Test(CupAt(puzzle, 1, 0))) << "locked again";
    EXPECT_TRUE(state.free.Test(CupAt(puzzle, 0, 1))) << "free before, free after";
    // The same vector is passed again and still holds the rewind from before, so the count reaches
    // 0 only if LegalMoves replaces the contents rather than adding to them.
    model.LegalMoves(state, legal);
    EXPECT_EQ(std::count_if(legal.begin(), legal.end(),
                            [](const Move& m) { return m.kind == MoveKind::Rewind; }),
              0)
        << "one rewind per tap";
}

TEST(BoardModel, PickerLiftsTheFirstCupOfTheAskedKindEvenALockedOne) {
    const Puzzle puzzle = Board({"Am# La#", "Fr# La#", "Am  Fr"}, "La Am Fr", 4);
    const BoardModel model(puzzle, 4);
    State state = model.Start({.pickers = 1});
    // The Lattes are cups 3 and 5, both locked and both behind a standing front row. Indices run
    // from the front, so the picker takes cup 3, which a tap could not move.
    const int first = model.PickerTarget(state);
    EXPECT_EQ(puzzle.cups[first].kind, CoffeeType::Latte);
    EXPECT_EQ(first, CupAt(puzzle, 1, 1)) << "board order: the front rows first";
    EXPECT_EQ(model.Apply(state, {MoveKind::Picker, first}), MoveResult::Settled);
    EXPECT_EQ(state.received, 1);
    // A lifted cup frees its neighbours just as one that walks out does, so a picker can also open
    // up the board behind it.
    EXPECT_TRUE(state.free.Test(CupAt(puzzle, 2, 1))) << "its neighbours are freed";
    EXPECT_TRUE(state.free.Test(CupAt(puzzle, 1, 0)));
    EXPECT_EQ(state.pickersLeft, 0);
}

TEST(Analysis, WalledInNeedsTheBonusRowAndEveryFirstMoveIsADeadEnd) {
    const Analysis analysis = Analyse(WalledIn(2), {.budget = {}, .games = 200});
    // Two slots cannot win by taps, and SlotsNeededForTheWalledInBoard puts the need at three; the
    // bonus row closes that gap.
    EXPECT_EQ(analysis.plain, Verdict::Unwinnable);
    EXPECT_EQ(analysis.withBoosters, Verdict::Winnable);
    EXPECT_EQ(BoosterNames(analysis.boosters), "bonus row");
    ASSERT_FALSE(analysis.moves.empty());
    EXPECT_EQ(analysis.moves.front().kind, MoveKind::BonusRow);
    // The three first moves are the taps on the front Americanos; the bonus row is not counted. As
    // taps alone cannot win, each of the three is a dead end and none of the 200 random games can
    // succeed, which makes the exact comparison with 0.0 sound.
    EXPECT_EQ(analysis.firstMoves, 3);
    EXPECT_EQ(analysis.deadEndFirstMoves, 3);
    EXPECT_EQ(analysis.randomWins, 0.0);
    // With no budget hit, Unwinnable is the result of a finished search and not of one cut short.
    EXPECT_FALSE(analysis.budgetHit);
}

TEST(Analysis, EasyBoardWinsEveryRandomGameWithOneSlot) {
    const Analysis analysis = Analyse(Board({"Am# La# La#", "La  Am  Am"}, "La Am", 4));
    EXPECT_EQ(analysis.plain, Verdict::Winnable);
    // At most three Americanos can wait while the Latte box stands at the station, and Lattes are
    // pulled as they arrive, so the order of taps does not matter.
    EXPECT_EQ(analysis.randomWins, 1.0) << "four slots never fill";
    EXPECT_EQ(analysis.deadEndFirstMoves, 0);
    // The two Lattes at the back stay locked until an Americano next to them leaves. That
    // Americano holds one slot while the Lattes pass through a second; with one slot it would fill
    // the row and lose.
    EXPECT_EQ(analysis.slotsNeeded, 2);
    EXPECT_TRUE(analysis.slotsExact);
}

TEST(Analysis, SlotsNeededForTheWalledInBoard) {
    // The board opens with four slots, one more than it needs, so the analysis has to look below
    // the puzzle's own number to find 3.
    EXPECT_EQ(Analyse(WalledIn(4), {.budget = {}, .games = 10}).slotsNeeded, 3);
}

// Without the figures the verdicts and the winning sequences are those of the full analysis.
TEST(Analysis, VerdictsAloneAnswerWhetherTheLevelWinsAndHow) {
    // Two slots give a board that needs a booster, four give one that taps alone win, so both
    // kinds of winning sequence are compared.
    for (const int slots : {2, 4}) {
        const Puzzle puzzle = WalledIn(slots);
        const Analysis full = Analyse(puzzle, {.budget = {}, .games = 0});
        const Analysis verdicts = Analyse(puzzle, {.budget = {}, .games = 0, .figures = false});
        EXPECT_EQ(verdicts.plain, full.plain) << slots;
        EXPECT_EQ(verdicts.withBoosters, full.withBoosters) << slots;
        EXPECT_EQ(verdicts.moves, full.moves) << slots;
        EXPECT_EQ(verdicts.firstMoves, 0) << slots;
        EXPECT_EQ(verdicts.slotsNeeded, 0) << slots;
    }
}

// The only free cup is boxed in: tapped in vain, it comes back and frees the Americano in front
// of it, whose leaving frees it again.
TEST(Solver, TapsACupWithNoWayOutWhenNothingElseWins) {
    const Puzzle puzzle = Board({"Am# La  Am#", "La# Am# La#"}, "Am La", 4);
    // With blocked cups skipped, the solver has no move at all: the one free cup has no way out.
    Solver direct(puzzle, 4, {}, {}, BlockedCups::Skipped);
    EXPECT_EQ(direct.Solve(), Verdict::Unwinnable);
    const Analysis analysis = Analyse(puzzle, {.budget = {}, .games = 10});
    EXPECT_EQ(analysis.plain, Verdict::Winnable);
    // One tap for each of the six cups and the one in vain make seven moves. The tap in vain
    // unlocks the Americano in front; when that leaves, the Latte is free again and has its way
    // out.
    EXPECT_EQ(analysis.moves.size(), puzzle.cups.size() + 1);
}

// Only the middle Americano frees the bomb behind it; at rest each Americano's walk to the slot
// and into the box takes 3.6 s of the clock.
TEST(Solver, DisarmsABombAsSoonAsItIsFreeAndLosesWhenItsTimeRunsOut) {
    const Puzzle enoughTime = Board({".. B9# ..", "Am Am  Am"}, "Am", 4);
    Solver solver(enoughTime, 4, {});
    ASSERT_EQ(solver.Solve(), Verdict::Winnable);
    const std::vector<Move>& moves = solver.Moves();
    // Disarming the bomb is a move like a tap on a cup, so three Americanos and one bomb make
    // four.
    ASSERT_EQ(moves.size(), 4u);
    const auto freeing =
        std::find(moves.begin(), moves.end(), Move{MoveKind::Tap, CupAt(enoughTime, 0, 1)});
    // The tap that frees the bomb must not be the last move, because the check below reads the one
    // after it.
    ASSERT_LT(freeing + 1, moves.end());
    EXPECT_TRUE(enoughTime.cups[static_cast<std::size_t>((freeing + 1)->cup)].bomb)
        << "disarmed as soon as it is free";

    const Puzzle tooLittle = Board({".. B3# ..", "Am Am  Am"}, "Am", 4);
    // The bomb cannot go before the middle Americano does, and that walk alone takes 3.6 s against
    // the 3 s on this bomb, so no order of taps wins.
    EXPECT_EQ(Solver(tooLittle, 4, {}).Solve(), Verdict::Unwinnable);
}

// The boards two moves into a level whose search backs out of dead ends, some won, some lost,
// each searched by a solver that shares the boards the ones before proved lost, and by a fresh
// one: the same answers, then a search of the start that skips what was proved.
TEST(Solver, SharingTheBoardsProvedLostAnswersAsAFreshSolverWithFewerBoards) {
    const Puzzle puzzle = Board({"La# Am# Fr#", "Fr# La# Am#", "Am  Fr  La"}, "Fr Am La", 3);
    const BoardModel model(puzzle, puzzle.openSlots);
    const State start = model.Start({});
    // One set serves every call of the lambda below and grows from call to call, so a later solver
    // starts with what the earlier ones proved. The set has to outlive them.
    StateSet provedLost;
    auto expectTheSameAnswer = [&](const State& from, const std::string& name) {
        Solver fresh(puzzle, puzzle.openSlots, {});
        Solver sharing(puzzle, puzzle.openSlots, {});
        // The set is handed over before the search starts, so that boards already in it can be
        // skipped from the first step on.
        sharing.ShareLosingBoards(provedLost);
        EXPECT_EQ(sharing.SolveFrom(from), fresh.SolveFrom(from)) << name;
        EXPECT_EQ(sharing.Moves(), fresh.Moves()) << name;
        // Equal counts are allowed here because a board may have nothing in common with those
        // searched before it. Only the start, checked last, has to come out strictly lower.
        EXPECT_LE(sharing.StatesSeen(), fresh.StatesSeen()) << name;
        return std::pair{sharing.StatesSeen(), fresh.StatesSeen()};
    };
    std::vector<Move> first;
    std::vector<Move> second;
    int lost = 0;
    model.LegalMoves(start, first);
    for (const Move& one : first) {
        State after = start;
        // One cup cannot fill a row of three slots, so each first move has to settle.
        ASSERT_EQ(model.Apply(after, one), MoveResult::Settled);
        model.LegalMoves(after, second);
        for (const Move& two : second) {
            State board = after;
            if (model.Apply(board, two) == MoveResult::Settled) {
                const std::string name =
                    std::to_string(one.cup) + " then " + std::to_string(two.cup);
                // The verdict comes from a solver that shares nothing, so the tally does not lean
                // on the sharing under test.
                lost +=
                    Solver(puzzle, puzzle.openSlots, {}).SolveFrom(board) == Verdict::Unwinnable;
                (void)expectTheSameAnswer(board, name);
            }
        }
    }
    // If no board were lost, nothing would be remembered and the strict comparison at the end
    // would have no ground.
    ASSERT_GT(lost, 0) << "some boards to remember";
    const auto [sharing, fresh] = expectTheSameAnswer(start, "the start");
    EXPECT_LT(sharing, fresh);
}

TEST(Solver, SaysUnknownWhenTheBudgetRunsOut) {
    // Ten seconds is ample for two states, so the state count is what ends the search. This board
    // is in fact unwinnable, which shows that a search cut short answers Unknown and does not
    // claim a proof.
    Solver solver(WalledIn(2), 2, {}, {.states = 2, .seconds = 10.0});
    EXPECT_EQ(solver.Solve(), Verdict::Unknown);
    EXPECT_TRUE(solver.Moves().empty());
}

}  // namespace
}  // namespace Brewline::Solver
