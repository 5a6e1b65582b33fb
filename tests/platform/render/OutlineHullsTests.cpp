// The outline hulls kept from frame to frame: built again exactly when an outline of the list
// changed, and then placed where the outlined meshes stand.
#include "platform/render/OutlineHulls.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/ext/matrix_transform.hpp>

#include "platform/render/Mesh.h"

namespace Platform {
namespace {

// Two outlines of different meshes, one of them moved off the origin.
struct Outlines {
    // The draws below hold raw pointers from these two, so the meshes must be declared before the
    // list that reads them and must live as long as it does.
    std::shared_ptr<const Mesh> cube = Meshes::Find("Cube");
    std::shared_ptr<const Mesh> cylinder = Meshes::Find("Cylinder/8");
    std::vector<OutlineDraw> outlines{{.mesh = cube.get(), .color = {1, 1, 1, 1}, .width = 3.0f},
                                      {.mesh = cylinder.get(),
                                       .model = glm::translate(glm::mat4(1.0f), {2.0f, 0.0f, 1.0f}),
                                       .color = {0, 0, 0, 1},
                                       .width = 5.0f}};
    // Indices into outlines, in the order in which the hulls are laid out. Both the choice and the
    // order count as part of the list.
    std::vector<std::uint32_t> order{0, 1};
    // When false, the hulls are made as marks, with width 0 at every vertex.
    bool pushedOut = true;
};

TEST(OutlineHulls, AreBuiltAgainOnlyWhenAnOutlineOfTheListChanged) {
    const struct {
        const char* change;
        std::function<void(Outlines&)> make;
    } cases[] = {
        {"moved", [](Outlines& f) { f.outlines[1].model[3].x += 0.01f; }},
        {"turned",
         [](Outlines& f) {
             f.outlines[0].model = glm::rotate(glm::mat4(1.0f), 0.1f, glm::vec3(0, 1, 0));
         }},
        {"another mesh", [](Outlines& f) { f.outlines[0].mesh = f.cylinder.get(); }},
        {"recoloured", [](Outlines& f) { f.outlines[1].color.g = 0.5f; }},
        {"wider", [](Outlines& f) { f.outlines[0].width = 4.0f; }},
        {"drawn as marks", [](Outlines& f) { f.pushedOut = false; }},
        {"one fewer", [](Outlines& f) { f.order = {1}; }},
        {"the other way round",
         [](Outlines& f) {
             f.order = {1, 0};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Outlines f;
        OutlineHulls hulls;
        EXPECT_TRUE(hulls.Refresh(f.outlines, f.order, f.pushedOut));
        // Without this the true after the change would prove little, as hulls that were rebuilt on
        // each call would pass too.
        EXPECT_FALSE(hulls.Refresh(f.outlines, f.order, f.pushedOut)) << "at rest";
        c.make(f);
        EXPECT_TRUE(hulls.Refresh(f.outlines, f.order, f.pushedOut));
        // The changed list must have been remembered as the new state, or it would be built again
        // every frame.
        EXPECT_FALSE(hulls.Refresh(f.outlines, f.order, f.pushedOut)) << "at rest again";
    }
}

TEST(OutlineHulls, StandWhereTheOutlinedMeshesStand) {
    auto [cube, cylinder, outlines, order, pushedOut] = Outlines{};
    OutlineHulls hulls;
    ASSERT_TRUE(hulls.Refresh(outlines, order, pushedOut));
    // The hulls were first built with the cylinder at (2, 0, 1), so a position kept from that
    // build would be 6 off in x.
    outlines[1].model = glm::translate(glm::mat4(1.0f), {-4.0f, 1.0f, 0.0f});
    // With pushedOut false the outline's width of 5 becomes 0 in the vertices, and each position
    // is simply the mesh's own, moved by the model matrix.
    ASSERT_TRUE(hulls.Refresh(outlines, order, false));
    const std::size_t cubeVertices = cube->Vertices().size();
    // The sizes are those of one build, so the second Refresh replaced the first one's data and
    // did not append to it.
    ASSERT_EQ(hulls.Vertices().size(), cubeVertices + cylinder->Vertices().size());
    ASSERT_EQ(hulls.Indices().size(), cube->Indices().size() + cylinder->Indices().size());
    for (std::size_t i = 0; i < cylinder->Vertices().size(); ++i) {
        // Hulls follow one another in the sequence of order, so the cylinder's vertices start
        // where the cube's end.
        const HullVertex& v = hulls.Vertices()[cubeVertices + i];
        const glm::vec3 expected = cylinder->Vertices()[i].position + glm::vec3(-4.0f, 1.0f, 0.0f);
        EXPECT_NEAR(glm::distance(v.position, expected), 0.0f, 1e-5f);
        EXPECT_EQ(v.color, outlines[1].color);
        EXPECT_EQ(v.width, 0.0f);
    }
    // All hulls share one vertex list, so the cylinder's indices are shifted by the vertices
    // before them. After a mesh of 24 vertices, index 0 would become 24.
    EXPECT_EQ(hulls.Indices()[cube->Indices().size()], cubeVertices + cylinder->Indices().front());
}

}  // namespace
}  // namespace Platform
