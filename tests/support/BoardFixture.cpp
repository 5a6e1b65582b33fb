/*
 * Builds the small test level: walkable ground pieces, named empty objects for cells, holder slots
 * and the serving spot, and cups on request. The constructor lays everything out along z from the
 * board's front edge at z = 0, with the board behind it and the walkway, bridge and pad in front.
 * The accessors find objects again by the names given there, so names and lookups must change
 * together. Ground and cups need to be in place before a bake that should take them into account.
 */
#include "support/BoardFixture.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"

namespace Platform::Testing {
namespace {

constexpr float kGroundThickness = 0.2f;
constexpr float kWalkwayDepth = 2.0f;
// Must lie on the walkway, which covers z from -2 to 0.
constexpr float kHolderRowZ = -1.5f;
constexpr float kBridgeWidth = 1.2f;
constexpr float kBridgeLength = 2.0f;
constexpr float kPadSize = 2.0f;
constexpr float kCupHeight = 1.0f;

std::string CellName(int row, int column) {
    return "Cell " + std::to_string(row) + " " + std::to_string(column);
}

}  // namespace

// The surface is added to the level object, so _level has to be initialized before _surface; the
// members are declared in that order.
BoardFixture::BoardFixture(Engine& engine, BoardLayout layout)
    : _engine(engine),
      _layout(layout),
      _level(&engine.CreateObject("Level")),
      _surface(&_level->AddComponent<NavMeshSurface>()) {
    _surface->SetBuildSettings(kSettings);
    const float boardWidth = static_cast<float>(_layout.columns) * kCellSpacing;
    const float boardDepth = static_cast<float>(_layout.rows) * kCellSpacing;
    // The walkway is as wide as the wider of the two rows: 3 columns with 5 holder slots give a
    // board 3 m wide and a walkway of 5 m.
    const float walkwayWidth =
        std::max(boardWidth, static_cast<float>(_layout.holderSlots) * kCellSpacing);
    const float bridgeStart = -kWalkwayDepth;
    // The bridge runs from z = -2 to -4 and the pad from -4 to -6, so its center is at -5.
    // Neighbouring pieces share an edge, which leaves no gap in the walkable ground.
    const float padCenter = bridgeStart - kBridgeLength - kPadSize * 0.5f;
    AddGround("Ground", {0.0f, 0.0f, boardDepth * 0.5f}, {boardWidth, 0.0f, boardDepth});
    AddGround("Walkway", {0.0f, 0.0f, -kWalkwayDepth * 0.5f}, {walkwayWidth, 0.0f, kWalkwayDepth});
    AddGround("Bridge", {0.0f, 0.0f, bridgeStart - kBridgeLength * 0.5f},
              {kBridgeWidth, 0.0f, kBridgeLength});
    AddGround("ServingPad", {0.0f, 0.0f, padCenter}, {kPadSize, 0.0f, kPadSize});

    SceneObject& board = _level->CreateChild("Board");
    for (int row = 0; row < _layout.rows; ++row) {
        for (int column = 0; column < _layout.columns; ++column) {
            // Centers the row on x = 0: five columns stand at -2, -1, 0, 1 and 2. The half cell
            // added to z puts row 0 at 0.5, inside the ground and not on its edge.
            const float x =
                (static_cast<float>(column) - static_cast<float>(_layout.columns - 1) * 0.5f) *
                kCellSpacing;
            const float z = (static_cast<float>(row) + 0.5f) * kCellSpacing;
            board.CreateChild(CellName(row, column)).GetTransform().SetPosition({x, 0.0f, z});
        }
    }
    SceneObject& holders = _level->CreateChild("Holders");
    for (int i = 0; i < _layout.holderSlots; ++i) {
        const float x =
            (static_cast<float>(i) - static_cast<float>(_layout.holderSlots - 1) * 0.5f) *
            kCellSpacing;
        holders.CreateChild("Holder " + std::to_string(i))
            .GetTransform()
            .SetPosition({x, 0.0f, kHolderRowZ});
    }
    // A bare marker at the pad's center; the pad itself carries the collider.
    _level->CreateChild("Serving").GetTransform().SetPosition({0.0f, 0.0f, padCenter});
}

// Every piece's top face lies at y = 0, where cups stand.
void BoardFixture::AddGround(const char* name, const glm::vec3& center, const glm::vec3& size) {
    SceneObject& piece = _level->CreateChild(name);
    // The piece is lowered by half its thickness, so its collider spans y from -0.2 to 0. The y of
    // size is ignored.
    piece.GetTransform().SetPosition(center - glm::vec3(0.0f, kGroundThickness * 0.5f, 0.0f));
    piece.AddComponent<BoxCollider>(
        BoxCollider::Def{.size = {size.x, kGroundThickness, size.z}, .walkable = true});
}

SceneObject& BoardFixture::Cell(int row, int column) const {
    // The path repeats the constructor's hierarchy, and CellName keeps both spellings the same.
    SceneObject* cell = _level->Find("Board/" + CellName(row, column));
    assert(cell && "no such cell: row and column must lie inside the layout");
    return *cell;
}

SceneObject& BoardFixture::HolderSlot(int index) const {
    SceneObject* slot = _level->Find("Holders/Holder " + std::to_string(index));
    assert(slot && "no such holder slot: index must be below the layout's holderSlots");
    return *slot;
}

SceneObject& BoardFixture::ServingSpot() const {
    return *_level->FindChild("Serving");
}

bool BoardFixture::Bake() {
    return _surface->BuildNavMesh();
}

SceneObject& BoardFixture::AddCup(int row, int column) {
    // The cup is a child of its cell, which is how Cup() finds it again. No check is made for a
    // cup already standing there.
    SceneObject& cup = _engine.CreateObject("Cup", &Cell(row, column));
    cup.SetTag("Coffee");
    // The box is centered half a cup height up, so its base rests on the ground at y = 0.
    cup.AddComponent<BoxCollider>(
        BoxCollider::Def{.center = {0.0f, kCupHeight * 0.5f, 0.0f},
                         .size = {2 * kCupRadius, kCupHeight, 2 * kCupRadius}});
    auto& agent = cup.AddComponent<NavMeshAgent>();
    agent.SetRadius(kCupRadius);
    agent.SetHeight(kCupHeight);
    agent.SetSpeed(5.0f);
    agent.SetAcceleration(20.0f);
    agent.SetAngularSpeed(720.0f);
    agent.SetStoppingDistance(0.05f);
    // A resting cup blocks its cell through the obstacle below and does not steer, so the agent
    // starts disabled.
    agent.SetEnabled(false);
    auto& obstacle = cup.AddComponent<NavMeshObstacle>();
    // With radius 0.4, cups 1 m apart leave a gap of 0.2 m, and diagonal ones about 0.61 m; both
    // are narrower than the 0.8 m an agent needs.
    obstacle.SetRadius(kCupRadius);
    obstacle.SetHeight(kCupHeight);
    obstacle.SetCenter({0.0f, kCupHeight * 0.5f, 0.0f});
    return cup;
}

// Expects empty cells, since AddCup would put a second cup into an occupied one.
void BoardFixture::FillBoard() {
    for (int row = 0; row < _layout.rows; ++row) {
        for (int column = 0; column < _layout.columns; ++column) {
            AddCup(row, column);
        }
    }
}

SceneObject& BoardFixture::Cup(int row, int column) const {
    // Looks only at the cell's own children, so a cup that has been moved to another parent is no
    // longer found here.
    SceneObject* cup = Cell(row, column).FindChild("Cup");
    assert(cup && "no cup in this cell: AddCup or FillBoard first");
    return *cup;
}

}  // namespace Platform::Testing
