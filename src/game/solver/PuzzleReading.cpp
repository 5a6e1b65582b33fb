/*
 * Turns a level's scene objects into the plain puzzle the solver plays, or throws when the level
 * does not fit the solver's model. One walk gathers the relevant components; cups and bombs are
 * then snapped to a grid whose origin is their lowest x and z. Placement must come before the
 * links between pieces, because those are found by looking up grid points. Obstacles, holder slots
 * and boxes follow, and the finished puzzle holds copies and indices rather than pointers into the
 * scene.
 */
#include "game/solver/PuzzleReading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Brewline::Solver {
namespace {

// Cells stand one unit apart; a piece further than this from a grid point is off the grid.
constexpr float kGridTolerance = 0.1f;

// Each refusal ends the whole reading with an exception, so callers get a complete puzzle or none.
[[noreturn]] void Refuse(const Platform::SceneObject& level, const std::string& what) {
    throw PuzzleError("level \"" + level.Name() + "\": " + what);
}

// World position of row 0, column 0. Rows grow with z and columns with x.
struct Grid {
    float minX = 0.0f;
    float minZ = 0.0f;
};

// A cup or a bomb where it stands on the board.
struct Piece {
    const Platform::SceneObject* object = nullptr;
    const Coffee* cup = nullptr;
    const Bomb* bomb = nullptr;
};

// The components the reading looks at, each kind in hierarchy order: one walk over a level of
// thousands of objects rather than one for each kind.
struct LevelParts {
    // These pointers are borrowed from the level, which must outlive the reading.
    std::vector<const Coffee*> cups;
    std::vector<const Bomb*> bombs;
    std::vector<const Platform::NavMeshObstacle*> obstacles;
    std::vector<const CupHolderController*> holderRows;
    std::vector<const BoxController*> boxLines;
};

template <typename T>
void Keep(const Platform::Component& component, std::vector<const T*>& kept) {
    if (const auto* part = Platform::ComponentAs<T>(&component)) {
        kept.push_back(part);
    }
}

LevelParts CollectParts(const Platform::SceneObject& level) {
    LevelParts parts;
    level.Visit(true, [&parts](const Platform::SceneObject& object) {
        for (const auto& component : object.Components()) {
            Keep(*component, parts.cups);
            Keep(*component, parts.bombs);
            Keep(*component, parts.obstacles);
            Keep(*component, parts.holderRows);
            Keep(*component, parts.boxLines);
        }
    });
    return parts;
}

int Snap(float offset, const Platform::SceneObject& level, const Platform::SceneObject& piece) {
    const float rounded = std::round(offset);
    if (std::abs(offset - rounded) > kGridTolerance) {
        Refuse(level, piece.Path() + " stands off the board's one-unit grid");
    }
    return static_cast<int>(rounded);
}

// Needs at least one piece, as it starts from the front one. The two minima may come from
// different pieces, so the origin itself can be bare ground.
Grid GridUnder(const std::vector<Piece>& pieces) {
    Grid grid{.minX = pieces.front().object->GetTransform().Position().x,
              .minZ = pieces.front().object->GetTransform().Position().z};
    for (const Piece& piece : pieces) {
        grid.minX = std::min(grid.minX, piece.object->GetTransform().Position().x);
        grid.minZ = std::min(grid.minZ, piece.object->GetTransform().Position().z);
    }
    return grid;
}

// Works in two passes: a point's index depends on the column count, which is final only after
// every piece has been snapped. With 5 columns, row 2, column 3 is point 13. The indices written
// to cupAt are positions in `pieces`, so the puzzle's cups must later be added in that same order.
void PlacePieces(const Platform::SceneObject& level, const std::vector<Piece>& pieces,
                 const Grid& grid, Puzzle& puzzle) {
    std::vector<std::pair<int, int>> places;
    for (const Piece& piece : pieces) {
        const glm::vec3 at = piece.object->GetTransform().Position();
        places.emplace_back(Snap(at.z - grid.minZ, level, *piece.object),
                            Snap(at.x - grid.minX, level, *piece.object));
        puzzle.rows = std::max(puzzle.rows, places.back().first + 1);
        puzzle.columns = std::max(puzzle.columns, places.back().second + 1);
    }
    // Checked before any point is used, since a CellSet has no bit for an index beyond its
    // capacity: 8 x 16 points just fit, 12 x 11 do not.
    if (puzzle.Points() > CellSet::kCapacity) {
        Refuse(level, "its board spans " + std::to_string(puzzle.rows) + " x " +
                          std::to_string(puzzle.columns) + " points; the solver takes " +
                          std::to_string(CellSet::kCapacity) + " at most");
    }
    puzzle.cupAt.assign(static_cast<std::size_t>(puzzle.Points()), -1);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int point = places[i].first * puzzle.columns + places[i].second;
        int& slot = puzzle.cupAt[static_cast<std::size_t>(point)];
        if (slot >= 0) {
            Refuse(level, pieces[static_cast<std::size_t>(slot)].object->Path() + " and " +
                              pieces[i].object->Path() + " stand on one cell");
        }
        slot = static_cast<int>(i);
        puzzle.pointOf.push_back(point);
    }
}

