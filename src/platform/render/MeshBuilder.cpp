/*
 * Collects vertices and triangle indices, then hands them over as one mesh. Vertices come first,
 * since triangles refer to them by index and read their positions and normals to drop degenerate
 * faces and settle the winding. Quads and revolved profiles pass through the same check, so
 * callers need outward normals rather than a particular corner order.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace Platform {

std::uint32_t MeshBuilder::Vertex(const glm::vec3& position, const glm::vec3& normal,
                                  const glm::vec2& uv) {
    _vertices.push_back({position, normal, uv});
    return static_cast<std::uint32_t>(_vertices.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3& pa = _vertices[a].position;
    const glm::vec3 face = glm::cross(_vertices[b].position - pa, _vertices[c].position - pa);
    if (glm::dot(face, face) < 1e-14f) {
        return;  // degenerate (the pole of a revolved shape)
    }
    const glm::vec3 normal = _vertices[a].normal + _vertices[b].normal + _vertices[c].normal;
    // A cross product that opposes the summed corner normals means the face is wound inwards;
    // swapping two corners reverses it.
    if (glm::dot(face, normal) < 0.0f) {
        std::swap(b, c);
    }
    _indices.insert(_indices.end(), {a, b, c});
}

void MeshBuilder::QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::Revolve(const std::vector<Ring>& rings, int segments) {
    std::uint32_t previousStart = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const Ring& ring = rings[r];
        const std::uint32_t start = static_cast<std::uint32_t>(_vertices.size());
        // The seam gets two vertices, at u 0 and u 1, so the texture does not run backwards across
        // the last quad: 8 segments make 9 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float angle = u * 2.0f * std::numbers::pi_v<float>;
            const float c = std::cos(angle);
            const float si = std::sin(angle);
            Vertex({ring.radius * c, ring.y, ring.radius * si},
                   glm::normalize(glm::vec3(ring.normal.x * c, ring.normal.y, ring.normal.x * si)),
                   {u, ring.y + 0.5f});
        }
        // An unjoined ring can repeat the previous one's place with another normal, which gives a
        // hard edge.
        if (r > 0 && ring.joinPrevious) {
            for (int s = 0; s < segments; ++s) {
                const auto su = static_cast<std::uint32_t>(s);
                QuadFace(previousStart + su, previousStart + su + 1, start + su + 1, start + su);
            }
        }
        previousStart = start;
    }
}

std::shared_ptr<const Mesh> MeshBuilder::Build(std::string name) {
    // The arrays are moved out, so the builder keeps no geometry afterwards.
    return std::make_shared<const Mesh>(std::move(name), std::move(_vertices), std::move(_indices));
}

void AppendQuarterCircle(std::vector<MeshBuilder::Ring>& rings, float radius, float centreY,
                         int steps, bool up) {
    for (int i = 0; i <= steps; ++i) {
        // Both halves run upwards in y: with 2 steps the lower goes through 90, 45 and 0 degrees,
        // the upper through 0, 45 and 90.
        const float t = static_cast<float>(up ? i : steps - i) / static_cast<float>(steps);
        const float angle = t * std::numbers::pi_v<float> * 0.5f;
        const float side = up ? 1.0f : -1.0f;
        rings.push_back({radius * std::cos(angle),
                         centreY + side * radius * std::sin(angle),
                         {std::cos(angle), side * std::sin(angle)}});
    }
}

}  // namespace Platform
