/*
 * Gives navigation tests a flat floor already built into a mesh, with helpers that add obstacles
 * and query paths. The mesh is registered under the fixture itself, so a test that calls Build
 * again rebuilds for the same owner.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

// A flat floor 10 m square, top face at y = 0, agents 0.4 m wide.
class FloorWorld : public ::testing::Test {
protected:
    static constexpr glm::vec3 kSearch{0.5f, 1.0f, 0.5f};

    void SetUp() override { ASSERT_TRUE(Build(FloorGeometry())); }

    static NavMeshGeometry FloorGeometry() {
        NavMeshGeometry geometry;
        // The box is centred at y = -0.1 and 0.2 high, so its top is at -0.1 + 0.1 = 0.
        geometry.AddBox(glm::mat4(1.0f), {0.0f, -0.1f, 0.0f}, {10.0f, 0.2f, 10.0f});
        return geometry;
    }

    bool Build(const NavMeshGeometry& geometry) {
        std::string error;
        const bool built = system.BuildMesh(this, geometry, settings, error);
        // Comparing the text, not just the result, prints the reason when a build fails.
        EXPECT_EQ(error, "");
        return built;
    }

    NavMeshObstacle& AddObstacle(const glm::vec3& at, NavMeshObstacleShape shape) {
        SceneObject& object = engine.CreateObject("Obstacle");
        object.GetTransform().SetPosition(at);
        auto& obstacle = object.AddComponent<NavMeshObstacle>();
        obstacle.SetShape(shape);
        return obstacle;
    }

    NavMeshPathStatus PathStatus(const glm::vec3& from, const glm::vec3& to) {
        system.CalculatePath(from, to, kSearch, path);
        // The query's own result can be dropped, since the status tells failure too.
        return path.Status();
    }

    Engine engine;
    // Initialised from the engine, so it must stay declared after it.
    NavigationSystem& system = engine.GetSystem<NavigationSystem>();
    NavMeshBuildSettings settings{.agentRadius = 0.4f, .agentHeight = 1.0f, .cellSize = 0.1f};
    float PathLength(const glm::vec3& from, const glm::vec3& to) {
        EXPECT_EQ(PathStatus(from, to), NavMeshPathStatus::PathComplete);
        return path.Length();
    }

    NavMeshPath path;
};

}  // namespace Platform
