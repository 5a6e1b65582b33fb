// The procedural shapes as solids: closed, wound outwards, of the volume their outline says.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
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

// Every vertex of a rounded box lies on the true rounded surface (radius 0.12 round a core of
// 0.38), its normal pointing away from the core, with no cut inside the flat faces: one cell
// over each face's rounded band is 108 triangles, the default's two are 300.
TEST(MeshShapes, ARoundedBoxBendsOnlyWhereItIsRound) {
    constexpr float kInner = 0.5f - 0.12f;
    const struct {
        const char* name;
        std::size_t triangles;
    } cases[] = {{"RoundedBox/1", 108}, {"RoundedBox", 300}, {"RoundedBox/3", 588}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto box = Meshes::Find(c.name);
        ASSERT_TRUE(box);
        Testing::MeshSolids::ExpectSolid(*box, "RoundedBox");
        EXPECT_EQ(box->Indices().size() / 3, c.triangles);
        for (const MeshVertex& v : box->Vertices()) {
            const glm::vec3 core = glm::clamp(v.position, glm::vec3(-kInner), glm::vec3(kInner));
            EXPECT_NEAR(glm::length(v.position - core), 0.12f, 1e-5f);
            EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position - core)), 1.0f, 1e-5f);
        }
    }
    EXPECT_EQ(Meshes::Find("RoundedBox/2"), Meshes::Find("RoundedBox"));
}

// Content names the counts of a round shape after a slash; the defaults spelled out are the
// default mesh itself, so it batches with the unnamed one.
TEST(MeshShapes, CountsAfterASlashChooseTheSegments) {
    const struct {
        const char* name;
        int vertices;
    } cases[] = {
        {"Cylinder/8", 6 * 9},   // six rings of the profile, the seam repeated
        {"Cylinder", 6 * 33},    // the default 32
        {"Torus/16x6", 17 * 7},  // ring by tube, seams repeated
        {"Sphere/8x4", 5 * 9},   // rings + 1 points down the profile
        {"Capsule/8x2", 6 * 9},  // two caps of 2 rings and their sides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = Meshes::Find(c.name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->Vertices().size(), static_cast<std::size_t>(c.vertices));
        const std::string_view name(c.name);
        Testing::MeshSolids::ExpectSolid(*mesh, std::string(name.substr(0, name.find('/'))));
    }
    EXPECT_EQ(Meshes::Find("Cylinder/32"), Meshes::Find("Cylinder"));
    EXPECT_EQ(Meshes::Find("Torus/24"), Meshes::Find("Torus/24x8"));
    EXPECT_NE(Meshes::Find("Cylinder/8"), Meshes::Find("Cylinder/16"));
    for (const char* unknown :
         {"Cylinder/", "Cylinder/2", "Cylinder/8x8", "Cylinder/x8", "Cylinder/8x", "Cylinder/ 8",
          "Cylinder/129", "Cylinder/-8", "Sphere/8x3", "Torus/8x8x8", "Cube/4", "Cone/8"}) {
        EXPECT_FALSE(Meshes::Find(unknown)) << unknown;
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

}  // namespace
}  // namespace Platform
