/*
 * Answers the questions about one puzzle by running several searches and a batch of random games,
 * then folding the results into one record. A search limited to one tap per cup goes first, and
 * the unrestricted search runs only if that one does not win. Without a win from taps, the booster
 * ladder is climbed; with one, smaller holder rows are tried when the figures are wanted. A shared
 * tally gathers states and budget hits across these searches and is copied into the result at the
 * end.
 */
#include "game/solver/LevelAnalysis.h"

#include <chrono>
#include <random>

namespace Brewline::Solver {
namespace {

struct Tally {
    std::size_t states = 0;
    bool budgetHit = false;

    // Call once per solver, after its last search. A budget hit sticks: later verdicts cannot
    // clear it.
    void Add(const Solver& solver, Verdict verdict) {
        states += solver.StatesSeen();
        budgetHit = budgetHit || verdict == Verdict::Unknown;
    }
};

// Climbs the ladder until a rung wins. Each failed rung overwrites the verdict and boosters, so
// after a full climb they describe the last rung; an earlier Unknown then survives only in the
// tally.
void FindBoosters(const Puzzle& puzzle, const Budget& budget, Analysis& analysis, Tally& tally) {
    for (const Boosters& boosters : kBoosterLadder) {
        Solver solver(puzzle, puzzle.openSlots, boosters, budget);
        const Verdict verdict = solver.Solve();
        tally.Add(solver, verdict);
        analysis.withBoosters = verdict;
        if (verdict == Verdict::Winnable) {
            analysis.moves = solver.Moves();
            // Reports what the win spent, not what the rung offered: a three-picker win that used
            // two gives two.
            analysis.boosters = BoostersIn(analysis.moves);
            return;
        }
        analysis.boosters = boosters;
    }
}

// Searching from each first tap reuses the boards the first search has shown to lose.
void CountDeadEnds(Solver& solver, Analysis& analysis, Tally& tally) {
    const State start = solver.StartState();
    std::vector<Move> moves;
    solver.Model().LegalMoves(start, moves);
    analysis.firstMoves = static_cast<int>(moves.size());
    for (const Move& move : moves) {
        // Apply changes the state in place, so each first tap needs its own copy of the start.
        // Only a Settled board still needs a search.
        State next = start;
        const MoveResult result = solver.Model().Apply(next, move);
        const Verdict verdict = result == MoveResult::Lost  ? Verdict::Unwinnable
                                : result == MoveResult::Won ? Verdict::Winnable
                                                            : solver.SolveFrom(next);
        analysis.deadEndFirstMoves += verdict == Verdict::Unwinnable ? 1 : 0;
        analysis.openFirstMoves += verdict == Verdict::Unknown ? 1 : 0;
        tally.budgetHit = tally.budgetHit || verdict == Verdict::Unknown;
    }
}

void FindSlotsNeeded(const Puzzle& puzzle, const Budget& budget, Analysis& analysis, Tally& tally) {
    // The full row is not searched, because the caller has already won with it. With 5 open slots
    // this tries 1 to 4; Unknown at 2 and a win at 3 give slotsNeeded 3 with slotsExact false.
    for (int slots = 1; slots < puzzle.openSlots; ++slots) {
        Solver solver(puzzle, slots, {}, budget);
        const Verdict verdict = solver.Solve();
        tally.Add(solver, verdict);
        analysis.slotsExact = analysis.slotsExact && verdict != Verdict::Unknown;
        if (verdict == Verdict::Winnable) {
            analysis.slotsNeeded = slots;
            return;
        }
    }
    analysis.slotsNeeded = puzzle.openSlots;
}

}  // namespace

Analysis Analyse(const Puzzle& puzzle, const AnalysisDef& def) {
    const auto start = std::chrono::steady_clock::now();
    Analysis analysis;
    Tally tally;
    // A win with one tap per cup first, the shortest there is; every tap the game accepts when
    // there is none.
    Solver direct(puzzle, puzzle.openSlots, {}, def.budget, BlockedCups::Skipped);
    Solver plain(puzzle, puzzle.openSlots, {}, def.budget);
    if (direct.Solve() == Verdict::Winnable) {
        analysis.plain = Verdict::Winnable;
        analysis.moves = direct.Moves();
    } else {
        analysis.plain = plain.Solve();
        analysis.moves = plain.Moves();
    }
    // Only the states of this search count. Running out of budget here is no budget hit, since the
    // unrestricted search then decides.
    tally.states += direct.StatesSeen();
    if (analysis.plain == Verdict::Winnable) {
        analysis.withBoosters = Verdict::Winnable;
    } else {
        FindBoosters(puzzle, def.budget, analysis, tally);
    }
    if (def.figures) {
        if (analysis.plain == Verdict::Winnable) {
            FindSlotsNeeded(puzzle, def.budget, analysis, tally);
        }
        CountDeadEnds(plain, analysis, tally);
    }
    // Added after CountDeadEnds, which searches on this same solver and leaves its states for this
    // call to count.
    tally.Add(plain, analysis.plain);
    const RandomPlay random = PlayRandomly(puzzle, def.games, def.seed);
    analysis.randomWins = random.won;
    analysis.randomServed = random.served;
    analysis.states = tally.states;
    analysis.budgetHit = tally.budgetHit;
    analysis.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return analysis;
}

RandomPlay PlayRandomly(const Puzzle& puzzle, int games, std::uint32_t seed) {
    // Both values are divisors below, so zero must leave early.
    if (games <= 0 || puzzle.CupCount() == 0) {
        return {};
    }
    const BoardModel model(puzzle, puzzle.openSlots);
    std::vector<Move> moves;
    int won = 0;
    double served = 0.0;
    for (int game = 0; game < games; ++game) {
        // A fresh generator per game makes game i depend on seed + i alone, however many games are
        // played.
        std::mt19937 random(seed + static_cast<std::uint32_t>(game));
        State state = model.Start({});
        MoveResult result = MoveResult::Settled;
        while (result == MoveResult::Settled) {
            model.LegalMoves(state, moves);
            if (moves.empty()) {
                break;
            }
            std::uniform_int_distribution<std::size_t> pick(0, moves.size() - 1);
            result = model.Apply(state, moves[pick(random)]);
        }
        won += result == MoveResult::Won ? 1 : 0;
        // Lost and stuck games count too: 6 of 9 cups served adds 0.67.
        served += static_cast<double>(state.served) / static_cast<double>(puzzle.CupCount());
    }
    return {.won = static_cast<double>(won) / games, .served = served / games};
}

Boosters BoostersIn(const std::vector<Move>& moves) {
    Boosters used;
    for (const Move& move : moves) {
        used.bonusRow = used.bonusRow || move.kind == MoveKind::BonusRow;
        used.rewinds += move.kind == MoveKind::Rewind ? 1 : 0;
        used.pickers += move.kind == MoveKind::Picker ? 1 : 0;
    }
    return used;
}

std::string BoosterNames(const Boosters& boosters) {
    std::string names;
    // Joins parts with a plus sign: a bonus row and two rewinds become "bonus row + 2 rewinds".
    const auto add = [&names](const std::string& name) {
        names += names.empty() ? name : " + " + name;
    };
    if (boosters.bonusRow) {
        add("bonus row");
    }
    if (boosters.rewinds > 0) {
        add(std::to_string(boosters.rewinds) + (boosters.rewinds == 1 ? " rewind" : " rewinds"));
    }
    if (boosters.pickers > 0) {
        add(std::to_string(boosters.pickers) + (boosters.pickers == 1 ? " picker" : " pickers"));
    }
    return names.empty() ? "none" : names;
}

}  // namespace Brewline::Solver
