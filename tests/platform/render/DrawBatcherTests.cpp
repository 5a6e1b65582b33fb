// How a frame's draws become batches (one draw call each), with the null renderer: what may
// share a call, what must not, and the order the batches are drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawBatcher.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// A camera at z -10 looking along +z, and the pieces added in front of it.
class BatchScene {
public:
    // The camera is never turned, so a piece added at z gets the depth z + 10 in the packet. A
    // cube at z 1 has depth 11, and the near-to-far test compares such depths exactly.
    BatchScene() {
        SceneObject& camera = engine.CreateObject("Camera");
        camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<Camera>();
    }

    // The mesh name also serves as the object's name. It must be one that Meshes::Find knows,
    // since an unknown name yields an empty pointer and nothing here checks for it. The renderer
    // comes back by reference so that a test can outline, hide or recolour the piece afterwards.
    MeshRenderer& Add(const char* mesh, float z, Material material = {}) {
        SceneObject& object = engine.CreateObject(mesh);
        object.GetTransform().SetPosition({0.0f, 0.0f, z});
        return object.AddComponent<MeshRenderer>(Meshes::Find(mesh), std::move(material));
    }

    static void Outlined(MeshRenderer& renderer) {
        renderer.Object().AddComponent<Outline>().SetOutlineWidth(3.0f);
    }

    // The scene reaches the packet only through a step of the engine, so a test that alters the
    // scene has to call this again before it looks at the result.
    [[nodiscard]] const FramePacket& Frame() {
        engine.Step(1.0f / 60.0f);
        return engine.GetSystem<RenderSystem>().LastFrame();
    }

    // The opaque batches as the renderers that each draws, in drawing order.
    [[nodiscard]] std::vector<std::vector<const Component*>> OpaqueBatches() {
        const FramePacket& frame = Frame();
        std::vector<std::vector<const Component*>> batches;
        for (const DrawBatch& batch : frame.opaqueBatches) {
            auto& sources = batches.emplace_back();
            for (std::uint32_t k = 0; k < batch.count; ++k) {
                // Two look-ups lead to a draw: a batch is a range of opaqueOrder, and each entry
                // there is an index into opaque. A batch with first 3 and count 2 draws
                // opaque[opaqueOrder[3]], then opaque[opaqueOrder[4]]. The draws themselves need
                // not be stored in drawing order.
                sources.push_back(frame.opaque[frame.opaqueOrder[batch.first + k]].source);
            }
        }
        return batches;
    }

    Engine engine;
};

TEST(DrawBatches, DrawsShareACallOnlyWithTheSameMeshTextureLightingAndOutline) {
    const auto picture = std::make_shared<Texture>("Picture", 2, 2, Texture::Format::Rgba8);
    struct Case {
        std::string name;
        // Adds the odd one out beside three plain red cubes.
        std::function<void(BatchScene&)> addOther;
        // Opaque batches expected once the fourth piece is in: 1 if it joins the three cubes or
        // leaves the opaque list, 2 if it needs a call of its own.
        std::size_t batches;
    };
    const Color kGreen{0.1f, 0.8f, 0.2f, 1.0f};
    // Colour belongs to the single draw, so it does not split a batch, while mesh, texture,
    // lighting and the outline's mark apply to the whole call and do. The see-through cube gives 1
    // for another reason: its alpha of 0.5 sends it to the transparent list, which leaves three
    // opaque cubes.
    const std::vector<Case> cases{
        {"another colour", [&](BatchScene& t) { t.Add("Cube", 4.0f, {.color = kGreen}); }, 1},
        {"another mesh", [](BatchScene& t) { t.Add("Cylinder", 4.0f); }, 2},
        {"a texture", [&](BatchScene& t) { t.Add("Cube", 4.0f, {.texture = picture}); }, 2},
        {"unlit", [](BatchScene& t) { t.Add("Cube", 4.0f, {.unlit = true}); }, 2},
        {"outlined", [](BatchScene& t) { BatchScene::Outlined(t.Add("Cube", 4.0f)); }, 2},
        {"see-through",
         [](BatchScene& t) {
             t.Add("Cube", 4.0f, {.color = {1, 1, 1, 0.5f}});
         },
         1},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps the odd ones out of earlier cases from adding batches
        // here.
        BatchScene t;
        for (float z : {1.0f, 2.0f, 3.0f}) {
            t.Add("Cube", z, {.color = {0.9f, 0.1f, 0.1f, 1.0f}});
        }
        c.addOther(t);
        const auto batches = t.OpaqueBatches();
        EXPECT_EQ(batches.size(), c.batches) << c.name;
        std::size_t drawn = 0;
        for (const auto& batch : batches) {
            drawn += batch.size();
        }
        // The members of the batches must add up to the opaque draws, so that none is lost or
        // drawn twice: 3 + 1 = 4 for the textured cube, 3 for the see-through one. LastFrame is
        // read without a further step, so both sides speak of the same frame.
        EXPECT_EQ(drawn, t.engine.GetSystem<RenderSystem>().LastFrame().opaque.size()) << c.name;
    }
}

