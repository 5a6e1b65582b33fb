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
    draw.mesh = _mesh.get();
    draw.model = t.LocalToWorldMatrix();
    draw.color = _material.color;
    draw.texture = _material.texture.get();
    draw.unlit = _material.unlit;
    draw.source = this;
    frame.AddMesh(draw, _material.IsTransparent(), t.TransformPoint(_mesh->BoundsCenter()));
}

OutlineDraw MeshRenderer::AsOutline(const Color& color, float width) const {
    return {_mesh.get(), GetTransform().LocalToWorldMatrix(), color, width, this};
}

}  // namespace Platform
