#pragma once

#include "platform/nav/NavMeshTypes.h"
#include "platform/scene/Engine.h"

namespace Platform {
class NavMeshSurface;
class SceneObject;
}  // namespace Platform

namespace Platform::Testing {

struct BoardLayout {
    int rows = 4;
    int columns = 5;
    int holderSlots = 5;
};

/// The cups' world in small, for tests: a board of cells on a grid, a walkway along its front
/// edge with a row of holder slots on it, and a bridge on to a serving spot. The ground pieces
/// are walkable box colliders under "Level", which carries the NavMeshSurface; nothing is baked
/// until Bake() (or a game baker) runs. Top view, +z up the page; row 0 is the board's edge:
///
///     row 3    o o o o o
///     ...      o o o o o     Level/Board/Cell r c, 1 m apart
///     row 0    o o o o o
///             ===========    Level/Walkway
///              H H H H H     Level/Holders/Holder i
///                  |         Level/Bridge
///                  S         Level/Serving (on Level/ServingPad)
///
/// Sizes are chosen so that carving decides: four standing neighbours round a cup close even
/// the diagonal gaps between them, and a neighbour that leaves opens a way.
class BoardFixture {
public:
    static constexpr float kCellSpacing = 1.0f;
    /// Radius of a cup, of its obstacle and of the agents the mesh is built for.
    static constexpr float kCupRadius = 0.4f;
    static constexpr NavMeshBuildSettings kSettings{.agentRadius = kCupRadius,
                                                    .agentHeight = 1.0f,
                                                    .maxSlope = 45.0f,
                                                    .stepHeight = 0.3f,
                                                    .cellSize = 0.1f};

    explicit BoardFixture(Engine& engine, BoardLayout layout = {});

    [[nodiscard]] const BoardLayout& Layout() const { return _layout; }
    [[nodiscard]] SceneObject& Level() const { return *_level; }
    [[nodiscard]] NavMeshSurface& Surface() const { return *_surface; }
    [[nodiscard]] SceneObject& Cell(int row, int column) const;
    [[nodiscard]] SceneObject& HolderSlot(int index) const;
    [[nodiscard]] SceneObject& ServingSpot() const;

    /// Builds the navigation mesh of the level now.
    bool Bake();

    /// Stands a cup in the cell, as a cup is at rest on its first frame: a child "Cup" tagged
    /// "Coffee" with a tap collider (not walkable), a disabled NavMeshAgent and an enabled
    /// cylinder NavMeshObstacle, all of kCupRadius.
    SceneObject& AddCup(int row, int column);
    /// A cup in every cell.
    void FillBoard();
    /// The cup in the cell; asserts that there is one.
    [[nodiscard]] SceneObject& Cup(int row, int column) const;

private:
    void AddGround(const char* name, const glm::vec3& center, const glm::vec3& size);

    Engine& _engine;
    BoardLayout _layout;
    SceneObject* _level;
    NavMeshSurface* _surface;
};

}  // namespace Platform::Testing
