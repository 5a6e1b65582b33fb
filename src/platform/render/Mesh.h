#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Platform {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

/// Triangles in the object's own space, shared as an immutable asset (shared_ptr<const Mesh>).
///
/// Triangles are wound so that the right-hand cross product of their edges points out of the
/// surface; the renderer culls the other side. Alongside the shading normals the mesh keeps
/// "outline normals": at every position the average of the normals that meet there, so that a
/// hull pushed out along them stays closed at hard edges.
class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<std::uint32_t>& Indices() const { return _indices; }
    [[nodiscard]] const std::vector<glm::vec3>& OutlineNormals() const { return _outlineNormals; }
    [[nodiscard]] const glm::vec3& BoundsMin() const { return _boundsMin; }
    [[nodiscard]] const glm::vec3& BoundsMax() const { return _boundsMax; }
    [[nodiscard]] glm::vec3 BoundsCenter() const { return (_boundsMin + _boundsMax) * 0.5f; }
    /// Unique for the process; the GPU cache key.
    [[nodiscard]] std::uint64_t Id() const { return _id; }

private:
    std::string _name;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<glm::vec3> _outlineNormals;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    std::uint64_t _id;
};

/// The procedural shapes. Each fits a unit box centred on the origin (Y up) unless its
/// parameters say otherwise, so a model is a tree of primitives scaled by their transforms.
/// Segment counts are around the Y axis; the defaults are the fewest that keep the shapes round
/// at a phone's size, since every vertex of every copy costs a frame time on a software renderer.
namespace Meshes {

[[nodiscard]] std::shared_ptr<const Mesh> Cube();
/// Radius 0.5, height 1.
[[nodiscard]] std::shared_ptr<const Mesh> Cylinder(int segments = 32);
/// Radius 0.5.
[[nodiscard]] std::shared_ptr<const Mesh> Sphere(int segments = 24, int rings = 12);
/// Radius 0.25, height 1 from end to end.
[[nodiscard]] std::shared_ptr<const Mesh> Capsule(int segments = 24, int capRings = 8);
/// 1 x 1 in the XZ plane, facing +Y (the ground).
[[nodiscard]] std::shared_ptr<const Mesh> Plane();
/// 1 x 1 in the XY plane, facing -Z (towards a camera that looks along +Z).
[[nodiscard]] std::shared_ptr<const Mesh> Quad();
/// A unit cube whose edges are rounded with `radius` (0 < radius <= 0.5), in `segments` steps
/// across each face's rounded band (an edge's quarter circle is twice as many).
[[nodiscard]] std::shared_ptr<const Mesh> RoundedBox(float radius = 0.12f, int segments = 2);
/// A ring in the XZ plane: 0.375 from the centre to the middle of its tube, tube radius 0.125,
/// so it fills the unit box in X and Z and is 0.25 high.
[[nodiscard]] std::shared_ptr<const Mesh> Torus(int segments = 24, int tubeSegments = 8);

/// A flat slab of `thickness` (along Y, centred on y 0) whose top face, facing +Y, is the union
/// of the filled `outlines`: simple polygons of points (x, z) in either winding, 3 points or more
/// each. Overlapping outlines are allowed (each is a slab of its own). Empty if no outline has
/// 3 points.
[[nodiscard]] std::shared_ptr<const Mesh> Extrusion(
    std::string name, std::span<const std::vector<glm::vec2>> outlines, float thickness);

/// A shape that content names with up to two counts after a slash ("Torus/16x6": 16 segments
/// round the ring, 6 round the tube; "Torus" alone: the defaults), so that content picks the
/// counts per use: a shape that is small or thin on screen needs few.
struct ShapeMaker {
    std::string_view name;
    int counts = 0;  // how many it takes: 0, 1 or 2
    std::array<int, 2> defaults{};
    std::array<int, 2> least{};         // the fewest of each it can be built with
    std::array<int, 2> multiple{1, 1};  // what each must be a multiple of
    std::shared_ptr<const Mesh> (*make)(std::array<int, 2> counts) = nullptr;
};

/// The mesh that `name` asks of one of `makers` (a static table), built once per maker and
/// counts and shared, so a name with its default counts spelled out is the same mesh. Null
/// when no maker has the name, or the counts are not whole numbers from 1 to 128 joined by
/// "x", more than the maker takes, or below its least or off its multiple.
[[nodiscard]] std::shared_ptr<const Mesh> FindShape(std::span<const ShapeMaker> makers,
                                                    std::string_view name);

/// A built-in shape by its content name ("Cube", "Cylinder", "Sphere", "Capsule", "Plane",
/// "Quad", "RoundedBox", "Torus"), as FindShape; null if unknown. The round shapes take counts,
/// those not given at their defaults:
/// "Cylinder/12" (segments), "Sphere/16x8" (segments, rings: even, 2 or more), "Capsule/12x4"
/// (segments, rings per cap), "RoundedBox/1" (segments), "Torus/16x6" (segments, tube
/// segments). Segments are 3 or more; a count out of range is unknown. A game adds its own
/// named models to content's "mesh" kind (AssetTable::AddResolver).
[[nodiscard]] std::shared_ptr<const Mesh> Find(std::string_view name);

}  // namespace Meshes

}  // namespace Platform
