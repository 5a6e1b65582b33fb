#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/board/CoffeeType.h"
#include "game/solver/CellSet.h"

namespace Brewline::Solver {

/// One piece of the board as its level template sets it up: a cup, or a bomb.
struct PuzzleCup {
    CoffeeType kind = CoffeeType::Coffee;
    /// Starts boxed in (Locked; a bomb that cannot be disarmed yet); otherwise a tap sends it
    /// off (disarms it) from the start.
    bool locked = false;
    /// Starts under its cover. The solver sees through covers; a player does not.
    bool hidden = false;
    /// The cup's path under the level root ("Board/Cell 0 1/Cup"): what a replay taps.
    std::string path;
    /// The cups (indices into Puzzle::cups) its detector volumes touch when it leaves: those
    /// that are locked then are freed.
    std::vector<int> frees;
    /// The cups its rewind volumes record when it leaves.
    std::vector<int> records;
    /// A bomb: its tap disarms it (no slot, nothing to serve; it frees its neighbours and stops
    /// blocking the way). `kind` means nothing for it.
    bool bomb = false;
    /// A bomb's countdown at the start, in seconds.
    int bombSeconds = 0;
};

/// A level as the solver plays it: the board on a grid of points one unit apart, the holder row
/// and the box queue.
///
/// The board is `rows` x `columns` points, point = row * columns + column; row 0 is the front
/// row, next to the holder row, where a cup steps off the board. Every point is ground a cup can
/// walk over once nothing stands on it; a point holds at most one cup. At most
/// CellSet::kCapacity points.
struct Puzzle {
    /// The template's root name ("Start 3").
    std::string name;
    /// The LevelIndex it is played at, which opens the level-locked slots.
    int levelIndex = 0;
    int rows = 0;
    int columns = 0;
    /// Cup at each point (`cupAt[point]` indexes `cups`), or -1 for bare ground.
    std::vector<int> cupAt;
    /// The pieces: the cups in board order (the order the picker searches the cells in), then
    /// the bombs.
    std::vector<PuzzleCup> cups;
    /// The point of each cup, parallel to `cups`.
    std::vector<int> pointOf;
    /// The kinds the boxes ask for, in queue order (the station's first); three cups each.
    std::vector<CoffeeType> boxes;
    /// Holder slots open at `levelIndex`, bonus slots not counted.
    int openSlots = 0;
    /// Slots the bonus row opens.
    int bonusSlots = 0;

    [[nodiscard]] int Points() const { return rows * columns; }
    /// The pieces that are cups, all to be served.
    [[nodiscard]] int CupCount() const {
        return static_cast<int>(
            std::count_if(cups.begin(), cups.end(), [](const PuzzleCup& c) { return !c.bomb; }));
    }
    [[nodiscard]] int BombCount() const { return static_cast<int>(cups.size()) - CupCount(); }
    [[nodiscard]] int RowOf(int point) const { return point / columns; }
    [[nodiscard]] int ColumnOf(int point) const { return point % columns; }
};

}  // namespace Brewline::Solver
