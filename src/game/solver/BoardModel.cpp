#include "game/solver/BoardModel.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Brewline::Solver {
namespace {

constexpr int kCupsPerBox = 3;

std::size_t Kind(CoffeeType kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace

bool State::SameAs(const State& other) const {
    return gone == other.gone && free == other.free && open == other.open && moved == other.moved &&
           relock == other.relock && rewindable == other.rewindable &&
           rewindsLeft == other.rewindsLeft && pickersLeft == other.pickersLeft &&
           clock == other.clock;
}

std::size_t State::Hash() const {
    std::size_t h = gone.Hash();
    for (const CellSet* set : {&free, &open, &moved, &relock}) {
        h = (h ^ set->Hash()) * 0x100000001B3ULL;
    }
    const auto boosters = static_cast<std::size_t>(clock) << 32 |
                          static_cast<std::size_t>(rewindable + 1) << 16 |
                          static_cast<std::size_t>(rewindsLeft) << 8 | pickersLeft;
    return h ^ (boosters * 0x9E3779B97F4A7C15ULL);
}

BoardModel::BoardModel(const Puzzle& puzzle, int slots)
    : _puzzle(puzzle), _slots(slots), _cupCount(static_cast<std::uint16_t>(puzzle.CupCount())) {
    assert(puzzle.Points() <= CellSet::kCapacity && puzzle.cups.size() <= CellSet::kCapacity &&
           "ReadPuzzle refuses boards past CellSet::kCapacity");
    _frees.resize(puzzle.cups.size());
    for (std::size_t piece = 0; piece < puzzle.cups.size(); ++piece) {
        _kinds.push_back(puzzle.cups[piece].kind);
        if (puzzle.cups[piece].bomb) {
            _bombs.Set(static_cast<int>(piece));
        } else {
            _ofKind[Kind(puzzle.cups[piece].kind)].Set(static_cast<int>(piece));
        }
        for (const int neighbour : puzzle.cups[piece].frees) {
            _frees[piece].Set(neighbour);
        }
    }
    std::array<std::int16_t, kCoffeeTypeCount> noneAsks{};
    noneAsks.fill(-1);
    _boxesBefore.assign(puzzle.boxes.size() + 1, noneAsks);
    for (std::size_t station = puzzle.boxes.size(); station-- > 0;) {
        for (std::size_t kind = 0; kind < kCoffeeTypeCount; ++kind) {
            const std::int16_t later = _boxesBefore[station + 1][kind];
            _boxesBefore[station][kind] = later < 0 ? later : static_cast<std::int16_t>(later + 1);
        }
        _boxesBefore[station][Kind(puzzle.boxes[station])] = 0;
    }
    for (int point = 0; point < puzzle.Points(); ++point) {
        if (puzzle.cupAt[static_cast<std::size_t>(point)] < 0) {
            _ground.Set(point);
        }
        if (puzzle.RowOf(point) == 0) {
            _front.Set(point);
        }
        if (puzzle.ColumnOf(point) > 0) {
            _hasLeft.Set(point);
        }
        if (puzzle.ColumnOf(point) + 1 < puzzle.columns) {
            _hasRight.Set(point);
        }
    }
}

State BoardModel::Start(const Boosters& boosters) const {
    State state;
    for (std::size_t cup = 0; cup < _puzzle.cups.size(); ++cup) {
        if (!_puzzle.cups[cup].locked) {
            state.free.Set(static_cast<int>(cup));
        }
    }
    state.rewindsLeft = static_cast<std::uint8_t>(std::clamp(boosters.rewinds, 0, 255));
    state.pickersLeft = static_cast<std::uint8_t>(std::clamp(boosters.pickers, 0, 255));
    return state;
}

CellSet BoardModel::StationTakesOrBombs(const State& state) const {
    if (state.station >= _puzzle.boxes.size()) {
        return _bombs;
    }
    return _bombs | _ofKind[Kind(_puzzle.boxes[state.station])];
}

int BoardModel::PickerTarget(const State& state) const {
    if (state.station >= _puzzle.boxes.size()) {
        return -1;
    }
    const CoffeeType asked = _puzzle.boxes[state.station];
    for (std::size_t cup = 0; cup < _puzzle.cups.size(); ++cup) {
        const PuzzleCup& piece = _puzzle.cups[cup];
        if (!state.gone.Test(static_cast<int>(cup)) && !piece.bomb && piece.kind == asked) {
            return static_cast<int>(cup);
        }
    }
    return -1;
}

void BoardModel::LegalMoves(const State& state, std::vector<Move>& moves) const {
    moves.clear();
    if (IsWon(state)) {
        return;
    }
    // A bomb is disarmed where it stands: it needs no slot.
    const CellSet tappable = state.inRow < _slots ? state.free : state.free & _bombs;
    tappable.ForEach([&moves](int piece) { moves.push_back({MoveKind::Tap, piece}); });
    if (state.rewindable >= 0 && state.rewindsLeft > 0) {
        moves.push_back({MoveKind::Rewind, state.rewindable});
    }
    if (state.pickersLeft > 0) {
        if (const int target = PickerTarget(state); target >= 0) {
            moves.push_back({MoveKind::Picker, target});
        }
    }
}

MoveResult BoardModel::Apply(State& state, const Move& move) const {
    MoveResult result = MoveResult::Settled;
    switch (move.kind) {
        case MoveKind::Tap:
            // A bomb is disarmed where it stands: it needs no way out.
            return ApplyTap(state, move.cup,
                            _puzzle.cups[static_cast<std::size_t>(move.cup)].bomb ||
                                HasWayOut(state, move.cup));
        case MoveKind::Rewind:
            Rewind(state);
            break;
        case MoveKind::Picker:
            result = Pick(state);
            break;
        case MoveKind::BonusRow:
            // Opened before the first tap: the slot count of this model holds it already.
            break;
    }
    return AfterTheBombs(state, result);
}

MoveResult BoardModel::ApplyTap(State& state, int cup, bool hasWayOut) const {
    return AfterTheBombs(state, Tap(state, cup, hasWayOut));
}

MoveResult BoardModel::AfterTheBombs(const State& state, MoveResult result) const {
    return result == MoveResult::Settled && ABombWentOff(state) ? MoveResult::Lost : result;
}

// Once the last bomb is disarmed the clock stops: time no longer matters, and boards met at other
// times are one again (which also ends taps going round in circles).
void BoardModel::Spend(State& state, double seconds) const {
    if (BombsLeft(state)) {
        state.clock = static_cast<std::uint16_t>(state.clock + std::lround(seconds * 10.0));
    }
}

bool BoardModel::BombsLeft(const State& state) const {
    return !(_bombs & ~state.gone).Empty();
}

bool BoardModel::ABombWentOff(const State& state) const {
    bool wentOff = false;
    (_bombs & ~state.gone).ForEach([&](int bomb) {
        wentOff =
            wentOff || state.clock >= _puzzle.cups[static_cast<std::size_t>(bomb)].bombSeconds * 10;
    });
    return wentOff;
}

CellSet BoardModel::Passable(const State& state) const {
    CellSet passable = _ground;
    (state.gone | state.open).ForEach([&](int cup) {
        passable.Set(_puzzle.pointOf[static_cast<std::size_t>(cup)]);
    });
    return passable;
}

// A flood over the points nothing stands on (four ways: a diagonal gap between two cups is too
// narrow for a cup), back from the front row, a step in every direction at once for all points.
CellSet BoardModel::WaysOut(const State& state) const {
    const CellSet passable = Passable(state);
    const int columns = _puzzle.columns;
    CellSet reached = passable & _front;
    for (;;) {
        const CellSet grown =
            (reached | reached.ShiftedUp(columns) | reached.ShiftedDown(columns) |
             (reached & _hasRight).ShiftedUp(1) | (reached & _hasLeft).ShiftedDown(1)) &
            passable;
        if (grown == reached) {
            return reached;
        }
        reached = grown;
    }
}

// One store of the whole set: a word of it written alone just before the set is read whole
// holds the read up until the write is done, on every move a search plays.
void BoardModel::LeaveAndFreeNeighbours(State& state, int piece) const {
    CellSet free = state.free;
    free.Reset(piece);
    state.free = free | (_frees[static_cast<std::size_t>(piece)] & ~state.gone);
}

// A disarmed bomb frees its neighbours and stops blocking the way; it is no cup, so the rewind
// (of the cup tapped last) is left to the solver's rule: only right after that tap.
void BoardModel::Disarm(State& state, int bomb) const {
    state.gone.Set(bomb);
    LeaveAndFreeNeighbours(state, bomb);
    state.relock = {};
    state.rewindable = -1;
}

// The way out is asked before the cup leaves: what the tap changes first (the clock, the rewind's
// records, which cups are free) is nothing the flood looks at.
MoveResult BoardModel::Tap(State& state, int cup, bool hasWayOut) const {
    if (IsBomb(cup)) {
        Spend(state, kDisarmSeconds);
        Disarm(state, cup);
        return MoveResult::Settled;
    }
    Spend(state, kToSlotSeconds);
    RecordForRewind(state, cup);
    LeaveAndFreeNeighbours(state, cup);
    if (!hasWayOut) {
        state.open.Set(cup);
        return MoveResult::Settled;
    }
    state.gone.Set(cup);
    state.open.Reset(cup);
    const CoffeeType kind = KindOf(cup);
    if (StationAsks(state, kind)) {
        // Pulled as it arrives and walked into the box: the rewind no longer reaches it.
        state.rewindable = -1;
        CountIntoBox(state);
    } else {
        ++state.row[Kind(kind)];
        ++state.inRow;
        if (state.inRow >= _slots) {
            return MoveResult::Lost;
        }
    }
    return IsWon(state) ? MoveResult::Won : MoveResult::Settled;
}

// Only while rewinds are left: without them boards that differ in what a rewind would do are
// the same board, and the search must see them as one.
void BoardModel::RecordForRewind(State& state, int cup) const {
    if (state.rewindsLeft == 0) {
        return;
    }
    const bool firstDeparture = !state.moved.Test(cup);
    state.moved.Set(cup);
    state.relock = {};
    for (const int neighbour : _puzzle.cups[static_cast<std::size_t>(cup)].records) {
        if (!state.gone.Test(neighbour) && !state.free.Test(neighbour)) {
            state.relock.Set(neighbour);
        }
    }
    state.rewindable = firstDeparture ? static_cast<std::int16_t>(cup) : std::int16_t{-1};
}

void BoardModel::Rewind(State& state) const {
    const int cup = state.rewindable;
    if (state.gone.Test(cup)) {
        state.gone.Reset(cup);
        --state.row[Kind(_puzzle.cups[static_cast<std::size_t>(cup)].kind)];
        --state.inRow;
    }
    state.free.Set(cup);
    state.open.Set(cup);
    for (std::size_t other = 0; other < _puzzle.cups.size(); ++other) {
        if (state.relock.Test(static_cast<int>(other))) {
            state.free.Reset(static_cast<int>(other));
            state.open.Reset(static_cast<int>(other));
        }
    }
    state.relock = {};
    state.rewindable = -1;
    if (--state.rewindsLeft == 0) {
        state.moved = {};
    }
}

MoveResult BoardModel::Pick(State& state) const {
    const int cup = PickerTarget(state);
    state.gone.Set(cup);
    state.open.Reset(cup);
    LeaveAndFreeNeighbours(state, cup);
    --state.pickersLeft;
    state.relock = {};
    state.rewindable = -1;
    CountIntoBox(state);
    return IsWon(state) ? MoveResult::Won : MoveResult::Settled;
}

// One cup into the box at the station; a full box makes way for the next, which pulls its kind
// from the row.
void BoardModel::CountIntoBox(State& state) const {
    ++state.served;
    Spend(state, kToBoxSeconds);
    if (++state.received >= kCupsPerBox) {
        ++state.station;
        state.received = 0;
        ServeFromRow(state);
    }
}

void BoardModel::ServeFromRow(State& state) const {
    while (state.station < _puzzle.boxes.size()) {
        std::uint8_t& waiting = state.row[Kind(_puzzle.boxes[state.station])];
        const int pulled = std::min<int>(waiting, kCupsPerBox - state.received);
        Spend(state, kBoxChangeSeconds + (pulled > 0 ? kToBoxSeconds : 0.0));
        waiting = static_cast<std::uint8_t>(waiting - pulled);
        state.inRow = static_cast<std::uint8_t>(state.inRow - pulled);
        state.served = static_cast<std::uint16_t>(state.served + pulled);
        state.received = static_cast<std::uint8_t>(state.received + pulled);
        if (state.received < kCupsPerBox) {
            return;
        }
        ++state.station;
        state.received = 0;
    }
}

}  // namespace Brewline::Solver
