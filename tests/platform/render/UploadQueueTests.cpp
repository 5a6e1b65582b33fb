// The upload queue over a backend that records what it is asked to prepare and answers as a GPU
// would: a copy costs its bytes once, then nothing while it is resident.
#include "platform/render/UploadQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/FramePacket.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Texture.h"

namespace Platform {
namespace {

// Checks the order, budget and progress of the upload queue against a backend that uploads
// nothing. Each request is logged by name and answered with a byte cost, which falls to zero once
// that name is resident. SendAll calls the queue until it reports that it is done and splits the
// log by call, so a test can compare exactly what went out in each one. The frame handed over for
// the states is kept, and the last test inspects its passes.
class RecordingBackend final : public RenderBackend {
public:
    void Draw(const FramePacket& /*frame*/) override {}
    void Present() override {}
    [[nodiscard]] std::optional<Image> ReadPixels(std::string& error) override {
        error = "no pixels";
        return std::nullopt;
    }
    [[nodiscard]] long FramesDrawn() const override { return 0; }

    // A flat 100 bytes, whatever the mesh holds, keeps the budget sums in the tests simple.
    std::size_t Prepare(const Mesh& mesh) override { return Copy(mesh.Name(), 100); }
    std::size_t Prepare(const Texture& texture) override {
        return Copy(texture.Name(), texture.Pixels().size());
    }
    void PrepareStates(const FramePacket& frame) override {
        prepared.push_back("states");
        // Copies the frame, so a test can inspect it after Send has returned.
        statesFrame = frame;
    }