TEST(DrawBatches, EachMemberKeepsItsOwnColourAndPlaceAndHiddenOnesLeaveTheBatch) {
    BatchScene scene;
    std::vector<MeshRenderer*> cubes;
    for (int i = 0; i < 5; ++i) {
        // Five different reds, 0, 0.25, 0.5, 0.75 and 1, so that a colour taken from a neighbour
        // in the batch would show.
        const auto shade = static_cast<float>(i) / 4.0f;
        cubes.push_back(
            &scene.Add("Cube", static_cast<float>(i), {.color = {shade, 0.5f, 0.5f, 1.0f}}));
    }
    // The two ways to hide a cube, through its object and through its renderer, must both take it
    // out of the batch. Cubes 0, 2 and 4 remain.
    cubes[1]->Object().SetActive(false);
    cubes[3]->SetEnabled(false);

    const FramePacket& frame = scene.Frame();
    ASSERT_EQ(frame.opaqueBatches.size(), 1u);
    ASSERT_EQ(frame.opaqueBatches[0].count, 3u);
    EXPECT_EQ(frame.DrawCalls(), 1u);
    for (std::uint32_t k = 0; k < 3; ++k) {
        // With a single batch holding all the opaque draws, k indexes opaqueOrder directly and
        // batch.first is not needed.
        const MeshDraw& draw = frame.opaque[frame.opaqueOrder[k]];
        const auto* cube = static_cast<const MeshRenderer*>(draw.source);
        EXPECT_NE(cube, cubes[1]);
        EXPECT_NE(cube, cubes[3]);
        // Each draw is held against its own source rather than an expected position in the batch,
        // so the check does not depend on the order of the members.
        EXPECT_EQ(draw.color, cube->GetColor());
        EXPECT_EQ(draw.model, cube->GetTransform().LocalToWorldMatrix());
    }
}

// Depths are 11, 13 and 16 for the cubes, 12 and 19 for the cylinders and 14 for the sphere.
// Batches are ordered by their nearest member, so the far cylinder at 19 is still drawn before the
// sphere at 14: near to far holds inside a batch and between the batches' first members, not
// across the whole list.
TEST(DrawBatches, BatchesAndTheirMembersRunNearToFar) {
    BatchScene scene;
    // Added in another order than near to far, kinds and members alike.
    scene.Add("Sphere", 4.0f);
    scene.Add("Cylinder", 9.0f);
    scene.Add("Cube", 6.0f);
    scene.Add("Cylinder", 2.0f);
    scene.Add("Cube", 1.0f);
    scene.Add("Cube", 3.0f);
    const FramePacket& frame = scene.Frame();
    std::vector<float> nearest;
    for (const DrawBatch& batch : frame.opaqueBatches) {
        std::vector<float> depths;
        for (std::uint32_t k = 0; k < batch.count; ++k) {
            depths.push_back(frame.opaque[frame.opaqueOrder[batch.first + k]].depth);
        }
        EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end()));
        // The first depth is the batch's smallest because its members are sorted, as checked just
        // above.
        nearest.push_back(depths.front());
    }
    EXPECT_EQ(nearest, (std::vector<float>{11.0f, 12.0f, 14.0f}));  // cubes, cylinders, sphere
}

TEST(DrawBatches,
     OutlinedModelsMarkTheirOwnStencilUnlessNoOpaqueDrawOfThemIsMadeAndAllHullsShareACall) {
    BatchScene scene;
    for (float z : {1.0f, 2.0f, 3.0f}) {
        BatchScene::Outlined(scene.Add("Cube", z));
    }
    scene.Add("Cube", 4.0f);
    BatchScene::Outlined(
        scene.Add("Sphere", 5.0f, {.color = {1.0f, 1.0f, 1.0f, 0.5f}}));  // see-through

    // The four opaque cubes make two batches, since three of them mark the stencil and the plain
    // one must not. The sphere is see-through and has no opaque draw to mark with, so it needs a
    // mask draw of its own.
    const FramePacket& frame = scene.Frame();
    ASSERT_EQ(frame.outlineBatches.size(), 1u) << "the cubes' hulls and the sphere's together";
    // Three cubes and the sphere. Unlike opaque draws, hulls of different meshes can share a call.
    EXPECT_EQ(frame.outlineBatches[0].count, 4u);
    const auto marking = std::count_if(frame.opaque.begin(), frame.opaque.end(),
                                       [](const MeshDraw& d) { return d.marksOutline; });
    EXPECT_EQ(marking, 3);
    ASSERT_EQ(frame.outlineMaskOrder.size(), 1u);
    // outlineMaskOrder holds indices into outlines, not into the opaque or transparent draws.
    EXPECT_EQ(frame.outlines[frame.outlineMaskOrder[0]].mesh->Name(), "Sphere");
    // Marking and plain cubes, the hulls, the sphere's mask, the sphere itself.
    EXPECT_EQ(frame.DrawCalls(), 2u + 1u + 1u + 1u);
}

