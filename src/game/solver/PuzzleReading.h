#pragma once

#include <stdexcept>

#include "game/solver/Puzzle.h"

namespace Platform {
class SceneObject;
}  // namespace Platform

namespace Brewline::Solver {

/// A level that the solver cannot read: the message names the level and what is wrong.
struct PuzzleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Reads the level under `level` (its root: cups, a holder row, a box line) as the game built
/// it for LevelIndex `levelIndex`, after its first frame and before any tap:
/// - each cup's and bomb's point from its world position (cells one unit apart; the front row is
///   the one nearest the holder row, at the lowest z), a cup's kind, state and cover, a bomb's
///   timer and whether it can be disarmed;
/// - which pieces each cup's detector and rewind volumes touch: those on the cells the volumes
///   stand over; a bomb frees its four neighbours;
/// - the slots that are open (each applies its unlock level on its first frame) and the bonus
///   slots;
/// - the boxes in queue order (their order among their siblings).
/// Throws PuzzleError for a level without cups, holder row or box line, a cup off the grid or
/// two on one point, a board larger than CellSet::kCapacity points, or a navigation obstacle
/// that is neither a cup's nor a bomb's (a piece the solver does not know).
[[nodiscard]] Puzzle ReadPuzzle(const Platform::SceneObject& level, int levelIndex);

}  // namespace Brewline::Solver
