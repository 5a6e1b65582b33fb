/*
 * Draws the sprite, or a plain rectangle when there is none, as a single quad over the whole local
 * rectangle.
 */
#include "platform/ui/UIImage.h"

namespace Platform {

glm::vec2 UIImage::SpritePixelSize() const {
    if (!_sprite || !_sprite->texture) {
        return glm::vec2(0.0f);
    }
    const UIRect uv = SpriteUV();
    return uv.Size() * glm::vec2(static_cast<float>(_sprite->texture->Width()),
                                 static_cast<float>(_sprite->texture->Height()));
}

void UIImage::SetNativeSize() {
    if (_sprite) {
        RectTransform& rect = Rect();
        // Size minus sizeDelta is the part the anchors contribute, which must be taken off. If
        // they give 100 of a width of 150 (sizeDelta 50), a sprite 64 pixels wide needs sizeDelta
        // 64 - 100 = -36.
        rect.SetSizeDelta(SpritePixelSize() - (rect.Size() - rect.SizeDelta()));
    }
}

UIRect UIImage::SpriteUV() const {
    if (!_sprite) {
        return {glm::vec2(0.0f), glm::vec2(1.0f)};
    }
    const glm::vec4& r = _sprite->uvRect;
    return {{r.x, r.y}, {r.z, r.w}};
}

const Texture* UIImage::SpriteTexture() const {
    return _sprite ? _sprite->texture.get() : nullptr;
}

void UIImage::Populate(UIMeshBuilder& mesh) const {
    mesh.AddQuad(Rect().LocalRect(), SpriteUV(), SpriteTexture());
}

}  // namespace Platform
