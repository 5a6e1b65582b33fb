#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/board/CoffeeType.h"
#include "game/solver/CellSet.h"
#include "game/solver/Puzzle.h"

namespace Brewline::Solver {

/// The boosters a search may use, and how often.
struct Boosters {
    /// The bonus row; opened before the first tap when used, since more slots never hurt.
    bool bonusRow = false;
    int rewinds = 0;
    int pickers = 0;

    [[nodiscard]] bool Any() const { return bonusRow || rewinds > 0 || pickers > 0; }
};

enum class MoveKind : std::uint8_t {
    /// Tap a free cup (`cup`).
    Tap,
    /// Rewind the cup tapped last (`cup`).
    Rewind,
    /// Open the bonus row.
    BonusRow,
    /// The picker: lifts `cup`, the first cup in board order of the station's kind, into the box.
    Picker,
};

struct Move {
    MoveKind kind = MoveKind::Tap;
    /// Index into Puzzle::cups; -1 for the bonus row.
    int cup = -1;

    friend bool operator==(const Move&, const Move&) = default;
};

enum class MoveResult : std::uint8_t {
    /// The board has come to rest and waits for the player.
    Settled,
    /// The last cup is served.
    Won,
    /// The holder row filled with cups the station's box does not take.
    Lost,
};

/// A board at rest between two moves: no cup walking, the box at the station waiting for a cup
/// of its kind that the row does not hold.
struct State {
    /// Cups that have left the board: standing in the holder row, or served.
    CellSet gone;
    /// Cups on the board that a tap sends off (CanMove).
    CellSet free;
    /// Cups on the board that stand without their navigation obstacle (came back after a blocked
    /// way or a rewind): other cups walk through them.
    CellSet open;
    /// Cups that have left their cell at least once (tapped, whatever came of it); kept, with the
    /// two below, only while rewinds are left to spend.
    CellSet moved;
    /// What a rewind of `rewindable` locks again: the neighbours its rewind volumes found locked.
    CellSet relock;
    /// The cup a rewind returns now, or -1. The solver rewinds a cup only right after its first
    /// departure, so that its rewind records are all of that departure (see BoardModel).
    std::int16_t rewindable = -1;
    std::uint8_t rewindsLeft = 0;
    std::uint8_t pickersLeft = 0;
    /// Tenths of a second of play at rest so far, counted only while bombs are left (BoardModel
    /// says how): otherwise time changes nothing and boards reached at other times are one.
    std::uint16_t clock = 0;

    // These follow from `gone` (which kinds left the board); kept so a move costs no recount.
    /// Index of the box at the station; the box count once every box is served.
    std::uint8_t station = 0;
    /// Cups counted into the box at the station.
    std::uint8_t received = 0;
    /// Cups standing in the holder row, by kind, and in all.
    std::array<std::uint8_t, kCoffeeTypeCount> row{};
    std::uint8_t inRow = 0;
    std::uint16_t served = 0;

    /// Same board, same boosters left: the derived counts are not compared.
    [[nodiscard]] bool SameAs(const State& other) const;
    [[nodiscard]] std::size_t Hash() const;
};

/// The rules of a level as the game plays them, for a player who waits until the board is at
/// rest before each move. With no clock on the board (no bombs) waiting costs nothing: a cup
/// walking to its slot holds the slot as one standing in it does, and the row's countdown only
/// starts when a cup arrives, so tapping ahead wins nothing that taps at rest cannot. A replay
/// of these moves in the game meets the states below.
///
/// A tap on a free cup (only while a slot is free):
/// 1. the cup's rewind volumes record its standing neighbours, then its detector volumes free
///    those that are locked (a hidden one is revealed);
/// 2. the cup looks for a way out: over the points of the board with nothing standing on them
///    (bare ground, cups gone, cups that stand without their obstacle), four ways (a diagonal
///    gap between two cups is too narrow for a cup), to the front row. With none it stays in
///    its cell, locked, and without its obstacle: its slot is free again;
/// 3. otherwise it takes a slot. If the box at the station asks for its kind it is pulled at
///    once; else, when it took the last free slot, the row is full of cups that the box does
///    not take and the level fails 1.5 s later (nothing else moves on a board at rest);
/// 4. a box's third cup sends it off; the next box moves up and pulls its kind from the row,
///    three at most, and so on down the queue. (The box at the station pulls an arrived cup of
///    its kind while fewer than three are on their way to it, so cups walking to the box never
///    hold a slot; at rest, every cup the station takes has been taken.)
/// Covers hide nothing from this player: a hidden cup's kind counts from the start.
/// A rewind returns the cup tapped last to its cell, free, without its obstacle, frees its slot
/// and locks again the neighbours its last departure had found locked. The solver rewinds a cup
/// only right after its first departure, before any other move. The picker serves the first cup
/// of the station's kind in board order, wherever it stands on the board, and frees its
/// neighbours as a departure does.
///
/// A bomb is a piece on the board's points: it blocks the way until disarmed, is freed like a
/// cup, and a tap disarms it where it stands (no slot taken): it frees its neighbours and stops
/// blocking the way. Its timer runs against a coarse clock of play at rest: each tap on a cup
/// costs kToSlotSeconds (the walk from the far corner of a board to the far end of the row, at
/// the agents' 5 units a second, and the 0.1 s of the volumes), each cup walking from the row
/// or the board into a box kToBoxSeconds, each box change kBoxChangeSeconds (0.8 s + 0.75 s +
/// a scan), a disarm kDisarmSeconds; these are upper bounds, so a bomb this player beats is
/// beaten in the game, and a board whose bomb's time has run out is lost. With a clock, waiting
/// is no longer free: on a board with bombs, a loss at rest is no proof that a quicker player
/// loses.
class BoardModel {
public:
    static constexpr double kToSlotSeconds = 2.1;
    static constexpr double kToBoxSeconds = 1.5;
    static constexpr double kBoxChangeSeconds = 1.65;
    static constexpr double kDisarmSeconds = 0.2;