// The pieces standing where a piece's volumes (the colliders under `volumes`) are, the volume
// over the middle of a cell: a volume one cell away touches the piece on that cell.
std::vector<int> Touched(const Platform::SceneObject* volumes, const Puzzle& puzzle,
                         const Grid& grid, int self) {
    std::vector<int> touched;
    if (!volumes) {
        return touched;
    }
    for (const Platform::Collider* volume :
         volumes->GetComponentsInChildren<Platform::Collider>(true)) {
        // Volumes are rounded to the nearest cell without the tolerance that pieces must meet.
        const glm::vec3 at = volume->GetTransform().Position();
        const int row = static_cast<int>(std::round(at.z - grid.minZ));
        const int column = static_cast<int>(std::round(at.x - grid.minX));
        // Row and column are tested separately because a bad column can still give a valid index:
        // with 5 columns, row 1, column -1 would be point 4, the end of row 0. Volumes over the
        // edge are normal and simply touch nothing.
        if (row < 0 || row >= puzzle.rows || column < 0 || column >= puzzle.columns) {
            continue;
        }
        const int point = row * puzzle.columns + column;
        const int piece = puzzle.cupAt[static_cast<std::size_t>(point)];
        // Several volumes may cover one cell, so a piece is listed once, and never as touching
        // itself.
        if (piece >= 0 && piece != self &&
            std::find(touched.begin(), touched.end(), piece) == touched.end()) {
            touched.push_back(piece);
        }
    }
    return touched;
}

// A bomb pops up from nothing on its first frame, and its volumes with it; it frees its four
// neighbours, as the bomb prefab's volumes do at full size.
std::vector<int> Neighbours(const Puzzle& puzzle, int piece) {
    const int point = puzzle.pointOf[static_cast<std::size_t>(piece)];
    const int row = puzzle.RowOf(point);
    const int column = puzzle.ColumnOf(point);
    std::vector<int> neighbours;
    for (const auto& [r, c] : {std::pair{row + 1, column}, std::pair{row - 1, column},
                               std::pair{row, column + 1}, std::pair{row, column - 1}}) {
        // The same edge test as for volumes keeps a neighbour from wrapping into the next row. The
        // four points differ, so no duplicate check is needed.
        if (r >= 0 && r < puzzle.rows && c >= 0 && c < puzzle.columns) {
            const int next = r * puzzle.columns + c;
            if (const int other = puzzle.cupAt[static_cast<std::size_t>(next)]; other >= 0) {
                neighbours.push_back(other);
            }
        }
    }
    return neighbours;
}

std::string PathUnder(const Platform::SceneObject& level, const Platform::SceneObject& object) {
    const std::string root = level.Path() + "/";
    const std::string path = object.Path();
    // Matches the root only at the very start, and its closing slash keeps "Level 1" from matching
    // "Level 10/Cup". A path outside the level is returned whole.
    return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
}

// Fills in what the piece knows about itself; ReadPieces adds its links to other pieces
// afterwards.
PuzzleCup ReadPiece(const Platform::SceneObject& level, const Piece& piece) {
    PuzzleCup read;
    read.path = PathUnder(level, *piece.object);
    if (piece.bomb) {
        read.bomb = true;
        read.locked = !piece.bomb->CanBeDisarmed();
        read.bombSeconds = piece.bomb->BombTimer();
        return read;
    }
    read.kind = piece.cup->coffeeType;
    // Every stage other than CanMove counts as locked.
    read.locked = piece.cup->coffeStage != CoffeeStates::CanMove;
    read.hidden = piece.cup->isHidden;
    return read;
}

