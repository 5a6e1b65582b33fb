/*
 * Turns a renderer's mesh, material and placement into draw records for the frame.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Transform.h"

namespace Platform {

void MeshRenderer::Collect(FrameBuilder& frame) const {
    if (!_mesh) {
        return;
    }
    const Transform& t = GetTransform();
    MeshDraw draw;
    // The draw borrows plain pointers to the mesh and texture, so both must outlive its use.
    draw.mesh = _mesh.get();
    draw.model = t.LocalToWorldMatrix();
    draw.color = _material.color;
    draw.texture = _material.texture.get();
    draw.unlit = _material.unlit;
    draw.source = this;
    const glm::vec3 centre(draw.model * glm::vec4(_mesh->BoundsCenter(), 1.0f));
    frame.AddMesh(draw, _material.IsTransparent(), centre);
}

// Expects a mesh to be set; Outline::Collect checks that before calling.
OutlineDraw MeshRenderer::AsOutline(const Color& color, float width) const {
    return {_mesh.get(), GetTransform().LocalToWorldMatrix(), color, width, this};
}

}  // namespace Platform
