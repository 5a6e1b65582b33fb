// The procedural shapes as solids: closed, wound outwards, of the volume their outline says.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "support/MeshSolids.h"

namespace Platform {
namespace {

using Testing::MeshSolids::SignedVolume;
using Testing::MeshSolids::UnmatchedEdges;

TEST(MeshShapes, SolidsAreClosedAndFaceOutwards) {
    for (const char* name : {"Cube", "Cylinder", "Sphere", "Capsule", "RoundedBox", "Torus"}) {
        const auto mesh = Meshes::Find(name);
        ASSERT_TRUE(mesh) << name;
        Testing::MeshSolids::ExpectSolid(*mesh, name);
    }
}

TEST(MeshShapes, TorusFillsTheUnitBoxInXAndZ) {
    const auto mesh = Meshes::Find("Torus");
    ASSERT_TRUE(mesh);
    Testing::MeshSolids::ExpectBounds(*mesh, {-0.5f, -0.125f, -0.5f}, {0.5f, 0.125f, 0.5f});
}

// The rounded box keeps its even grid's cuts only where it bends: the same solid as the even
// grid of 13 cells a side that the default (radius 0.12, 6 segments) stands for.
TEST(MeshShapes, ARoundedBoxIsTheEvenGridsSolidWithoutItsFlatCells) {
    constexpr float kInner = 0.5f - 0.12f;
    MeshBuilder even;
    even.CubeFaces(13, [](const glm::vec3& p, const glm::vec3&) {
        const glm::vec3 core = glm::clamp(p, glm::vec3(-kInner), glm::vec3(kInner));
        const glm::vec3 normal = glm::normalize(p - core);
        return std::pair{core + normal * 0.12f, normal};
    });
    const auto reference = even.Build("Even");
    const auto box = Meshes::Find("RoundedBox");
    EXPECT_NEAR(SignedVolume(*box), SignedVolume(*reference), 1e-5f);
    Testing::MeshSolids::ExpectBounds(*box, reference->BoundsMin(), reference->BoundsMax());
    EXPECT_LE(box->Indices().size() * 5, reference->Indices().size());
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

}  // namespace
}  // namespace Platform
