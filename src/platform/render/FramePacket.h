#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Color.h"
#include "platform/render/Screen.h"

namespace Platform {

class Component;
class Mesh;
class Texture;

/// Where the frame is seen from, with the light that shades it.
struct FrameView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    ScreenRect viewport;
    glm::ivec2 screenSize{0};
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    /// Direction the light travels (unit), its colour times intensity, and the ambient term.
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.35f};
    /// False when no camera is enabled: only the black screen (and the overlay) is drawn.
    bool hasCamera = false;
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    Color color{1.0f};
    const Texture* texture = nullptr;  // null: untextured
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    bool unlit = false;
    bool twoSided = false;              // drawn from behind too (sprites)
    const Component* source = nullptr;  // who asked for it (tests and diagnostics)
    float depth = 0.0f;                 // of its bounds' centre along the camera's forward
    /// An outlined renderer's draw: it marks where the outline hulls stay off (DrawBatcher).
    bool marksOutline = false;
};

/// A mesh drawn again as a hull pushed out along its outline normals, `width` pixels wide,
/// where the outlined meshes themselves do not cover the screen.
struct OutlineDraw {
    const Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    Color color{1.0f};
    float width = 0.0f;
    const Component* source = nullptr;
};

/// Corner of a textured, coloured quad; quads are four corners in order (bottom left, bottom
/// right, top right, top left).
struct QuadVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color{1.0f};
};

struct QuadDraw {
    const Texture* texture = nullptr;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    const Component* source = nullptr;
};

/// Draws made as one call: `count` entries from `first` of the list the batch runs over (see
/// FramePacket's batch lists).
struct DrawBatch {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

/// One entry of the back-to-front list of see-through things.
struct TransparentDraw {
    enum class Kind : std::uint8_t { Mesh, Quads };
    Kind kind = Kind::Mesh;
    std::uint32_t index = 0;  // into transparentMeshes or quads
    float depth = 0.0f;       // distance along the camera's forward
    std::uint32_t order = 0;  // when it was added: equal depths keep that order
};

/// Everything one frame draws, in drawing order per list. Built by the render system, read by a
/// backend; kept until the next frame so tests can inspect what was drawn without a GPU.
struct FramePacket {
    FrameView view;
    std::vector<MeshDraw> opaque;
    std::vector<OutlineDraw> outlines;
    std::vector<MeshDraw> transparentMeshes;
    std::vector<QuadDraw> quads;
    std::vector<QuadVertex> quadVertices;      // world space
    std::vector<TransparentDraw> transparent;  // far to near
    std::vector<QuadDraw> overlay;
    std::vector<QuadVertex> overlayVertices;  // screen pixels, z ignored

    // How the lists above are drawn (filled by DrawBatcher): one call per batch.
    std::vector<std::uint32_t> opaqueOrder;   // indices into opaque, batch after batch
    std::vector<DrawBatch> opaqueBatches;     // over opaqueOrder, near to far
    std::vector<std::uint32_t> outlineOrder;  // indices into outlines, batch after batch
    std::vector<DrawBatch> outlineBatches;    // over outlineOrder: the hulls, of any meshes
    /// Outlines whose renderer drew no opaque draw, marked on their own before the hulls.
    std::vector<std::uint32_t> outlineMaskOrder;
    std::vector<DrawBatch> outlineMaskBatches;  // over outlineMaskOrder
    std::vector<DrawBatch> transparentBatches;  // over transparent, far to near
    /// Indices into overlay, batch after batch; each batch's draws share one picture.
    std::vector<std::uint32_t> overlayOrder;
    std::vector<DrawBatch> overlayBatches;  // over overlayOrder

    /// The draw calls that drawing this packet takes.
    [[nodiscard]] std::size_t DrawCalls() const {
        return opaqueBatches.size() + outlineMaskBatches.size() + outlineBatches.size() +
               transparentBatches.size() + overlayBatches.size();
    }

    void Clear() {
        opaque.clear();
        outlines.clear();
        transparentMeshes.clear();
        quads.clear();
        quadVertices.clear();
        transparent.clear();
        overlay.clear();
        overlayVertices.clear();
        opaqueOrder.clear();
        opaqueBatches.clear();
        outlineOrder.clear();
        outlineBatches.clear();
        outlineMaskOrder.clear();
        outlineMaskBatches.clear();
        transparentBatches.clear();
        overlayOrder.clear();
        overlayBatches.clear();
    }
};

}  // namespace Platform