void ReadPieces(const Platform::SceneObject& level, const LevelParts& parts, Puzzle& puzzle) {
    std::vector<Piece> pieces;
    for (const Coffee* cup : parts.cups) {
        pieces.push_back({.object = &cup->Object(), .cup = cup, .bomb = nullptr});
    }
    // Must precede GridUnder, which reads the first piece. A level with bombs alone is refused as
    // well.
    if (pieces.empty()) {
        Refuse(level, "it has no cups");
    }
    // Bombs go after all the cups, which keeps cup indices equal to their positions in the
    // collected list.
    for (const Bomb* bomb : parts.bombs) {
        pieces.push_back({.object = &bomb->Object(), .cup = nullptr, .bomb = bomb});
    }
    const Grid grid = GridUnder(pieces);
    PlacePieces(level, pieces, grid, puzzle);
    for (const Piece& piece : pieces) {
        puzzle.cups.push_back(ReadPiece(level, piece));
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int self = static_cast<int>(i);
        PuzzleCup& read = puzzle.cups[i];
        if (pieces[i].bomb) {
            read.frees = Neighbours(puzzle, self);
            continue;
        }
        // A cup without trigger objects gets empty lists. Bombs skip this step, so their `records`
        // stay empty.
        read.frees = Touched(pieces[i].cup->_triggers, puzzle, grid, self);
        read.records = Touched(pieces[i].cup->_rewindTriggers, puzzle, grid, self);
    }
}

// Anything else that carves the navigation mesh (a bomb, say) changes the ways out in a way the
// model does not know: better no answer than a wrong one.
void RefuseUnknownObstacles(const Platform::SceneObject& level, const LevelParts& parts) {
    for (const Platform::NavMeshObstacle* obstacle : parts.obstacles) {
        // Looks only at the obstacle's own object: one on a child of a cup is refused too.
        if (!obstacle->Object().GetComponent<Coffee>() &&
            !obstacle->Object().GetComponent<Bomb>()) {
            Refuse(level, obstacle->Object().Path() +
                              " blocks the cups' ways and is no cup: the solver does not know it");
        }
    }
}

void ReadHolderRow(const Platform::SceneObject& level, const LevelParts& parts, Puzzle& puzzle) {
    const auto& rows = parts.holderRows;
    if (rows.empty()) {
        Refuse(level, "it has no holder row (CupHolderController)");
    }
    for (const CupHolder* slot : rows.front()->cupHolders) {
        // The bonus test comes first, so a bonus slot counts as bonus whether or not it is locked.
        // An ordinary locked slot is counted nowhere. Only the first holder row is read.
        if (slot->isBonus) {
            ++puzzle.bonusSlots;
        } else if (!slot->isLocked) {
            ++puzzle.openSlots;
        }
    }
}

// The queue runs in the boxes' order among their siblings, which is how they number
// themselves.
void ReadBoxes(const Platform::SceneObject& level, const LevelParts& parts, Puzzle& puzzle) {
    const auto& lines = parts.boxLines;
    if (lines.empty()) {
        Refuse(level, "it has no box line (BoxController)");
    }
    std::vector<const CoffeeBox*> boxes(lines.front()->coffeeBoxes.begin(),
                                        lines.front()->coffeeBoxes.end());
    // Sorts a copy, leaving the controller's list as it is. Boxes with equal sibling indices,
    // possible under different parents, keep their listed order.
    std::stable_sort(boxes.begin(), boxes.end(), [](const CoffeeBox* a, const CoffeeBox* b) {
        return a->Object().SiblingIndex() < b->Object().SiblingIndex();
    });
    for (const CoffeeBox* box : boxes) {
        puzzle.boxes.push_back(box->coffeeType);
    }
}

}  // namespace

Puzzle ReadPuzzle(const Platform::SceneObject& level, int levelIndex) {
    Puzzle puzzle;
    puzzle.name = level.Name();
    // Only recorded here: the open slots are counted from the slots' lock flags as they stand, so
    // those must already match this index.
    puzzle.levelIndex = levelIndex;
    const LevelParts parts = CollectParts(level);
    ReadPieces(level, parts, puzzle);
    RefuseUnknownObstacles(level, parts);
    ReadHolderRow(level, parts, puzzle);
    ReadBoxes(level, parts, puzzle);
    return puzzle;
}

}  // namespace Brewline::Solver
