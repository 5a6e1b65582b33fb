// The procedural shapes as solids: closed, wound outwards, of the volume their outline says, and
// the glyphs far enough apart in silhouette to be told apart without colour.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"

namespace Platform {
namespace {

using Key = std::tuple<long, long, long>;

Key KeyOf(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Directed edges by position that have no reverse twin: 0 for a closed, consistently wound
// surface (hard edges repeat positions with other normals, so indices cannot be compared).
int UnmatchedEdges(const Mesh& mesh) {
    std::map<std::pair<Key, Key>, int> edges;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const Key a = KeyOf(v[idx[t + e]].position);
            const Key b = KeyOf(v[idx[t + (e + 1) % 3]].position);
            if (a != b) {
                ++edges[{a, b}];
            }
        }
    }
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        unmatched += std::abs(count - (reverse == edges.end() ? 0 : reverse->second));
    }
    return unmatched;
}

// Positive when the triangles face outwards (divergence theorem).
float SignedVolume(const Mesh& mesh) {
    float volume = 0.0f;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        volume += glm::dot(v[idx[t]].position,
                           glm::cross(v[idx[t + 1]].position, v[idx[t + 2]].position));
    }
    return volume / 6.0f;
}

std::vector<std::string> SolidNames() {
    std::vector<std::string> names{"Cube", "Cylinder", "Sphere", "Capsule", "RoundedBox",
                                   "Dome", "Torus",    "Slats",  "Tumbler"};
    for (const std::string_view glyph : Meshes::GlyphNames()) {
        names.push_back("Glyph/" + std::string(glyph));
    }
    return names;
}

TEST(MeshShapes, SolidsAreClosedAndFaceOutwards) {
    for (const std::string& name : SolidNames()) {
        SCOPED_TRACE(name);
        const auto mesh = Meshes::Find(name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->Name(), name);
        EXPECT_EQ(UnmatchedEdges(*mesh), 0);
        EXPECT_GT(SignedVolume(*mesh), 0.0f);
    }
}

TEST(MeshShapes, NewShapesHaveTheirDocumentedBounds) {
    struct Case {
        const char* name;
        glm::vec3 min;
        glm::vec3 max;
    };
    const Case cases[] = {
        {"Tumbler", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Dome", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Torus", {-0.5f, -0.125f, -0.5f}, {0.5f, 0.125f, 0.5f}},
        {"Slats", {-119.8f, -0.05f, -0.5f}, {119.8f, 0.05f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = Meshes::Find(c.name);
        ASSERT_TRUE(mesh);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->BoundsMin()[axis], c.min[axis], 1e-3f);
            EXPECT_NEAR(mesh->BoundsMax()[axis], c.max[axis], 1e-3f);
        }
    }
}

TEST(MeshShapes, ExtrusionVolumeIsOutlineAreaTimesThickness) {
    // A U (reflex corners), the same U wound the other way, and a square beside them: 7 + 7 + 1.
    const std::vector<glm::vec2> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    const std::vector<glm::vec2> reversed(u.rbegin(), u.rend());
    const std::vector<std::vector<glm::vec2>> outlines{
        u, reversed, {{5, 0}, {6, 0}, {6, 1}, {5, 1}}, {{9, 9}, {9, 8}}};
    const auto mesh = Meshes::Extrusion("U", outlines, 0.5f);
    EXPECT_EQ(UnmatchedEdges(*mesh), 0);
    EXPECT_NEAR(SignedVolume(*mesh), 15.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(mesh->BoundsMin().y, -0.25f, 1e-6f);
    EXPECT_NEAR(mesh->BoundsMax().y, 0.25f, 1e-6f);
    EXPECT_NEAR(mesh->BoundsMax().x, 6.0f, 1e-6f);  // the two-point outline is skipped
}

TEST(MeshShapes, GlyphsFillTheUnitSquareAndAreShared) {
    for (const std::string_view name : Meshes::GlyphNames()) {
        SCOPED_TRACE(std::string(name));
        const auto mesh = Meshes::Glyph(name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(Meshes::Find("Glyph/" + std::string(name)), mesh);
        const glm::vec3 size = mesh->BoundsMax() - mesh->BoundsMin();
        EXPECT_NEAR(std::max(size.x, size.z), 1.0f, 1e-4f);
        EXPECT_NEAR(size.y, 0.2f, 1e-5f);
        EXPECT_NEAR(mesh->BoundsCenter().x, 0.0f, 1e-4f);
        EXPECT_NEAR(mesh->BoundsCenter().z, 0.0f, 1e-4f);
    }
    EXPECT_FALSE(Meshes::Glyph("Teapot"));
    EXPECT_FALSE(Meshes::Find("Glyph/Teapot"));
    EXPECT_FALSE(Meshes::Find("Glyph/"));
}

// The glyph's top faces sampled on a grid over the unit square.
std::vector<bool> Silhouette(const Mesh& mesh, int cells) {
    std::vector<bool> inside(static_cast<std::size_t>(cells * cells), false);
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    auto side = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        if (v[idx[t]].normal.y < 0.5f) {
            continue;
        }
        const glm::vec2 a(v[idx[t]].position.x, v[idx[t]].position.z);
        const glm::vec2 b(v[idx[t + 1]].position.x, v[idx[t + 1]].position.z);
        const glm::vec2 c(v[idx[t + 2]].position.x, v[idx[t + 2]].position.z);
        for (int j = 0; j < cells; ++j) {
            for (int i = 0; i < cells; ++i) {
                const glm::vec2 p(
                    (static_cast<float>(i) + 0.5f) / static_cast<float>(cells) - 0.5f,
                    (static_cast<float>(j) + 0.5f) / static_cast<float>(cells) - 0.5f);
                const float s1 = side(a, b, p);
                const float s2 = side(b, c, p);
                const float s3 = side(c, a, p);
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) {
                    inside[static_cast<std::size_t>(j) * cells + i] = true;
                }
            }
        }
    }
    return inside;
}

TEST(MeshShapes, GlyphSilhouettesDifferFromEachOther) {
    constexpr int kCells = 32;
    const auto names = Meshes::GlyphNames();
    std::vector<std::vector<bool>> shapes;
    for (const std::string_view name : names) {
        shapes.push_back(Silhouette(*Meshes::Glyph(name), kCells));
    }
    for (std::size_t a = 0; a < shapes.size(); ++a) {
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            int both = 0;
            int either = 0;
            for (std::size_t k = 0; k < shapes[a].size(); ++k) {
                both += shapes[a][k] && shapes[b][k];
                either += shapes[a][k] || shapes[b][k];
            }
            // Intersection over union: the same shape is 1; these must overlap far less.
            EXPECT_LT(static_cast<float>(both) / static_cast<float>(either), 0.8f)
                << names[a] << " and " << names[b] << " look alike";
        }
    }
}

}  // namespace
}  // namespace Platform
