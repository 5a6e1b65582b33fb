/*
 * Draws a sprite as a see-through, unlit quad sorted by the object's position. Without a sprite it
 * falls back to a 1 x 1 size, the full texture rectangle and the material's texture.
 */
#include "platform/render/SpriteRenderer.h"

#include <glm/ext/matrix_transform.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Transform.h"

namespace Platform {

SpriteRenderer::SpriteRenderer() {
    _material.name = "Sprite";
    _material.unlit = true;
    _material.transparent = true;
}

void SpriteRenderer::Collect(FrameBuilder& frame) const {
    // The shared built-in, so that a scene's preparation sends it ahead (RenderSystem).
    static const std::shared_ptr<const Mesh> quad = Meshes::Find("Quad");
    const glm::vec2 size = _sprite ? _sprite->size : glm::vec2(1.0f);
    const Transform& t = GetTransform();
    MeshDraw draw;
    draw.mesh = quad.get();
    // The scale is applied first, in the quad's own space, so the sprite's size follows the
    // object's rotation and scale.
    draw.model = glm::scale(t.LocalToWorldMatrix(), glm::vec3(size, 1.0f));
    draw.color = _color * _material.color;
    draw.texture = _sprite && _sprite->texture ? _sprite->texture.get() : _material.texture.get();
    draw.uvRect = _sprite ? _sprite->uvRect : glm::vec4(0, 0, 1, 1);
    draw.unlit = _material.unlit;
    draw.twoSided = true;
    draw.source = this;
    frame.AddMesh(draw, true, t.Position());
}

}  // namespace Platform