TEST(DrawBatches, SeeThroughNeighboursJoinOnlyWhenNothingDrawsBetweenThem) {
    BatchScene scene;
    const Color glass{1.0f, 1.0f, 1.0f, 0.5f};
    for (float z : {2.0f, 3.0f, 4.0f}) {
        scene.Add("Cube", z, {.color = glass});
    }
    // The depths 14, 13 and 12 follow one another with no other mesh between them, so the three
    // cubes can share a call without changing the far-to-near order.
    EXPECT_EQ(scene.Frame().transparentBatches.size(), 1u);

    // At depth 13.5 the cylinder must be drawn after the cube at 14 and before the one at 13. One
    // call for all the cubes would put it before or after all three and break the order.
    scene.Add("Cylinder", 3.5f, {.color = glass});  // falls between two of the cubes
    const FramePacket& frame = scene.Frame();
    ASSERT_EQ(frame.transparentBatches.size(), 3u);
    const std::vector<std::uint32_t> counts{frame.transparentBatches[0].count,
                                            frame.transparentBatches[1].count,
                                            frame.transparentBatches[2].count};
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 1, 2}));  // far to near: 4, 3.5, then 3 and 2
}

// Overlay squares of three pictures, as the UI painted them: each batch draws one picture, and
// a square moves to an earlier batch of its picture only past batches that hold nothing it
// overlaps.
TEST(DrawBatches, OverlayDrawsGatherByPictureWhereNothingTheyOverlapChangesPlaces) {
    const Texture a("A", 1, 1, Texture::Format::Rgba8);
    const Texture b("B", 1, 1, Texture::Format::Rgba8);
    const Texture c("C", 1, 1, Texture::Format::Rgba8);
    struct Square {
        const Texture* picture;
        glm::vec2 corner;
        float side;
    };
    struct Case {
        const char* name;
        std::vector<Square> squares;
        std::vector<std::vector<std::uint32_t>> batches;  // the squares each batch draws
    };
    // In "a stack" the last square, 10 to 20, lies over the second, 5 to 25, so it may not move
    // before it and gets its own batch. In the third case square 3 passes the batch of square 2,
    // which it does not overlap, to join square 1. Square 4 overlaps squares 0 and 1 but joins
    // square 2, whose batch is drawn after theirs anyway. Sharing only an edge, as at x 20 in the
    // last case, is no overlap.
    const std::vector<Case> cases{
        {"apart, interleaved",
         {{&a, {0, 0}, 10},
          {&b, {20, 0}, 10},
          {&c, {40, 0}, 10},
          {&a, {60, 0}, 10},
          {&b, {80, 0}, 10}},
         {{0, 3}, {1, 4}, {2}}},
        {"a stack", {{&a, {0, 0}, 30}, {&b, {5, 5}, 20}, {&a, {10, 10}, 10}}, {{0}, {1}, {2}}},
        {"past a batch it does not overlap",
         {{&a, {0, 0}, 30},
          {&b, {5, 5}, 20},
          {&c, {100, 0}, 10},
          {&b, {120, 0}, 10},
          {&c, {8, 8}, 5}},
         {{0}, {1, 3}, {2, 4}}},
        {"edges that only touch",
         {{&a, {0, 0}, 10}, {&b, {10, 0}, 10}, {&a, {20, 0}, 10}},
         {{0, 2}, {1}}},
    };
    for (const Case& t : cases) {
        FramePacket packet;
        for (const Square& square : t.squares) {
            // The square's first vertex is the vertex count before its own four are added, so the
            // draw has to be pushed ahead of the vertices. The squares start at 0, 4, 8 and so on.
            packet.overlay.push_back({square.picture,
                                      static_cast<std::uint32_t>(packet.overlayVertices.size()), 4,
                                      nullptr});
            // Corners go round the square in turn: corner (5, 5) with side 20 gives (5, 5), (25,
            // 5), (25, 25) and (5, 25).
            for (const glm::vec2 offset :
                 {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
                packet.overlayVertices.push_back(
                    {.position = glm::vec3(square.corner + offset * square.side, 0.0f)});
            }
        }
        // The batcher works on a packet filled by hand, with no engine or camera, and writes
        // overlayOrder and overlayBatches into it.
        DrawBatcher().Batch(packet);
        std::vector<std::vector<std::uint32_t>> batches;
        for (const DrawBatch& batch : packet.overlayBatches) {
            auto& members = batches.emplace_back();
            for (std::uint32_t k = 0; k < batch.count; ++k) {
                members.push_back(packet.overlayOrder[batch.first + k]);
                EXPECT_EQ(packet.overlay[members.back()].texture,
                          packet.overlay[members.front()].texture)
                    << t.name;
            }
        }
        EXPECT_EQ(batches, t.batches) << t.name;
    }
}

}  // namespace
}  // namespace Platform
