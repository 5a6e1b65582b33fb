#pragma once

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace Platform {

/// Draws a flat picture (ground tiles, slot bases, locks): a rectangle of the sprite's size in
/// its object's XY plane, centred on the object, facing -Z and visible from both sides. The
/// picture is tinted by the colour and the material's colour; with no sprite the rectangle is
/// 1 x 1 and plain. Always drawn in the back-to-front list, unlit unless the material says so.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    [[nodiscard]] const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }
    [[nodiscard]] const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    [[nodiscard]] const Material& GetMaterial() const { return _material; }
    void SetMaterial(Material material) { _material = std::move(material); }

    void Collect(FrameBuilder& frame) const override;

private:
    std::shared_ptr<const Sprite> _sprite;
    Color _color{1.0f};
    Material _material;
};

}  // namespace Platform