    /// `slots`: holder slots open (bonus slots included when the bonus row is to be used).
    /// `puzzle` must outlive the model.
    BoardModel(const Puzzle& puzzle, int slots);

    [[nodiscard]] const Puzzle& Level() const { return _puzzle; }
    [[nodiscard]] int Slots() const { return _slots; }

    /// The board as the level starts, with these boosters to spend (the bonus row excepted,
    /// which the slot count holds).
    [[nodiscard]] State Start(const Boosters& boosters) const;
    /// The moves the game accepts now: taps on free cups while a slot is free, then a rewind
    /// and a picker when available and of any effect.
    void LegalMoves(const State& state, std::vector<Move>& moves) const;
    /// Plays `move` (one of LegalMoves) and lets the board come to rest.
    MoveResult Apply(State& state, const Move& move) const;
    /// As Apply for a tap on `cup`, when HasWayOut(state, cup) is known already (`hasWayOut`;
    /// not looked at for a bomb).
    MoveResult ApplyTap(State& state, int cup, bool hasWayOut) const;
    /// Whether a tap on `cup` (on the board) would find a way to the holder row now.
    [[nodiscard]] bool HasWayOut(const State& state, int cup) const {
        return HasWayOut(cup, WaysOut(state));
    }
    /// The points nothing stands on now from which a cup walks on to the front row: one flood
    /// answers HasWayOut for every cup of a board.
    [[nodiscard]] CellSet WaysOut(const State& state) const;
    /// HasWayOut, given WaysOut of the board. Here, so that a search asking it for every move
    /// of every board has it inline.
    [[nodiscard]] bool HasWayOut(int cup, const CellSet& waysOut) const {
        const int point = _puzzle.pointOf[static_cast<std::size_t>(cup)];
        const int columns = _puzzle.columns;
        if (point < columns) {
            return true;
        }
        const bool left = _hasLeft.Test(point) && waysOut.Test(point - 1);
        const bool right = _hasRight.Test(point) && waysOut.Test(point + 1);
        const bool behind = point + columns < _puzzle.Points() && waysOut.Test(point + columns);
        return waysOut.Test(point - columns) || left || right || behind;
    }
    /// The cup the picker would lift now, or -1.
    [[nodiscard]] int PickerTarget(const State& state) const;
    /// The kind the box at the station asks for, if a box stands there.
    [[nodiscard]] bool StationAsks(const State& state, CoffeeType kind) const {
        return state.station < _puzzle.boxes.size() && _puzzle.boxes[state.station] == kind;
    }
    [[nodiscard]] bool IsWon(const State& state) const { return state.served == _cupCount; }
    /// The piece's kind (PuzzleCup::kind) and whether it is a bomb, kept apart from the rest of
    /// the puzzle's pieces: a search asks them for every move it ranks and plays.
    [[nodiscard]] CoffeeType KindOf(int piece) const {
        return _kinds[static_cast<std::size_t>(piece)];
    }
    [[nodiscard]] bool IsBomb(int piece) const { return _bombs.Test(piece); }
    /// Boxes in the queue before the first that asks for `kind`, from the station's on (0: the
    /// station's own), or -1 when none of them asks for it.
    [[nodiscard]] int BoxesBefore(const State& state, CoffeeType kind) const {
        return _boxesBefore[state.station][static_cast<std::size_t>(kind)];
    }
    /// The pieces the leaving of `piece` frees (its PuzzleCup::frees).
    [[nodiscard]] const CellSet& Frees(int piece) const {
        return _frees[static_cast<std::size_t>(piece)];
    }
    /// The bombs, and the cups of the kind the box at the station asks for.
    [[nodiscard]] CellSet StationTakesOrBombs(const State& state) const;

private:
    [[nodiscard]] CellSet Passable(const State& state) const;
    /// `piece` is no longer free, and the locked pieces its leaving touches are.
    void LeaveAndFreeNeighbours(State& state, int piece) const;
    MoveResult Tap(State& state, int cup, bool hasWayOut) const;
    [[nodiscard]] MoveResult AfterTheBombs(const State& state, MoveResult result) const;
    void Disarm(State& state, int bomb) const;
    void RecordForRewind(State& state, int cup) const;
    void Rewind(State& state) const;
    MoveResult Pick(State& state) const;
    void CountIntoBox(State& state) const;
    void Spend(State& state, double seconds) const;
    [[nodiscard]] bool BombsLeft(const State& state) const;
    [[nodiscard]] bool ABombWentOff(const State& state) const;
    void ServeFromRow(State& state) const;

    const Puzzle& _puzzle;
    int _slots = 0;
    std::uint16_t _cupCount = 0;
    // The pieces that are bombs, and by piece those its leaving frees (PuzzleCup::frees).
    CellSet _bombs;
    std::vector<CellSet> _frees;
    std::vector<CoffeeType> _kinds;
    // BoxesBefore by station (the box count too: no box stands there) and kind.
    std::vector<std::array<std::int16_t, kCoffeeTypeCount>> _boxesBefore;
    // The cups of each kind.
    std::array<CellSet, kCoffeeTypeCount> _ofKind{};
    // By point: bare ground, the front row, and the points with a neighbour before (after) them
    // in their row.
    CellSet _ground;
    CellSet _front;
    CellSet _hasLeft;
    CellSet _hasRight;
};

}  // namespace Brewline::Solver
