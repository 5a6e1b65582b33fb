#pragma once

#include <memory>

#include "platform/render/FramePacket.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace Platform {

/// Draws a mesh asset with a material at its object's world placement. With no mesh it draws
/// nothing. See-through materials are drawn after the opaque scene, back to front.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh, Material material = {})
        : _mesh(std::move(mesh)), _material(std::move(material)) {}

    [[nodiscard]] const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }
    [[nodiscard]] const Material& GetMaterial() const { return _material; }
    void SetMaterial(Material material) { _material = std::move(material); }
    /// The material's colour (this renderer's own copy).
    [[nodiscard]] const Color& GetColor() const { return _material.color; }
    void SetColor(const Color& color) { _material.color = color; }

    void Collect(FrameBuilder& frame) const override;
    /// This mesh as an outline hull of `width` pixels (used by Outline).
    [[nodiscard]] OutlineDraw AsOutline(const Color& color, float width) const;

private:
    std::shared_ptr<const Mesh> _mesh;
    Material _material;
};

}  // namespace Platform
