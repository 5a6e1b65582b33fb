#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>

#include <glm/geometric.hpp>

#include "platform/render/MeshBuilder.h"

namespace Platform {
namespace {

std::uint64_t NextMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// Vertices that share a position (to a micrometre) share one outline normal.
std::vector<glm::vec3> SmoothNormals(const std::vector<MeshVertex>& vertices) {
    using Key = std::tuple<long, long, long>;
    auto key = [](const glm::vec3& p) {
        return Key{std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
    };
    std::map<Key, glm::vec3> sums;
    for (const MeshVertex& v : vertices) {
        sums[key(v.position)] += v.normal;
    }
    std::vector<glm::vec3> smooth;
    smooth.reserve(vertices.size());
    for (const MeshVertex& v : vertices) {
        const glm::vec3 sum = sums[key(v.position)];
        smooth.push_back(glm::length(sum) > 1e-6f ? glm::normalize(sum) : v.normal);
    }
    return smooth;
}

float SignedArea(const std::vector<glm::vec2>& polygon) {
    float area = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2& a = polygon[i];
        const glm::vec2& b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return 0.5f * area;
}

float Cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// How far a triangle is from a sliver: twice its area over the sum of its squared sides
// (largest for an equilateral one).
float EarQuality(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    const float sides = glm::dot(b - a, b - a) + glm::dot(c - b, c - b) + glm::dot(a - c, a - c);
    return sides > 0.0f ? Cross(a, b, c) / sides : 0.0f;
}

// Ear clipping of a simple polygon in counter-clockwise order: triangles as index triples. Each
// step clips the fullest ear, since slivers along sharp tips would fall below the degenerate
// triangle test and leave holes. Outlines of symbols have a few dozen points, so the cubic
// search costs nothing worth a better method.
std::vector<std::array<std::uint32_t, 3>> Triangulate(const std::vector<glm::vec2>& polygon) {
    std::vector<std::uint32_t> left(polygon.size());
    for (std::uint32_t i = 0; i < left.size(); ++i) {
        left[i] = i;
    }
    std::vector<std::array<std::uint32_t, 3>> triangles;
    while (left.size() > 3) {
        const std::size_t n = left.size();
        std::size_t best = n;
        float bestQuality = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t a = left[(i + n - 1) % n];
            const std::uint32_t b = left[i];
            const std::uint32_t c = left[(i + 1) % n];
            const float quality = EarQuality(polygon[a], polygon[b], polygon[c]);
            if (quality <= bestQuality) {
                continue;  // reflex, flat, or no better than the best so far
            }
            const bool empty = std::none_of(left.begin(), left.end(), [&](std::uint32_t k) {
                return k != a && k != b && k != c &&
                       InTriangle(polygon[k], polygon[a], polygon[b], polygon[c]);
            });
            if (empty) {
                best = i;
                bestQuality = quality;
            }
        }
        if (best == n) {
            break;  // not a simple polygon: keep what was found rather than loop for ever
        }
        triangles.push_back({left[(best + n - 1) % n], left[best], left[(best + 1) % n]});
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(best));
    }
    if (left.size() == 3) {
        triangles.push_back({left[0], left[1], left[2]});
    }
    return triangles;
}

// The cuts of a grid of `steps` even cells over -0.5..0.5 that a box rounded beyond `inner`
// needs: inside -inner..inner the box is flat and straight, so the cuts there would only split
// flat cells in the same plane; only the outermost flat cut on each side stays. Same surface,
// same normals, a fraction of the triangles.
std::vector<float> BendingCuts(int steps, float inner) {
    const auto at = [steps](int i) {
        return static_cast<float>(i) / static_cast<float>(steps) - 0.5f;
    };
    const auto flat = [&](int i) { return std::abs(at(i)) <= inner; };
    std::vector<float> cuts;
    for (int i = 0; i <= steps; ++i) {
        if (i == 0 || i == steps || !flat(i) || !flat(i - 1) || !flat(i + 1)) {
            cuts.push_back(at(i));
        }
    }
    return cuts;
}

// One slab of an Extrusion: the top and bottom faces and a wall of flat quads.
void AppendSlab(MeshBuilder& builder, std::vector<glm::vec2> outline, float thickness) {
    if (SignedArea(outline) < 0.0f) {
        std::reverse(outline.begin(), outline.end());
    }
    const float half = 0.5f * thickness;
    auto at = [](const glm::vec2& p, float y) { return glm::vec3(p.x, y, p.y); };
    auto uv = [](const glm::vec2& p) { return glm::vec2(p.x + 0.5f, p.y + 0.5f); };
    const auto triangles = Triangulate(outline);
    for (const float y : {half, -half}) {
        const glm::vec3 normal(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        const std::uint32_t start = builder.VertexCount();
        for (const glm::vec2& p : outline) {
            builder.Vertex(at(p, y), normal, uv(p));
        }
        for (const auto& [a, b, c] : triangles) {
            builder.Triangle(start + a, start + b, start + c);
        }
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2& p = outline[i];
        const glm::vec2& q = outline[(i + 1) % outline.size()];
        const glm::vec2 edge = q - p;
        if (glm::dot(edge, edge) < 1e-12f) {
            continue;
        }
        // Counter-clockwise in (x, z) seen from +Y: the outside of an edge is on its right.
        const glm::vec2 side = glm::normalize(glm::vec2(edge.y, -edge.x));
        const glm::vec3 normal(side.x, 0.0f, side.y);
        builder.QuadFace(builder.Vertex(at(p, -half), normal, uv(p)),
                         builder.Vertex(at(q, -half), normal, uv(q)),
                         builder.Vertex(at(q, half), normal, uv(q)),
                         builder.Vertex(at(p, half), normal, uv(p)));
    }
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : _name(std::move(name)),
      _vertices(std::move(vertices)),
      _indices(std::move(indices)),
      _outlineNormals(SmoothNormals(_vertices)),
      _id(NextMeshId()) {
    if (!_vertices.empty()) {
        _boundsMin = _boundsMax = _vertices.front().position;
    }
    for (const MeshVertex& v : _vertices) {
        _boundsMin = glm::min(_boundsMin, v.position);
        _boundsMax = glm::max(_boundsMax, v.position);
    }
}

namespace Meshes {

std::shared_ptr<const Mesh> Cube() {
    MeshBuilder builder;
    builder.CubeFaces(1, [](const glm::vec3& p, const glm::vec3& faceNormal) {
        return std::pair{p, faceNormal};
    });
    return builder.Build("Cube");
}

std::shared_ptr<const Mesh> RoundedBox(float radius, int segments) {
    radius = std::clamp(radius, 0.001f, 0.5f);
    const float inner = 0.5f - radius;
    MeshBuilder builder;
    builder.CubeFaces(BendingCuts(segments * 2 + 1, inner),
                      [inner, radius](const glm::vec3& p, const glm::vec3&) {
                          const glm::vec3 core = glm::clamp(p, glm::vec3(-inner), glm::vec3(inner));
                          const glm::vec3 normal = glm::normalize(p - core);
                          return std::pair{core + normal * radius, normal};
                      });
    return builder.Build("RoundedBox");
}

std::shared_ptr<const Mesh> Cylinder(int segments) {
    MeshBuilder builder;
    builder.Revolve({{0.0f, -0.5f, {0, -1}},
                     {0.5f, -0.5f, {0, -1}},
                     {0.5f, -0.5f, {1, 0}, false},
                     {0.5f, 0.5f, {1, 0}},
                     {0.5f, 0.5f, {0, 1}, false},
                     {0.0f, 0.5f, {0, 1}}},
                    segments);
    return builder.Build("Cylinder");
}

std::shared_ptr<const Mesh> Sphere(int segments, int rings) {
    std::vector<MeshBuilder::Ring> profile;
    AppendQuarterCircle(profile, 0.5f, 0.0f, rings / 2, false);
    profile.pop_back();  // the equator is the first ring of the upper half
    AppendQuarterCircle(profile, 0.5f, 0.0f, rings / 2, true);
    MeshBuilder builder;
    builder.Revolve(profile, segments);
    return builder.Build("Sphere");
}

std::shared_ptr<const Mesh> Capsule(int segments, int capRings) {
    constexpr float kRadius = 0.25f;
    std::vector<MeshBuilder::Ring> profile;
    AppendQuarterCircle(profile, kRadius, -0.5f + kRadius, capRings, false);
    AppendQuarterCircle(profile, kRadius, 0.5f - kRadius, capRings, true);
    MeshBuilder builder;
    builder.Revolve(profile, segments);
    return builder.Build("Capsule");
}

std::shared_ptr<const Mesh> Plane() {
    MeshBuilder builder;
    builder.CubeFace(1, 1.0f, 1, [](const glm::vec3& p, const glm::vec3& up) {
        return std::pair{glm::vec3(p.x, 0.0f, p.z), up};
    });
    return builder.Build("Plane");
}

std::shared_ptr<const Mesh> Quad() {
    MeshBuilder builder;
    const glm::vec3 n(0, 0, -1);
    // uv (0, 0) at the bottom left as seen from the camera, so pictures read upright.
    builder.QuadFace(
        builder.Vertex({-0.5f, -0.5f, 0}, n, {0, 0}), builder.Vertex({0.5f, -0.5f, 0}, n, {1, 0}),
        builder.Vertex({0.5f, 0.5f, 0}, n, {1, 1}), builder.Vertex({-0.5f, 0.5f, 0}, n, {0, 1}));
    return builder.Build("Quad");
}

std::shared_ptr<const Mesh> Torus(int segments, int tubeSegments) {
    constexpr float kMajor = 0.375f;
    constexpr float kMinor = 0.125f;
    std::vector<MeshBuilder::Ring> profile;
    for (int i = 0; i <= tubeSegments; ++i) {
        const float phi = static_cast<float>(i) / static_cast<float>(tubeSegments) * 2.0f *
                          std::numbers::pi_v<float>;
        profile.push_back({kMajor + kMinor * std::cos(phi),
                           kMinor * std::sin(phi),
                           {std::cos(phi), std::sin(phi)}});
    }
    MeshBuilder builder;
    builder.Revolve(profile, segments);
    return builder.Build("Torus");
}

std::shared_ptr<const Mesh> Extrusion(std::string name,
                                      std::span<const std::vector<glm::vec2>> outlines,
                                      float thickness) {
    MeshBuilder builder;
    for (const std::vector<glm::vec2>& outline : outlines) {
        if (outline.size() >= 3) {
            AppendSlab(builder, outline, thickness);
        }
    }
    return builder.Build(std::move(name));
}

std::shared_ptr<const Mesh> Find(std::string_view name) {
    using Factory = std::shared_ptr<const Mesh> (*)();
    static const std::pair<std::string_view, Factory> kShapes[] = {
        {"Cube", [] { return Cube(); }},
        {"Cylinder", [] { return Cylinder(); }},
        {"Sphere", [] { return Sphere(); }},
        {"Capsule", [] { return Capsule(); }},
        {"Plane", [] { return Plane(); }},
        {"Quad", [] { return Quad(); }},
        {"RoundedBox", [] { return RoundedBox(); }},
        {"Torus", [] { return Torus(); }},
    };
    static std::map<std::string_view, std::shared_ptr<const Mesh>> built;
    // Content is read on loading threads too.
    static std::mutex builtMutex;
    const std::scoped_lock lock(builtMutex);
    for (const auto& [shapeName, factory] : kShapes) {
        if (shapeName == name) {
            auto& mesh = built[shapeName];
            if (!mesh) {
                mesh = factory();
            }
            return mesh;
        }
    }
    return nullptr;
}

}  // namespace Meshes
}  // namespace Platform