    std::vector<std::string> prepared;  // names, in the order asked, "states" for the states
    // Keyed by name, so two objects with one name count as the same copy. Tests may fill it
    // beforehand.
    std::map<std::string, bool> resident;
    FramePacket statesFrame;

private:
    std::size_t Copy(const std::string& name, std::size_t bytes) {
        // Logged before the resident check, so the list holds requests, including those that cost
        // nothing.
        prepared.push_back(name);
        // A new name is inserted as false, and exchange returns that old value while setting true.
        // The first "cup" thus costs its bytes and the second costs 0.
        return std::exchange(resident[name], true) ? 0 : bytes;
    }
};

std::shared_ptr<const Texture> Picture(const std::string& name, int side,
                                       Texture::Format format = Texture::Format::Rgba8) {
    return std::make_shared<Texture>(name, side, side, format);
}

std::shared_ptr<const Mesh> Shape(const std::string& name) {
    // One triangle of default vertices, enough to make a mesh whose name can be traced.
    return std::make_shared<Mesh>(name, std::vector<MeshVertex>(3),
                                  std::vector<std::uint32_t>{0, 1, 2});
}

// Sends until done, recording what each call prepared and the fraction after it.
struct Calls {
    // One list per Send call, at the same index as that call's fraction.
    std::vector<std::vector<std::string>> prepared;
    std::vector<float> fractions;
};
Calls SendAll(UploadQueue& queue, RecordingBackend& backend, std::size_t budget) {
    Calls calls;
    // The cap keeps a queue that never finishes from hanging the test; the comparisons fail
    // instead.
    for (int call = 0; call < 20; ++call) {
        // Marks where this call's names begin in the backend's running log.
        const std::size_t before = backend.prepared.size();
        const bool done = queue.Send(backend, budget);
        calls.prepared.emplace_back(backend.prepared.begin() + static_cast<std::ptrdiff_t>(before),
                                    backend.prepared.end());
        calls.fractions.push_back(queue.Fraction());
        if (done) {
            break;
        }
    }
    return calls;
}

using Names = std::vector<std::vector<std::string>>;

TEST(UploadQueue, SendsTexturesThenMeshesABudgetACallThenTheStatesInACallOfTheirOwn) {
    RecordingBackend backend;
    UploadQueue queue;
    const auto small = Picture("small", 8);   // 256 bytes
    const auto large = Picture("large", 32);  // 4096 bytes: over the budget alone
    queue.Add(Shape("cup"));
    queue.Add(small);
    queue.Add(large);
    queue.Add(Shape("box"));
    queue.Add(Picture("middle", 16));  // 1024 bytes
    queue.Add(small);                  // once is enough
    // A null mesh must be ignored: it appears in no call below.
    queue.Add(std::shared_ptr<const Mesh>{});
    EXPECT_FLOAT_EQ(queue.Fraction(), 0.0f);

    const Calls calls = SendAll(queue, backend, 300);
    // With a budget of 300, "small" uses 256, so "large" still starts and ends the call. "middle"
    // costs 1024 and fills the next call alone. The two meshes cost 200 together, yet the states
    // still wait for a call of their own.
    EXPECT_EQ(calls.prepared, (Names{{"small", "large"}, {"middle"}, {"cup", "box"}, {"states"}}))
        << "the copy that crosses the budget goes whole";
    EXPECT_TRUE(queue.Done());
    EXPECT_EQ(calls.fractions.back(), 1.0f);
}

TEST(UploadQueue, ACallThatSentBytesLeavesTheStatesForTheNext) {
    RecordingBackend backend;
    UploadQueue queue;
    queue.Add(Shape("cup"));
    // The budget is over a million bytes against a cost of 100, so it is not the budget that ends
    // the first call.
    const Calls calls = SendAll(queue, backend, 1 << 20);
    EXPECT_EQ(calls.prepared, (Names{{"cup"}, {"states"}}));
    // The states count as one piece of work beside the mesh, so the first call brings the fraction
    // to 1 of 2.
    EXPECT_EQ(calls.fractions, (std::vector<float>{0.5f, 1.0f}));
}

TEST(UploadQueue, WhatIsResidentAlreadyCostsNoCall) {
    RecordingBackend backend;
    backend.resident = {{"cup", true}, {"atlas", true}};
    UploadQueue queue;
    queue.Add(Shape("cup"));
    queue.Add(Picture("atlas", 64));
    // Even a budget of 1 is not used up, since resident copies report 0 bytes.
    EXPECT_TRUE(queue.Send(backend, 1)) << "one call: nothing to send, the states at once";
    EXPECT_EQ(backend.prepared, (std::vector<std::string>{"atlas", "cup", "states"}));
}

TEST(UploadQueue, AnEmptyQueueIsDoneAndAClearedOneForgetsItsWork) {
    RecordingBackend backend;
    UploadQueue queue;
    EXPECT_TRUE(queue.Done());
    // With nothing queued the fraction is 1, not zero divided by zero.
    EXPECT_EQ(queue.Fraction(), 1.0f);
    EXPECT_TRUE(queue.Send(backend, 100));
    EXPECT_TRUE(backend.prepared.empty()) << "no states without anything to draw them with";

    queue.Add(Shape("cup"));
    EXPECT_FALSE(queue.Done());
    queue.Clear();
    EXPECT_TRUE(queue.Send(backend, 100));
    // Neither the cup nor the states may be asked for once the queue is cleared.
    EXPECT_TRUE(backend.prepared.empty());
    queue.Add(Shape("cup"));
    EXPECT_FALSE(queue.Done()) << "queued again after the clear";
}

// The states frame runs every pass of a real frame with each pixel format, and covers nothing.
TEST(UploadQueue, TheStatesFrameHasEveryPassForEachPixelFormatAndNoArea) {
    RecordingBackend backend;
    UploadQueue queue;
    // Kept in a local because the frame's draws are matched by texture address further down.
    const auto glyphs = Picture("glyphs", 4, Texture::Format::Alpha8);
    queue.Add(Shape("cup"));
    queue.Add(glyphs);
    (void)SendAll(queue, backend, 1 << 20);
    const FramePacket& frame = backend.statesFrame;
    ASSERT_TRUE(frame.view.hasCamera);

    const std::vector<const Texture*> formats{Texture::White().get(), glyphs.get()};
    for (const Texture* texture : formats) {
        // Generic over the draw type, so one lambda counts uses in four different lists.
        const auto uses = [texture](const auto& draws) {
            return std::count_if(draws.begin(), draws.end(),
                                 [texture](const auto& d) { return d.texture == texture; });
        };
        EXPECT_EQ(uses(frame.opaque), 2) << texture->Name() << ": one- and two-sided";
        EXPECT_EQ(uses(frame.transparentMeshes), 1) << texture->Name();
        EXPECT_EQ(uses(frame.quads), 1) << texture->Name();
        EXPECT_EQ(uses(frame.overlay), 1) << texture->Name();
    }
    EXPECT_EQ(std::count_if(frame.opaque.begin(), frame.opaque.end(),
                            [](const MeshDraw& d) { return d.texture == nullptr; }),
              1)
        << "the untextured program";
    EXPECT_EQ(frame.outlines.size(), 1u);
    EXPECT_EQ(frame.opaqueOrder.size(), frame.opaque.size()) << "batched, as frames are drawn";
    EXPECT_FALSE(frame.outlineBatches.empty());
    EXPECT_FALSE(frame.transparentBatches.empty());
    EXPECT_FALSE(frame.overlayBatches.empty());
    // Meshes and quads share one transparent list, which must hold an entry for each of them.
    EXPECT_EQ(frame.transparent.size(), frame.transparentMeshes.size() + frame.quads.size());
    for (const MeshDraw& draw : frame.opaque) {
        // Even a point 1000 units out on each axis must land almost on the origin, which rules out
        // both size and offset. The w of 1 shows that the shrinking touches x, y and z alone.
        const glm::vec4 far = draw.model * glm::vec4(1000.0f, 1000.0f, 1000.0f, 1.0f);
        EXPECT_LT(glm::length(glm::vec3(far)), 1e-20f) << "a mesh shrinks to a speck";
        EXPECT_EQ(far.w, 1.0f);
    }
    // Loops over pointers to the two lists, so neither is copied.
    for (const auto* vertices : {&frame.quadVertices, &frame.overlayVertices}) {
        for (const QuadVertex& corner : *vertices) {
            EXPECT_EQ(corner.position, glm::vec3(0.0f)) << "a quad has no area";
        }
    }
}

}  // namespace
}  // namespace Platform
