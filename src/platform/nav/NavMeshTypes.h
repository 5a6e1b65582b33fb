#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

/// How a navigation mesh is cut from walkable geometry. All lengths in metres (world units).
struct NavMeshBuildSettings {
    /// Half the width of the agents that walk the mesh. Walls are kept this far away and carved
    /// holes are widened by it, so an agent's centre path never lets its body overlap either.
    /// [Limit: >= 0, at most 100 cells]
    float agentRadius = 0.5f;
    /// Clearance an agent needs under a ceiling. [Limit: > 0]
    float agentHeight = 2.0f;
    /// Steepest walkable slope in degrees. [Limit: 0 <= slope < 90]
    float maxSlope = 45.0f;
    /// Highest ledge an agent steps up or down. [Limit: >= 0]
    float stepHeight = 0.4f;
    /// Horizontal size of a rasterisation cell; the vertical cell is half of it. Smaller is more
    /// exact and slower to build (cost grows with the square). [Limit: > 0]
    float cellSize = 0.1f;
};

/// Walkable triangles in world space, collected from a surface's geometry.
struct NavMeshGeometry {
    std::vector<glm::vec3> vertices;
    /// Three vertex indices (a, b, c) per triangle, wound so that cross(b - a, c - a) points
    /// out of the solid: a floor's top face then points up and is walkable.
    std::vector<int> triangles;

    /// Adds the six faces of a box of `size` centred on `center`, both in the local space that
    /// `localToWorld` maps to the world, each face wound outwards (mirroring transforms included).
    void AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);
    [[nodiscard]] bool Empty() const { return triangles.empty(); }
};

enum class NavMeshObstacleShape : std::uint8_t {
    /// Upright cylinder: `radius` round the centre, `height` along world Y.
    Cylinder,
    /// Box of `halfExtents`, turned about world Y only (the mesh is carved from above).
    Box,
};

/// The world-space volume an obstacle carves, before widening by the agent radius.
struct NavMeshObstacleVolume {
    NavMeshObstacleShape shape = NavMeshObstacleShape::Cylinder;
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    glm::vec3 halfExtents{0.5f};
    float yawRadians = 0.0f;

    friend bool operator==(const NavMeshObstacleVolume&, const NavMeshObstacleVolume&) = default;
};

/// Whether a computed path reaches its target.
enum class NavMeshPathStatus : std::uint8_t {
    /// The path ends at the target.
    PathComplete,
    /// The target cannot be reached, and the path ends at the reachable point closest to it; or
    /// the way is longer than one query holds (512 polygons), and the path ends where the part
    /// held ends.
    PathPartial,
    /// No path: no mesh, or start or target not on it.
    PathInvalid,
};

/// A path over the navigation mesh: its corners from start to end, and whether it is complete.
/// Filled by NavMeshAgent::CalculatePath; reusing one object keeps its storage.
class NavMeshPath {
public:
    /// Room for the corners of a way across a board, kept by whoever walks often.
    static constexpr std::size_t kTypicalCorners = 16;

    [[nodiscard]] NavMeshPathStatus Status() const { return _status; }
    /// Corners in world space, the first at the start; empty for an invalid path.
    [[nodiscard]] std::span<const glm::vec3> Corners() const { return _corners; }
    /// Length along the corners, metres.
    [[nodiscard]] float Length() const;
    /// Back to an empty, invalid path.
    void ClearCorners();
    /// Makes room for `corners` corners now, so that filling the path allocates nothing.
    void Reserve(std::size_t corners) { _corners.reserve(corners); }

    void Assign(NavMeshPathStatus status, std::span<const glm::vec3> corners);

private:
    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
    std::vector<glm::vec3> _corners;
};

}  // namespace Platform
