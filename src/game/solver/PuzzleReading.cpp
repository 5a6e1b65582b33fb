#include "game/solver/PuzzleReading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/board/Coffee.h"
#include "game/boxline/BoxController.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "game/holders/CupHolderController.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace Brewline::Solver {
namespace {

// Cells stand one unit apart; a cup further than this from a grid point is off the grid.
constexpr float kGridTolerance = 0.1f;

[[noreturn]] void Refuse(const Platform::SceneObject& level, const std::string& what) {
    throw PuzzleError("level \"" + level.Name() + "\": " + what);
}

struct Grid {
    float minX = 0.0f;
    float minZ = 0.0f;
};

int Snap(float offset, const Platform::SceneObject& level, const Platform::SceneObject& cup) {
    const float rounded = std::round(offset);
    if (std::abs(offset - rounded) > kGridTolerance) {
        Refuse(level, "the cup " + cup.Path() + " stands off the board's one-unit grid");
    }
    return static_cast<int>(rounded);
}

void PlaceCups(const Platform::SceneObject& level, const std::vector<Coffee*>& cups,
               Puzzle& puzzle) {
    Grid grid{.minX = cups.front()->GetTransform().Position().x,
              .minZ = cups.front()->GetTransform().Position().z};
    for (const Coffee* cup : cups) {
        grid.minX = std::min(grid.minX, cup->GetTransform().Position().x);
        grid.minZ = std::min(grid.minZ, cup->GetTransform().Position().z);
    }
    std::vector<std::pair<int, int>> places;
    for (const Coffee* cup : cups) {
        const glm::vec3 at = cup->GetTransform().Position();
        places.emplace_back(Snap(at.z - grid.minZ, level, cup->Object()),
                            Snap(at.x - grid.minX, level, cup->Object()));
        puzzle.rows = std::max(puzzle.rows, places.back().first + 1);
        puzzle.columns = std::max(puzzle.columns, places.back().second + 1);
    }
    if (puzzle.Points() > CellSet::kCapacity) {
        Refuse(level, "its board spans " + std::to_string(puzzle.rows) + " x " +
                          std::to_string(puzzle.columns) + " points; the solver takes " +
                          std::to_string(CellSet::kCapacity) + " at most");
    }
    puzzle.cupAt.assign(static_cast<std::size_t>(puzzle.Points()), -1);
    for (std::size_t i = 0; i < cups.size(); ++i) {
        const int point = places[i].first * puzzle.columns + places[i].second;
        int& slot = puzzle.cupAt[static_cast<std::size_t>(point)];
        if (slot >= 0) {
            Refuse(level, "the cups " + cups[static_cast<std::size_t>(slot)]->Object().Path() +
                              " and " + cups[i]->Object().Path() + " stand on one cell");
        }
        slot = static_cast<int>(i);
        puzzle.pointOf.push_back(point);
    }
}

// The cups whose colliders a cup's volumes (children of `volumes`) overlap where it stands.
std::vector<int> Touched(const Platform::SceneObject* volumes, const std::vector<Coffee*>& cups,
                         const Coffee& self) {
    std::vector<int> touched;
    if (!volumes) {
        return touched;
    }
    for (const Platform::Collider* volume :
         volumes->GetComponentsInChildren<Platform::Collider>(true)) {
        for (std::size_t i = 0; i < cups.size(); ++i) {
            const auto* body = cups[i]->Object().GetComponent<Platform::Collider>();
            if (cups[i] != &self && body && body->WorldBounds().Intersects(volume->WorldBounds()) &&
                std::find(touched.begin(), touched.end(), static_cast<int>(i)) == touched.end()) {
                touched.push_back(static_cast<int>(i));
            }
        }
    }
    return touched;
}

std::string PathUnder(const Platform::SceneObject& level, const Platform::SceneObject& object) {
    const std::string root = level.Path() + "/";
    const std::string path = object.Path();
    return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
}

void ReadCups(const Platform::SceneObject& level, Puzzle& puzzle) {
    const std::vector<Coffee*> cups = level.GetComponentsInChildren<Coffee>(true);
    if (cups.empty()) {
        Refuse(level, "it has no cups");
    }
    PlaceCups(level, cups, puzzle);
    for (const Coffee* cup : cups) {
        puzzle.cups.push_back({.kind = cup->coffeeType,
                               .locked = cup->coffeStage != CoffeeStates::CanMove,
                               .hidden = cup->isHidden,
                               .path = PathUnder(level, cup->Object()),
                               .frees = Touched(cup->_triggers, cups, *cup),
                               .records = Touched(cup->_rewindTriggers, cups, *cup)});
    }
}

// Anything else that carves the navigation mesh (a bomb, say) changes the ways out in a way the
// model does not know: better no answer than a wrong one.
void RefuseUnknownObstacles(const Platform::SceneObject& level) {
    for (const Platform::NavMeshObstacle* obstacle :
         level.GetComponentsInChildren<Platform::NavMeshObstacle>(true)) {
        if (!obstacle->Object().GetComponent<Coffee>()) {
            Refuse(level, obstacle->Object().Path() +
                              " blocks the cups' ways and is no cup: the solver does not know it");
        }
    }
}

void ReadHolderRow(const Platform::SceneObject& level, Puzzle& puzzle) {
    const auto rows = level.GetComponentsInChildren<CupHolderController>(true);
    if (rows.empty()) {
        Refuse(level, "it has no holder row (CupHolderController)");
    }
    for (const CupHolder* slot : rows.front()->cupHolders) {
        if (slot->isBonus) {
            ++puzzle.bonusSlots;
        } else if (!slot->isLocked) {
            ++puzzle.openSlots;
        }
    }
}

// The queue runs in the boxes' order among their siblings, which is how they number
// themselves.
void ReadBoxes(const Platform::SceneObject& level, Puzzle& puzzle) {
    const auto lines = level.GetComponentsInChildren<BoxController>(true);
    if (lines.empty()) {
        Refuse(level, "it has no box line (BoxController)");
    }
    std::vector<const CoffeeBox*> boxes(lines.front()->coffeeBoxes.begin(),
                                        lines.front()->coffeeBoxes.end());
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
    puzzle.levelIndex = levelIndex;
    ReadCups(level, puzzle);
    RefuseUnknownObstacles(level);
    ReadHolderRow(level, puzzle);
    ReadBoxes(level, puzzle);
    return puzzle;
}

}  // namespace Brewline::Solver
