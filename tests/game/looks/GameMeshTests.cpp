// The game's models as solids, and its glyphs far enough apart in silhouette to be told apart
// without colour.
#include "game/looks/GameMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/MeshSolids.h"

namespace Brewline {
namespace {

using Platform::Mesh;

// The three models are listed by hand, so a new one is checked only once it is added here; glyphs
// come from GlyphNames and join by themselves.
std::vector<std::string> SolidNames() {
    std::vector<std::string> names{"Dome", "Slats", "Tumbler"};
    for (const std::string_view glyph : GameMeshes::GlyphNames()) {
        names.push_back("Glyph/" + std::string(glyph));
    }
    return names;
}

TEST(GameMeshes, SolidsAreClosedAndFaceOutwards) {
    for (const std::string& name : SolidNames()) {
        const auto mesh = GameMeshes::Find(name);
        // Stops the test on a missing mesh, which the next line would dereference.
        ASSERT_TRUE(mesh) << name;
        Testing::MeshSolids::ExpectSolid(*mesh, name);
    }
}

// The round models take their segment counts from content as the engine's shapes do, with the
// same bounds at any count.
TEST(GameMeshes, CountsAfterASlashChooseTheSegments) {
    for (const char* name : {"Cup/16", "Tumbler/16", "Dome/16x4"}) {
        SCOPED_TRACE(name);
        // Keeps the characters before the slash, so "Dome/16x4" gives "Dome", the same model at
        // its default counts. Each name in the list needs a slash, since its position is used as
        // the length.
        const std::string shape(name, std::string_view(name).find('/'));
        const auto fine = GameMeshes::Find(shape);
        const auto coarse = GameMeshes::Find(name);
        ASSERT_TRUE(coarse);
        EXPECT_LT(coarse->Indices().size(), fine->Indices().size());
        Testing::MeshSolids::ExpectBounds(*coarse, fine->BoundsMin(), fine->BoundsMax());
    }
    // 32 is the cup's default count, so asking for it must give the very mesh the bare name gives.
    EXPECT_EQ(GameMeshes::Find("Cup/32"), GameMeshes::Find("Cup"));
    // Each name breaks a different rule: too few segments, a second count on a shape that takes
    // one, counts on a shape that takes none, a zero second count, and an unknown model.
    for (const char* unknown : {"Cup/2", "Cup/16x4", "Slats/8", "Dome/16x0", "Mug/16"}) {
        EXPECT_FALSE(GameMeshes::Find(unknown)) << unknown;
    }
}

TEST(GameMeshes, ModelsHaveTheirDocumentedBounds) {
    struct Case {
        const char* name;
        glm::vec3 min;
        glm::vec3 max;
    };
    // The cup is lopsided in x, reaching 0.685 on one side and 0.45 on the other, and the dome
    // stands on y = 0 instead of being centred on it.
    const Case cases[] = {
        {"Cup", {-0.45f, -0.5f, -0.45f}, {0.685f, 0.5f, 0.45f}},
        {"Tumbler", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Dome", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Slats", {-119.8f, -0.05f, -0.5f}, {119.8f, 0.05f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = GameMeshes::Find(c.name);
        ASSERT_TRUE(mesh);
        Testing::MeshSolids::ExpectBounds(*mesh, c.min, c.max);
    }
}

TEST(GameMeshes, GlyphsFillTheUnitSquareAndAreShared) {
    for (const std::string_view name : GameMeshes::GlyphNames()) {
        SCOPED_TRACE(std::string(name));
        const auto mesh = GameMeshes::Glyph(name);
        ASSERT_TRUE(mesh);
        // Both ways of asking must return one shared mesh, not two equal copies.
        EXPECT_EQ(GameMeshes::Find("Glyph/" + std::string(name)), mesh);
        const glm::vec3 size = mesh->BoundsMax() - mesh->BoundsMin();
        // Only the longer side has to reach 1, so a narrow glyph may keep its proportions.
        EXPECT_NEAR(std::max(size.x, size.z), 1.0f, 1e-4f);
        EXPECT_NEAR(size.y, 0.2f, 1e-5f);
        EXPECT_NEAR(mesh->BoundsCenter().x, 0.0f, 1e-4f);
        EXPECT_NEAR(mesh->BoundsCenter().z, 0.0f, 1e-4f);
    }
    EXPECT_FALSE(GameMeshes::Glyph("Teapot"));
    EXPECT_FALSE(GameMeshes::Find("Glyph/Teapot"));
    EXPECT_FALSE(GameMeshes::Find("Glyph/"));
}

// The glyph's top faces sampled on a grid over the unit square.
std::vector<bool> Silhouette(const Mesh& mesh, int cells) {
    // One flag per cell, stored row by row with z as the row, and false until a top triangle
    // covers the cell's centre.
    std::vector<bool> inside(static_cast<std::size_t>(cells * cells), false);
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    // Tells by its sign on which side of the line from o to a the point b lies, with 0 on the
    // line. For o (0, 0), a (1, 0) and b (0, 1) it gives 1; swapping a and b gives -1.
    auto side = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        // Skips side and bottom faces. Only the first corner's normal is read, which is enough
        // while a top triangle's corners share one normal.
        if (v[idx[t]].normal.y < 0.5f) {
            continue;
        }
        const glm::vec2 a(v[idx[t]].position.x, v[idx[t]].position.z);
        const glm::vec2 b(v[idx[t + 1]].position.x, v[idx[t + 1]].position.z);
        const glm::vec2 c(v[idx[t + 2]].position.x, v[idx[t + 2]].position.z);
        for (int j = 0; j < cells; ++j) {
            for (int i = 0; i < cells; ++i) {
                // Samples the cell's centre: with 32 cells, i = 0 falls at -0.484 and i = 31 at
                // 0.484, inside the square that spans -0.5 to 0.5.
                const glm::vec2 p(
                    (static_cast<float>(i) + 0.5f) / static_cast<float>(cells) - 0.5f,
                    (static_cast<float>(j) + 0.5f) / static_cast<float>(cells) - 0.5f);
                const float s1 = side(a, b, p);
                const float s2 = side(b, c, p);
                const float s3 = side(c, a, p);
                // Accepting all signs positive or all negative makes the winding irrelevant, and
                // counting 0 as inside leaves no gap along an edge two triangles share.
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) {
                    inside[static_cast<std::size_t>(j) * cells + i] = true;
                }
            }
        }
    }
    return inside;
}

TEST(GameMeshes, GlyphSilhouettesDifferFromEachOther) {
    constexpr int kCells = 32;
    const auto names = GameMeshes::GlyphNames();
    std::vector<std::vector<bool>> shapes;
    for (const std::string_view name : names) {
        shapes.push_back(Silhouette(*GameMeshes::Glyph(name), kCells));
    }
    for (std::size_t a = 0; a < shapes.size(); ++a) {
        // Starting after a compares each pair once and keeps a glyph from being compared with
        // itself, which would give 1.
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            int both = 0;
            int either = 0;
            // With 300 cells in both and 500 in either the ratio is 0.6 and passes; 450 of 500 is
            // 0.9 and fails. Two empty silhouettes give 0/0, a NaN, which fails as well.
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
}  // namespace Brewline
