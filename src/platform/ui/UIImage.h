#pragma once

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Platform {

/// A picture (or, with no sprite, a plain coloured rectangle) stretched over its rectangle,
/// coloured by multiplying the sprite's pixels with the graphic's colour.
class UIImage : public Graphic {
public:
    /// May be null (a plain rectangle). Shared: sprites are assets.
    [[nodiscard]] const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }

    /// The sprite's size in pixels (canvas units at scale 1); (0, 0) with no sprite.
    [[nodiscard]] glm::vec2 SpritePixelSize() const;
    /// Sizes the rectangle to the sprite's pixels (no change with no sprite).
    void SetNativeSize();

    void Populate(UIMeshBuilder& mesh) const override;

protected:
    /// The sprite's texture rectangle as a UIRect (the whole texture with no sprite).
    [[nodiscard]] UIRect SpriteUV() const;
    [[nodiscard]] const Texture* SpriteTexture() const;

private:
    std::shared_ptr<const Sprite> _sprite;
};

}  // namespace Platform
