/*
 * Walks single agents over the flat floor and checks how they move, stop, turn and lose their way.
 * Tests make an agent, send it off with SendTo, which queries a path and hands it over, and then
 * step the engine while reading the agent's position and remaining distance. Others disable the
 * agent, remove the mesh or move the object from outside, and check that the agent neither walks
 * on wrongly nor keeps a path it can't follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FloorWorld.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class AgentOnFloor : public FloorWorld {
protected:
    NavMeshAgent& MakeAgent(const glm::vec3& at) {
        SceneObject& object = engine.CreateObject("Agent");
        object.GetTransform().SetPosition(at);
        auto& agent = object.AddComponent<NavMeshAgent>();
        // Matches the agent radius the floor's mesh is built with.
        agent.SetRadius(0.4f);
        return agent;
    }

    bool SendTo(NavMeshAgent& agent, const glm::vec3& target) {
        // A failed query ends the expression, so SetPath is not called with its result.
        return agent.CalculatePath(target, path) && agent.SetPath(path);
    }

    // Steps until the agent stops moving or `maxFrames` pass; returns the frames stepped.
    int WalkUntilStill(NavMeshAgent& agent, int maxFrames) {
        // Still means exactly the same position before and after a step. The still frame is
        // counted too, so an agent that does not move at all gives 1.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            const glm::vec3 before = agent.GetTransform().Position();
            engine.Step(kDt);
            if (agent.GetTransform().Position() == before) {
                return frame;
            }
        }
        return maxFrames;
    }
};

TEST_F(AgentOnFloor, WalksToTheTargetWithinItsLimitsAndHolds) {
    auto& agent = MakeAgent({-3, 0, 0});
    agent.SetSpeed(2.0f);
    agent.SetAcceleration(4.0f);
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(SendTo(agent, {3, 0, 0}));
    EXPECT_FALSE(agent.PathPending());
    // The way is straight, from x = -3 to x = 3.
    EXPECT_NEAR(agent.RemainingDistance(), 6.0f, 0.05f);

    float lastSpeed = 0.0f;
    float lastRemaining = agent.RemainingDistance();
    int frames = 0;
    while (agent.RemainingDistance() > agent.StoppingDistance() && frames < 600) {
        engine.Step(kDt);
        ++frames;
        const float speed = glm::length(agent.Velocity());
        EXPECT_LE(speed, 2.0f + 1e-4f);
        // Bounds only the gain: 4 m/s² over one frame is about 0.067 m/s. Braking gives a negative
        // difference, which passes.
        EXPECT_LE(speed - lastSpeed, 4.0f * kDt + 1e-4f);
        EXPECT_LT(agent.RemainingDistance(), lastRemaining);
        lastSpeed = speed;
        lastRemaining = agent.RemainingDistance();
    }
    // 6 m at 2 m/s with 0.5 s to speed up and 0.5 s to brake: about 3.5 s.
    EXPECT_NEAR(static_cast<float>(frames) * kDt, 3.5f, 0.2f);
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_NEAR(agent.GetTransform().Position().x, 3.0f, 0.01f);

    const glm::vec3 arrived = agent.GetTransform().Position();
    for (int i = 0; i < 30; ++i) {
        engine.Step(kDt);
    }
    EXPECT_EQ(agent.GetTransform().Position(), arrived);
    // Arriving does not drop the path; the agent holds at its end.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
}

TEST_F(AgentOnFloor, StopsWithinTheStoppingDistance) {
    auto& agent = MakeAgent({0, 0, -3});
    agent.SetStoppingDistance(1.5f);
    ASSERT_TRUE(SendTo(agent, {0, 0, 3}));
    WalkUntilStill(agent, 600);
    EXPECT_LE(agent.RemainingDistance(), 1.5f);
    // The target is z = 3, and stopping 1.5 m short of it leaves the agent at z = 1.5.
    EXPECT_NEAR(agent.GetTransform().Position().z, 1.5f, 0.01f);
}

TEST_F(AgentOnFloor, TurnsToFaceWhereItWalksAtItsAngularSpeed) {
    auto& agent = MakeAgent({0, 0, 0});
    agent.SetAngularSpeed(90.0f);
    ASSERT_TRUE(SendTo(agent, {4, 0, 0}));  // a quarter turn from facing +z
    engine.Step(0.25f);                     // the longest frame the clock takes
    engine.Step(0.25f);
    // Two steps of 0.25 s at 90 degrees a second make 45 degrees; the next two complete the
    // quarter turn, so forward points along +x.
    EXPECT_NEAR(agent.GetTransform().EulerAngles().y, 45.0f, 0.5f);
    engine.Step(0.25f);
    engine.Step(0.25f);
    EXPECT_NEAR(agent.GetTransform().Forward().x, 1.0f, 1e-3f);
}

TEST_F(AgentOnFloor, SpeedZeroHoldsAndTheWalkGoesOnAfterwards) {
    auto& agent = MakeAgent({-3, 0, 0});
    ASSERT_TRUE(SendTo(agent, {3, 0, 0}));
    engine.Step(kDt);
    agent.SetSpeed(0.0f);
    const glm::vec3 held = agent.GetTransform().Position();
    for (int i = 0; i < 20; ++i) {
        engine.Step(kDt);
    }
    // The agent is already under way when its speed becomes zero, and it must hold at once,
    // without gliding on. The path is kept, so a new speed is enough to resume.
    EXPECT_EQ(agent.GetTransform().Position(), held);
    agent.SetSpeed(3.5f);
    WalkUntilStill(agent, 600);
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
}

TEST_F(AgentOnFloor, DisabledAgentNeverMovesItsObject) {
    auto& agent = MakeAgent({-3, 0, 0});
    ASSERT_TRUE(SendTo(agent, {3, 0, 0}));
    engine.Step(kDt);
    agent.SetEnabled(false);
    const glm::vec3 stopped = agent.GetTransform().Position();
    for (int i = 0; i < 20; ++i) {
        engine.Step(kDt);
    }
    EXPECT_EQ(agent.GetTransform().Position(), stopped);
    // Disabling drops the path as well as the place on the mesh, so enabling the agent again does
    // not resume the walk.
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.CalculatePath({3, 0, 0}, path));
    EXPECT_FALSE(agent.SetPath(path));
    // A path computed while enabled is refused once disabled.
    agent.SetEnabled(true);
    // This path is good, so the refusal that follows can only come from the agent being disabled.
    ASSERT_TRUE(agent.CalculatePath({3, 0, 0}, path));
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.SetPath(path));
    engine.Step(kDt);
    EXPECT_EQ(agent.GetTransform().Position(), stopped);
}

TEST_F(AgentOnFloor, ResetPathStopsAndForgetsTheWay) {
    auto& agent = MakeAgent({-3, 0, 0});
    // Before any path is set the distance is infinite, not zero.
    EXPECT_EQ(agent.RemainingDistance(), std::numeric_limits<float>::infinity());
    ASSERT_TRUE(SendTo(agent, {3, 0, 0}));
    engine.Step(kDt);
    agent.ResetPath();
    const glm::vec3 stopped = agent.GetTransform().Position();
    engine.Step(kDt);
    EXPECT_EQ(agent.GetTransform().Position(), stopped);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathInvalid);
    // Without a path nothing reads as arrived.
    EXPECT_GT(agent.RemainingDistance(), agent.StoppingDistance());
}

TEST_F(AgentOnFloor, PartialPathIsWalkedToItsEnd) {
    auto& wall = AddObstacle({0, 0.5f, 0}, NavMeshObstacleShape::Box);
    // At 12 m the wall is wider than the 10 m floor, so there is no way round it.
    wall.SetSize({12.0f, 1.0f, 0.4f});
    auto& agent = MakeAgent({0, 0, -3});
    ASSERT_TRUE(agent.CalculatePath({0, 0, 3}, path));
    ASSERT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::PathPartial);
    WalkUntilStill(agent, 600);
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    // Half the wall's thickness, 0.2, plus the agent radius of 0.4 keeps the mesh about 0.6 from z
    // = 0, so the path ends short of -0.5.
    EXPECT_LT(agent.GetTransform().Position().z, -0.5f);
}

TEST_F(AgentOnFloor, PlacementFollowsTheMeshesBuiltAndRemoved) {
    auto& agent = MakeAgent({0, 0, 0});
    // The floor ends at x = 5, so this agent has no mesh near it.
    auto& offMesh = MakeAgent({20, 0, 0});
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_FALSE(offMesh.IsOnNavMesh());
    EXPECT_FALSE(offMesh.CalculatePath({0, 0, 0}, path));

    ASSERT_TRUE(SendTo(agent, {3, 0, 0}));
    system.RemoveAllNavMeshData();
    // Checked without a step: removing the mesh takes away the agent's place and path immediately.
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    const glm::vec3 stopped = agent.GetTransform().Position();
    engine.Step(kDt);
    EXPECT_EQ(agent.GetTransform().Position(), stopped);

    ASSERT_TRUE(Build(FloorGeometry()));
    // The same agent is placed again by the new build, but it needs a new path to walk.
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(SendTo(agent, {3, 0, 0}));
}

TEST_F(AgentOnFloor, MovedFromOutsideItWalksOnFromThere) {
    auto& agent = MakeAgent({-3, 0, 0});
    ASSERT_TRUE(SendTo(agent, {3, 0, 0}));
    engine.Step(kDt);
    agent.GetTransform().SetPosition({2, 0, 0});
    engine.Step(kDt);
    EXPECT_GT(agent.GetTransform().Position().x, 2.0f);
    // From x = 2 only 1 m is left to the target. A distance still measured from the old place near
    // x = -3 would be almost 6.
    EXPECT_LT(agent.RemainingDistance(), 1.0f);

    agent.GetTransform().SetPosition({30, 0, 0});  // off every mesh
    engine.Step(kDt);
    EXPECT_FALSE(agent.IsOnNavMesh());
    // With no mesh there, the agent must leave the object where it was put and not pull it back to
    // the floor.
    EXPECT_EQ(agent.GetTransform().Position(), glm::vec3(30, 0, 0));
}

}  // namespace
}  // namespace Platform
