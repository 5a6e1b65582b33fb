#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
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

// The cuts across a face of a box rounded beyond `inner`: `segments` even cells over each
// rounded band, and one cell over the flat middle, which a finer grid would only split in the
// same plane. The band's cells meet the flat face where the rounding starts, so the bend follows
// the true round; a cut inside the flat part would lean the shading across it.
std::vector<float> RoundingCuts(float inner, int segments) {
    std::vector<float> cuts;
    for (int i = 0; i <= segments; ++i) {
        cuts.push_back(-0.5f +
                       (0.5f - inner) * static_cast<float>(i) / static_cast<float>(segments));
    }
    for (int i = segments; i >= 0; --i) {
        cuts.push_back(-cuts[static_cast<std::size_t>(i)]);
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
    builder.CubeFaces(RoundingCuts(inner, segments),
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

namespace {

// The counts after the slash of a content name, at most two.
struct ShapeName {
    std::string_view shape;
    std::array<int, 2> counts{};
    int countsGiven = 0;
};

std::optional<ShapeName> ParseShapeName(std::string_view name) {
    ShapeName parsed{.shape = name.substr(0, name.find('/'))};
    if (parsed.shape.size() == name.size()) {
        return parsed;
    }
    std::string_view rest = name.substr(parsed.shape.size() + 1);
    for (int& count : parsed.counts) {
        const std::string_view digits = rest.substr(0, rest.find('x'));
        const char* end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, count);
        if (error != std::errc{} || stop != end || count < 1 || count > 128) {
            return std::nullopt;
        }
        ++parsed.countsGiven;
        if (digits.size() == rest.size()) {
            return parsed;
        }
        rest.remove_prefix(digits.size() + 1);
    }
    return std::nullopt;  // a third count
}

// The counts `name` asks `maker` for, defaults filled in; nullopt when it cannot build them.
std::optional<std::array<int, 2>> CountsFor(const ShapeMaker& maker, const ShapeName& name) {
    if (name.countsGiven > maker.counts) {
        return std::nullopt;
    }
    std::array<int, 2> counts = maker.defaults;
    std::copy_n(name.counts.begin(), name.countsGiven, counts.begin());
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] < maker.least[i] || counts[i] % maker.multiple[i] != 0) {
            return std::nullopt;
        }
    }
    return counts;
}

using Counts = std::array<int, 2>;

constexpr ShapeMaker kShapes[] = {
    {.name = "Cube", .make = [](Counts) { return Cube(); }},
    {.name = "Cylinder",
     .counts = 1,
     .defaults = {32, 0},
     .least = {3, 0},
     .make = [](Counts c) { return Cylinder(c[0]); }},
    // A sphere's rings are split evenly between its two halves.
    {.name = "Sphere",
     .counts = 2,
     .defaults = {24, 12},
     .least = {3, 2},
     .multiple = {1, 2},
     .make = [](Counts c) { return Sphere(c[0], c[1]); }},
    {.name = "Capsule",
     .counts = 2,
     .defaults = {24, 8},
     .least = {3, 1},
     .make = [](Counts c) { return Capsule(c[0], c[1]); }},
    {.name = "Plane", .make = [](Counts) { return Plane(); }},
    {.name = "Quad", .make = [](Counts) { return Quad(); }},
    {.name = "RoundedBox",
     .counts = 1,
     .defaults = {2, 0},
     .least = {1, 0},
     .make = [](Counts c) { return RoundedBox(0.12f, c[0]); }},
    {.name = "Torus",
     .counts = 2,
     .defaults = {24, 8},
     .least = {3, 3},
     .make = [](Counts c) { return Torus(c[0], c[1]); }},
};

}  // namespace

std::shared_ptr<const Mesh> FindShape(std::span<const ShapeMaker> makers, std::string_view name) {
    const std::optional<ShapeName> parsed = ParseShapeName(name);
    if (!parsed) {
        return nullptr;
    }
    const auto maker = std::find_if(makers.begin(), makers.end(),
                                    [&](const ShapeMaker& m) { return m.name == parsed->shape; });
    if (maker == makers.end()) {
        return nullptr;
    }
    const std::optional<Counts> counts = CountsFor(*maker, *parsed);
    if (!counts) {
        return nullptr;
    }
    using Key = std::tuple<const ShapeMaker*, int, int>;
    static std::map<Key, std::shared_ptr<const Mesh>> built;
    // Content is read on loading threads too.
    static std::mutex builtMutex;
    const std::scoped_lock lock(builtMutex);
    auto [found, added] = built.try_emplace(Key{&*maker, (*counts)[0], (*counts)[1]});
    if (added) {
        found->second = maker->make(*counts);
    }
    return found->second;
}

std::shared_ptr<const Mesh> Find(std::string_view name) {
    return FindShape(kShapes, name);
}

}  // namespace Meshes
}  // namespace Platform
