#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace Platform {

/// Collects the vertices and triangles of a procedural Mesh: the tool that the engine's shapes
/// (Meshes) are built with, and that a game builds its own models with.
///
/// Every triangle is wound to face along its vertices' normals, so a shape only says which points
/// form a face, never in which order; a triangle too small to have a direction (the pole of a
/// revolved shape) is dropped.
///
///     MeshBuilder builder;
///     builder.Revolve({{0.0f, -0.5f, {0, -1}}, {0.5f, -0.5f, {0, -1}}}, 32);   // a disc
///     builder.CubeFaces(1, [](glm::vec3 p, glm::vec3 n) { return std::pair{p * 0.2f, n}; });
///     std::shared_ptr<const Mesh> mesh = builder.Build("Lid");
class MeshBuilder {
public:
    /// A ring of points of a surface of revolution about Y: its radius and height, and the
    /// profile's normal there (outward radial part, upward part). `joinPrevious` false starts a
    /// new strip: the same point listed twice with two normals makes a hard edge.
    struct Ring {
        float radius;
        float y;
        glm::vec2 normal;
        bool joinPrevious = true;
    };

    [[nodiscard]] std::uint32_t VertexCount() const {
        return static_cast<std::uint32_t>(_vertices.size());
    }

    /// Adds a vertex; returns its index.
    std::uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Two triangles over the corners a, b, c, d taken round the quad.
    void QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    /// A lathe: turns the profile `rings` (bottom to top or top to bottom) about the Y axis in
    /// `segments` steps; the seam repeats its points so that u runs from 0 to 1.
    void Revolve(const std::vector<Ring>& rings, int segments);

    /// One face of the unit cube centred on the origin: the grid of `steps` x `steps` cells on
    /// the side whose outward axis is `axis` (0 x, 1 y, 2 z) with sign `sign`. `shape` maps a
    /// point of the cube and the face's normal to the final position and normal (a std::pair),
    /// which bends or moves the box (rounded corners, a bar of a row).
    template <typename Shape>
    void CubeFace(int axis, float sign, int steps, Shape shape);
    /// As CubeFace, on the grid whose lines cross each of the face's two axes at `cuts` (from
    /// -0.5 to 0.5, increasing), so that cells can be wide where the shape is flat.
    template <typename Shape>
    void CubeFace(int axis, float sign, std::span<const float> cuts, Shape shape);
    /// The six faces of the unit cube, as CubeFace (`grid`: a step count or the cuts).
    template <typename Grid, typename Shape>
    void CubeFaces(const Grid& grid, Shape shape) {
        for (int axis = 0; axis < 3; ++axis) {
            CubeFace(axis, 1.0f, grid, shape);
            CubeFace(axis, -1.0f, grid, shape);
        }
    }

    /// The mesh of everything added; ends the building (the vertices move into the mesh).
    [[nodiscard]] std::shared_ptr<const Mesh> Build(std::string name);

private:
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

/// Appends to `rings` a quarter circle of `radius` about (0, `centreY`) in `steps` steps, going
/// up: from its side to the pole above it when `up`, else from the pole below it to its side
/// (the round ends of spheres, capsules and domes).
void AppendQuarterCircle(std::vector<MeshBuilder::Ring>& rings, float radius, float centreY,
                         int steps, bool up);

template <typename Shape>
void MeshBuilder::CubeFace(int axis, float sign, int steps, Shape shape) {
    std::vector<float> cuts;
    for (int i = 0; i <= steps; ++i) {
        cuts.push_back(static_cast<float>(i) / static_cast<float>(steps) - 0.5f);
    }
    CubeFace(axis, sign, std::span<const float>(cuts), shape);
}

template <typename Shape>
void MeshBuilder::CubeFace(int axis, float sign, std::span<const float> cuts, Shape shape) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    std::vector<std::uint32_t> ids;
    for (const float cutV : cuts) {
        for (const float cutU : cuts) {
            glm::vec3 p(0.0f);
            p[axis] = 0.5f * sign;
            p[u] = cutU;
            p[v] = cutV;
            glm::vec3 faceNormal(0.0f);
            faceNormal[axis] = sign;
            const auto [position, normal] = shape(p, faceNormal);
            ids.push_back(Vertex(position, normal, {p[u] + 0.5f, p[v] + 0.5f}));
        }
    }
    const auto row = static_cast<std::uint32_t>(cuts.size());
    for (std::uint32_t j = 0; j + 1 < row; ++j) {
        for (std::uint32_t i = 0; i + 1 < row; ++i) {
            QuadFace(ids[j * row + i], ids[j * row + i + 1], ids[(j + 1) * row + i + 1],
                     ids[(j + 1) * row + i]);
        }
    }
}

}  // namespace Platform
