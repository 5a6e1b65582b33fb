#include "game/solver/Solver.h"

#include <algorithm>
#include <utility>

namespace Brewline::Solver {
namespace {

// Move priorities, lower first. A free bomb first: disarming it only opens the board.
constexpr int kDisarm = -1;
constexpr int kStationTakesIt = 0;
constexpr int kFreesForStation = 1;
constexpr int kQueued = 2;
constexpr int kNotWanted = 500;
constexpr int kPicker = 1500;
constexpr int kNoWayOut = 1800;
constexpr int kRewind = 2000;
// How often a search looks at the clock.
constexpr std::size_t kClockEvery = 1024;

}  // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Winnable:
            return "winnable";
        case Verdict::Unwinnable:
            return "unwinnable";
        case Verdict::Unknown:
            return "unknown";
    }
    return "?";
}

Solver::Solver(Puzzle puzzle, int slots, Boosters boosters, Budget budget, BlockedCups blocked)
    : _puzzle(std::move(puzzle)),
      _model(_puzzle, slots + (boosters.bonusRow ? _puzzle.bonusSlots : 0)),
      _boosters(boosters),
      _budget(budget),
      _blocked(blocked) {}

Verdict Solver::Solve() {
    const Verdict verdict = SolveFrom(StartState());
    if (verdict == Verdict::Winnable && _boosters.bonusRow) {
        _moves.insert(_moves.begin(), Move{MoveKind::BonusRow, -1});
    }
    return verdict;
}

Verdict Solver::SolveFrom(const State& state) {
    _moves.clear();
    _deadline = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(_budget.seconds));
    if (_model.IsWon(state)) {
        return Verdict::Winnable;
    }
    _met.Clear();
    const Outcome outcome = Search(state, 0);
    if (outcome == Outcome::Lost) {
        _losing->Merge(_met);
    }
    _met.Clear();
    switch (outcome) {
        case Outcome::Won:
            return Verdict::Winnable;
        case Outcome::Lost:
            return Verdict::Unwinnable;
        case Outcome::OutOfBudget:
            break;
    }
    _moves.clear();
    return Verdict::Unknown;
}

bool Solver::OutOfBudget() {
    if (_statesSeen >= _budget.states) {
        return true;
    }
    return _statesSeen % kClockEvery == 0 && std::chrono::steady_clock::now() > _deadline;
}

// Each board is searched once per search: met again (taps on cups with no way out can go round
// in circles) it leads nowhere the first meeting does not. Only a search that wins nothing shows
// every board it met to lose; after a win some of them may not, so they are forgotten.
Solver::Outcome Solver::Search(const State& state, std::size_t depth) {
    const std::uint32_t hash = StateSet::HashOf(state);
    if (_losing->Contains(state, hash) || !_met.Insert(state, hash)) {
        return Outcome::Lost;
    }
    // With bombs ticking, taps on cups that come back make new boards without end; a line that
    // long is no way to win, and the recursion must stay within the stack.
    if (OutOfBudget() || depth > kMaxDepth) {
        return Outcome::OutOfBudget;
    }
    ++_statesSeen;
    if (_choices.size() <= depth) {
        _choices.resize(depth + 1);
    }
    std::vector<RankedMove>& ranked = _choices[depth];
    OrderMoves(state, ranked);
    for (const RankedMove& each : ranked) {
        State next = state;
        const MoveResult result = Play(next, each);
        if (result == MoveResult::Lost) {
            continue;
        }
        _moves.push_back(each.Which());
        if (result == MoveResult::Won) {
            return Outcome::Won;
        }
        const Outcome outcome = Search(next, depth + 1);
        if (outcome != Outcome::Lost) {
            return outcome;
        }
        _moves.pop_back();
    }
    return Outcome::Lost;
}

void Solver::OrderMoves(const State& state, std::vector<RankedMove>& ranked) {
    _model.LegalMoves(state, _legal);
    ranked.clear();
    const Outlook outlook{
        .waysOut = _model.WaysOut(state),
        .lockedForStation = _model.StationTakesOrBombs(state) & ~(state.gone | state.free)};
    for (const Move& move : _legal) {
        const int priority = Priority(state, move, outlook);
        if (priority != kNoWayOut || _blocked == BlockedCups::Tapped) {
            ranked.emplace_back(priority, move);
        }
    }
    SortByPriority(ranked);
}

// A board has a few dozen moves at most: an insertion sort, where std::sort would call more
// code than the moves are.
void Solver::SortByPriority(std::vector<RankedMove>& ranked) {
    for (std::size_t i = 1; i < ranked.size(); ++i) {
        const RankedMove each = ranked[i];
        std::size_t j = i;
        for (; j > 0 && each < ranked[j - 1]; --j) {
            ranked[j] = ranked[j - 1];
        }
        ranked[j] = each;
    }
}

// The priority of a tap on a cup has asked for its way out already: the flood is a large part of
// the search's cost, so it is not run again for the move.
MoveResult Solver::Play(State& state, const RankedMove& ranked) const {
    const Move move = ranked.Which();
    if (move.kind == MoveKind::Tap) {
        return _model.ApplyTap(state, move.cup, ranked.Priority() != kNoWayOut);
    }
    return _model.Apply(state, move);
}

int Solver::Priority(const State& state, const Move& move, const Outlook& outlook) const {
    if (move.kind == MoveKind::Rewind) {
        return kRewind;
    }
    if (move.kind == MoveKind::Picker) {
        return kPicker;
    }
    if (_model.IsBomb(move.cup)) {
        return kDisarm;
    }
    if (!_model.HasWayOut(move.cup, outlook.waysOut)) {
        return kNoWayOut;
    }
    const CoffeeType kind = _model.KindOf(move.cup);
    if (_model.StationAsks(state, kind)) {
        return kStationTakesIt;
    }
    if (!(_model.Frees(move.cup) & outlook.lockedForStation).Empty()) {
        return kFreesForStation;
    }
    const int rank = _model.BoxesBefore(state, kind);
    return rank < 0 || rank >= kNotWanted ? kNotWanted : kQueued + rank;
}

}  // namespace Brewline::Solver
